// The screen on a canvas at an integer scale of device pixels; frames come as zlib
// streams that the browser inflates itself; input goes back as short text messages
// (browser_message.h). window.w16 lets a test wait until the program has caught up.
"use strict";
(() => {
  const canvas = document.getElementById("screen");
  const ctx = canvas.getContext("2d", { alpha: false });
  const keys = document.getElementById("keys");
  const notice = document.getElementById("notice");
  const noticeText = document.getElementById("noticeText");
  const again = document.getElementById("again");
  const offers = document.getElementById("offers");
  const token = new URLSearchParams(location.search).get("t") || "";
  const decoder = new TextDecoder("utf-8");
  let ws = null, width = 640, height = 480, finished = false, lastClip = "";
  let drawing = Promise.resolve(), audio = null, wheelRest = 0, pendingPaste = null;
  let syncCount = 0;
  const waiters = new Map();
  const stats = { frames: 0, frameBytes: 0, messages: 0 };

  function show(text, offerAgain) {
    noticeText.textContent = text;
    again.hidden = !offerAgain;
    notice.style.display = text ? "block" : "none";
  }

  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(innerWidth * dpr / width, innerHeight * dpr / height)));
    canvas.style.width = (width * scale / dpr) + "px";
    canvas.style.height = (height * scale / dpr) + "px";
  }
  addEventListener("resize", fit);

  // Input made before the connection is open (keys typed as the page appears) waits for it.
  const early = [];
  function send(text) {
    if (ws && ws.readyState === 1) ws.send(text);
    else if (ws && ws.readyState === 0 && early.length < 256) early.push(text);
  }

  async function inflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function drawFrame(data) {
    const view = new DataView(data);
    const count = view.getUint16(1, true);
    const rects = [];
    let at = 3;
    for (let i = 0; i < count; ++i, at += 8)
      rects.push([view.getUint16(at, true), view.getUint16(at + 2, true),
                  view.getUint16(at + 4, true), view.getUint16(at + 6, true)]);
    const rgb = await inflate(new Uint8Array(data, at));
    let src = 0;
    for (const [x, y, w, h] of rects) {
      const image = ctx.createImageData(w, h);
      const out = image.data;
      for (let d = 0; d < out.length && src + 2 < rgb.length; d += 4, src += 3) {
        out[d] = rgb[src]; out[d + 1] = rgb[src + 1]; out[d + 2] = rgb[src + 2]; out[d + 3] = 255;
      }
      ctx.putImageData(image, x, y);
    }
    stats.frames++;
    stats.frameBytes += data.byteLength;
  }

  function bell() {
    try {
      audio = audio || new AudioContext();
      const osc = audio.createOscillator(), gain = audio.createGain();
      osc.type = "square";
      osc.frequency.value = 880;
      gain.gain.value = 0.08;
      osc.connect(gain).connect(audio.destination);
      osc.start();
      osc.stop(audio.currentTime + 0.12);
    } catch (e) { /* no sound here */ }
  }

  function control(msg) {
    switch (msg.t) {
    case "hello":
      width = msg.w; height = msg.h;
      canvas.width = width; canvas.height = height;
      fit();
      show("");
      break;
    case "title": document.title = msg.s; break;
    case "bell": bell(); break;
    case "clip":
      lastClip = msg.s;
      if (navigator.clipboard && document.hasFocus())
        navigator.clipboard.writeText(msg.s.replace(/\r\n/g, "\n")).catch(() => {});
      break;
    case "idle": {
      const done = waiters.get(msg.n);
      if (done) { waiters.delete(msg.n); drawing.then(() => done(true)); }
      break;
    }
    case "open": {
      // Another program (help, Program Manager) started with a page of its own.
      if (!/^http:\/\/127\.0\.0\.1:\d+\/\?t=[0-9a-f]+$/.test(msg.url)) break;
      const bar = document.createElement("div");
      const link = document.createElement("a");
      link.href = msg.url; link.target = "_blank"; link.rel = "noopener"; link.textContent = "Open it";
      link.addEventListener("click", () => setTimeout(() => bar.remove(), 0));
      bar.append("Another program window has opened.", link);
      offers.append(bar);
      break;
    }
    case "taken":
      finished = true;
      show("This session was opened in another browser window.", true);
      break;
    case "ended":
      finished = true;
      document.title = "Program ended";
      canvas.style.filter = "grayscale(1) opacity(0.6)";
      show("The program has ended. You can close this page.", false);
      break;
    }
  }

  function connect() {
    const socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") +
                                 location.host + "/ws?t=" + encodeURIComponent(token));
    socket.binaryType = "arraybuffer";
    ws = socket;
    early.length = 0;
    socket.onopen = () => { for (const text of early.splice(0)) socket.send(text); };
    socket.onmessage = (e) => {
      if (!(e.data instanceof ArrayBuffer) || e.data.byteLength < 1) return;
      stats.messages++;
      const kind = new Uint8Array(e.data, 0, 1)[0];
      if (kind === 0x46) {
        drawing = drawing.then(() => drawFrame(e.data)).catch(() => {});
      } else if (kind === 0x4A) {
        let msg;
        try { msg = JSON.parse(decoder.decode(new Uint8Array(e.data, 1))); } catch (err) { return; }
        control(msg);
      }
    };
    socket.onclose = () => {
      if (ws !== socket) return;
      ws = null;
      // Nothing more will come: whoever waits for the program hears so.
      for (const done of waiters.values()) done(false);
      waiters.clear();
      if (finished) return;
      show("The connection to the program was lost. Trying again…", false);
      setTimeout(() => { if (!finished && !ws) connect(); }, 2000);
    };
  }

  again.addEventListener("click", () => { finished = false; show(""); connect(); keys.focus(); });

  // ---- pointer ----
  function point(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * width / r.width);
    const y = Math.floor((e.clientY - r.top) * height / r.height);
    return Math.min(Math.max(x, 0), width - 1) + "\t" + Math.min(Math.max(y, 0), height - 1);
  }
  canvas.addEventListener("pointermove", (e) => send("m\t" + point(e)));
  canvas.addEventListener("pointerdown", (e) => {
    if (e.button > 2) return;
    e.preventDefault();
    keys.focus({ preventScroll: true });
    canvas.setPointerCapture(e.pointerId);
    if (audio && audio.state === "suspended") audio.resume();
    send("m\t" + point(e));
    send("d\t" + point(e) + "\t" + e.button);
  });
  canvas.addEventListener("pointerup", (e) => {
    if (e.button > 2) return;
    e.preventDefault();
    send("u\t" + point(e) + "\t" + e.button);
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    // One notch is three lines, as on the desktop.
    const notches = e.deltaMode === 1 ? e.deltaY / 3 : e.deltaMode === 2 ? e.deltaY * 3 : e.deltaY / 100;
    wheelRest -= notches * 3;
    const lines = Math.trunc(wheelRest);
    if (lines) { wheelRest -= lines; send("w\t" + Math.max(-100, Math.min(100, lines))); }
  }, { passive: false });

  // ---- keyboard ----
  function mods(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
           (e.getModifierState && e.getModifierState("AltGraph") ? 16 : 0);
  }
  function keyMessage(e, down) {
    const clean = (s) => String(s || "").replace(/\t/g, " ").slice(0, 32);
    return "k\t" + (down ? 1 : 0) + "\t" + clean(e.code) + "\t" + clean(e.key) + "\t" + mods(e);
  }
  const isPaste = (e) => (e.ctrlKey && !e.altKey && e.code === "KeyV") || (e.shiftKey && e.code === "Insert");
  const isCopy = (e) => (e.ctrlKey && !e.altKey && (e.code === "KeyC" || e.code === "KeyX" || e.code === "Insert"));
  addEventListener("keydown", (e) => {
    if (e.isComposing || e.keyCode === 229) return;
    if (audio && audio.state === "suspended") audio.resume();
    const msg = keyMessage(e, true);
    if (isPaste(e)) {
      // The browser hands over its clipboard in the paste event that follows; the key
      // goes to the program after it, so the program pastes what the browser holds.
      if (pendingPaste) send(pendingPaste.msg);
      pendingPaste = { msg, timer: setTimeout(() => { if (pendingPaste) { send(pendingPaste.msg); pendingPaste = null; } }, 300) };
      return;
    }
    if (!isCopy(e)) e.preventDefault();
    send(msg);
  }, true);
  addEventListener("keyup", (e) => {
    if (e.isComposing) return;
    e.preventDefault();
    if (pendingPaste) { clearTimeout(pendingPaste.timer); send(pendingPaste.msg); pendingPaste = null; }
    send(keyMessage(e, false));
  }, true);
  addEventListener("paste", (e) => {
    e.preventDefault();
    const text = (e.clipboardData && e.clipboardData.getData("text/plain")) || "";
    send("c\t" + text.slice(0, 32768).replace(/\r\n|\r|\n/g, "\r\n"));
    if (pendingPaste) { clearTimeout(pendingPaste.timer); send(pendingPaste.msg); pendingPaste = null; }
  });
  addEventListener("copy", (e) => {
    e.preventDefault();
    if (e.clipboardData) e.clipboardData.setData("text/plain", lastClip.replace(/\r\n/g, "\n"));
  });
  addEventListener("cut", (e) => e.preventDefault());
  keys.addEventListener("compositionend", (e) => { if (e.data) send("t\t" + e.data); keys.value = ""; });
  keys.addEventListener("input", () => { keys.value = ""; });
  addEventListener("blur", () => send("b"));
  addEventListener("pointerdown", () => keys.focus({ preventScroll: true }));
  // The screen has the keyboard whenever the page has it, from the moment it opens.
  addEventListener("focus", () => keys.focus({ preventScroll: true }));

  // For tests and scripts: resolves once the program has caught up with the input sent
  // so far and the frames it made are on the canvas.
  window.w16 = {
    stats,
    connected: () => !!ws && ws.readyState === 1,
    sync: () => new Promise((resolve) => { const n = ++syncCount; waiters.set(n, resolve); send("s\t" + n); }),
  };
  keys.focus({ preventScroll: true });
  connect();
})();
