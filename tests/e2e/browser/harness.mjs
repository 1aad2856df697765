// What the browser tests share: a program of the suite on the web backend with a named
// pipe as its automation script, and headless Chromium driven by playwright-core.
// Every wait has a deadline; nothing here measures time.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

export const SKIP = 77;

export class Skip extends Error {}
export class Failure extends Error {}

export function check(ok, what) {
  if (!ok) throw new Failure(what);
}

// playwright-core from the cache test.sh installs it into, or from anywhere node looks.
export function loadPlaywright() {
  const places = [process.env.W16_BROWSER_MODULES, path.join(os.homedir(), ".cache", "w16-browser", "node_modules")]
    .filter(Boolean);
  for (const dir of places) {
    try { return createRequire(path.join(dir, "noop.js"))("playwright-core"); } catch (e) { /* next */ }
  }
  try { return createRequire(import.meta.url)("playwright-core"); } catch (e) {
    throw new Skip("playwright-core is not installed (test.sh puts it in ~/.cache/w16-browser)");
  }
}

export function findChromium() {
  const named = process.env.W16_CHROMIUM;
  if (named && fs.existsSync(named)) return named;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Skip("no chromium on PATH (Debian package chromium)");
}

// Headless Chromium with a throw-away profile; each page opened on it is a browser of
// its own (no shared storage).
export async function launchBrowser(playwright) {
  lastStep = "launch chromium";
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return playwright.chromium.launch({ executablePath: findChromium(), headless: true, args });
}

// A page on the program's address, connected and caught up with the program.
export async function openPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 820 } });
  const page = await context.newPage();
  lastStep = "open " + url;
  await page.goto(url);
  await page.waitForFunction(() => window.w16 && window.w16.connected());
  await sync(page);
  return { context, page };
}

// Waits until the program has caught up with the page's input and its frames are drawn.
export async function sync(page, seconds = 20) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Failure("the program did not catch up with the page")), seconds * 1000);
  });
  lastStep = "sync with " + page.url();
  try { return await Promise.race([page.evaluate(() => window.w16.sync()), late]); }
  finally { clearTimeout(timer); }
}

// Clicks at a screen point of the program through the page.
export async function clickScreen(page, x, y, { wait = true } = {}) {
  const p = await canvasPoint(page, x, y);
  lastStep = `click ${x},${y}`;
  await page.mouse.click(p.x, p.y);
  if (wait) await sync(page);
}

export function waitUntil(what, test, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  return new Promise((resolve, reject) => {
    const tick = () => {
      let value;
      try { value = test(); } catch (e) { return reject(e); }
      if (value) return resolve(value);
      if (Date.now() > deadline) return reject(new Failure("gave up waiting for " + what));
      setTimeout(tick, 50);
    };
    tick();
  });
}

// A program on the web backend. The script pipe is written a command at a time and its
// answers read from the output file.
const programs = [];
let lastStep = "starting";

export class Program {
  constructor(exe, workdir, extraEnv = {}) {
    this.workdir = workdir;
    this.fifo = path.join(workdir, "script.fifo");
    this.out = path.join(workdir, "out.txt");
    this.errPath = path.join(workdir, "err.txt");
    execFileSync("mkfifo", [this.fifo]);
    fs.writeFileSync(this.out, "");
    const env = Object.fromEntries(Object.entries(process.env).filter(([k]) =>
      !k.startsWith("W16_") && k !== "DISPLAY" && k !== "WAYLAND_DISPLAY"));
    Object.assign(env, {
      W16_BACKEND: "web", W16_DRIVE_C: path.join(workdir, "c"), W16_AUTOMATION: this.fifo,
      W16_AUTOMATION_OUT: this.out, XDG_RUNTIME_DIR: workdir, W16_NO_DESKTOP: "1",
      XDG_DATA_HOME: path.join(workdir, "data"),
    }, extraEnv);
    this.stderr = "";
    this.exited = null;
    this.child = spawn(exe, [], { cwd: path.dirname(exe), env, stdio: ["ignore", "ignore", "pipe"] });
    this.child.stderr.on("data", (d) => { this.stderr += d.toString(); });
    this.child.on("exit", (code, signal) => { this.exited = { code, signal }; });
    this.marker = 0;
    this.pipe = null;
    programs.push(this);
  }

  async address() {
    const m = await waitUntil("the program's address on standard error", () =>
      this.exited ? (() => { throw new Failure("the program ended: " + this.stderr); })()
                  : /open (http:\/\/127\.0\.0\.1:(\d+)\/\?t=([0-9a-f]+))/.exec(this.stderr));
    return { url: m[1], port: Number(m[2]), token: m[3] };
  }

  async openPipe() {
    // The program opens its script when its backend starts; until then no one reads.
    await waitUntil("the program to open its script", () => {
      try { this.pipe = fs.openSync(this.fifo, fs.constants.O_WRONLY | fs.constants.O_NONBLOCK); return true; }
      catch (e) { if (e.code === "ENXIO") return false; throw e; }
    });
  }

  // Runs commands and returns the output lines they wrote.
  async run(...commands) {
    const marker = "--marker-" + (++this.marker) + "--";
    lastStep = "script: " + commands.join(", ");
    const before = fs.readFileSync(this.out, "utf8").length;
    fs.writeSync(this.pipe, commands.concat(["echo " + marker]).map((c) => c + "\n").join(""));
    const text = await waitUntil("the answer to " + commands.join(", "), () => {
      const all = fs.readFileSync(this.out, "utf8").slice(before);
      const at = all.indexOf(marker + "\n");
      return at >= 0 ? { lines: all.slice(0, at) } : null;
    });
    return text.lines.split("\n").filter((l) => l);
  }

  async dump() {
    return (await this.run("dump")).map((l) => JSON.parse(l));
  }

  async stop() {
    if (this.pipe !== null) { try { fs.closeSync(this.pipe); } catch (e) { /* gone */ } this.pipe = null; }
    if (!this.exited) {
      await waitUntil("the program to end", () => this.exited, 10).catch(() => this.child.kill("SIGKILL"));
    }
  }
}

// Runs the test body with a fresh directory; prints the outcome and exits with the
// status ctest reads (0 passed, 1 failed, 77 skipped).
export async function main(name, body) {
  // The last word on a test that hangs somewhere without a deadline of its own.
  const guard = setTimeout(() => {
    console.log(name + ": FAILED: no end after 150 s; last step: " + lastStep);
    for (const p of programs) console.log("program's standard error:\n" + p.stderr.slice(-4000));
    for (const p of programs) if (!p.exited) p.child.kill("SIGKILL");
    process.exit(1);
  }, 150000);
  guard.unref();
  const workdir = fs.mkdtempSync(path.join(os.tmpdir(), "w16-browser-"));
  const cleanups = [];
  try {
    await body(workdir, (f) => cleanups.push(f));
    console.log(name + ": passed");
    process.exitCode = 0;
  } catch (e) {
    if (e instanceof Skip) {
      console.log(name + ": skipped: " + e.message);
      process.exitCode = SKIP;
    } else {
      console.log(name + ": FAILED: " + (e && e.stack || e));
      for (const p of programs) console.log("program's standard error:\n" + p.stderr.slice(-4000));
      process.exitCode = 1;
    }
  } finally {
    for (const f of cleanups.reverse()) { try { await f(); } catch (e) { /* best effort */ } }
    if (process.exitCode !== 1) fs.rmSync(workdir, { recursive: true, force: true });
    else console.log("kept " + workdir);
  }
}

export function windowById(dump, id, cls) {
  return dump.find((w) => w.id === id && (!cls || w.class.toLowerCase() === cls.toLowerCase()));
}

export function centre(w) {
  return { x: Math.floor((w.rect[0] + w.rect[2]) / 2), y: Math.floor((w.rect[1] + w.rect[3]) / 2) };
}

// The page's canvas point for a screen point (the canvas shows the screen at a scale).
export async function canvasPoint(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  const size = await page.evaluate(() => [document.getElementById("screen").width, document.getElementById("screen").height]);
  return { x: box.x + (x + 0.5) * box.width / size[0], y: box.y + (y + 0.5) * box.height / size[1] };
}

// An 8-bit RGB PNG (what the program's `screenshot` writes) as { width, height, rgb }.
export async function readPng(file) {
  const zlib = await import("node:zlib");
  const bytes = fs.readFileSync(file);
  check(bytes.subarray(1, 4).toString() === "PNG", file + " is no PNG");
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.subarray(at + 4, at + 8).toString();
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      check(data[8] === 8 && data[9] === 2 && data[12] === 0, "only 8-bit RGB without interlace");
    } else if (type === "IDAT") idat.push(data);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3, rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= 3 ? rgb[y * stride + i - 3] : 0, b = y ? rgb[(y - 1) * stride + i] : 0;
      const c = i >= 3 && y ? rgb[(y - 1) * stride + i - 3] : 0;
      let p = 0;
      if (filter === 1) p = a; else if (filter === 2) p = b; else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rgb[y * stride + i] = (src[i] + p) & 255;
    }
  }
  return { width, height, rgb };
}

// The canvas's pixels as RGB, read in the page.
export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return [c.width, c.height, btoa(s)];
  });
  return { width: data[0], height: data[1], rgb: Buffer.from(data[2], "base64") };
}

// Pixels that differ between two pictures, outside the box around the pointer (the
// program's own screenshot has no cursor, the page shows it).
export function differences(a, b, pointer) {
  check(a.width === b.width && a.height === b.height, `sizes ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let count = 0;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x) {
      if (pointer && x >= pointer.x - 32 && x < pointer.x + 32 && y >= pointer.y - 32 && y < pointer.y + 32) continue;
      const i = (y * a.width + x) * 3;
      if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) ++count;
    }
  return count;
}

// Polls an async check until it gives a value.
export async function eventually(what, test, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Failure("gave up waiting for " + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A raw request to the program's server: the status line it answers with, or "closed".
export async function rawRequest(port, text) {
  const net = await import("node:net");
  return new Promise((resolve) => {
    const s = net.connect(port, "127.0.0.1", () => s.write(text));
    let got = "";
    s.on("data", (d) => { got += d.toString(); });
    s.on("close", () => resolve(got ? got.split("\r\n")[0] : "closed"));
    s.on("error", () => resolve("closed"));
    s.setTimeout(10000, () => s.destroy());
  });
}

// Starts a program on the web backend with its script pipe open, and a browser on its
// page; both end with the test. The program's address is returned too.
export async function startInBrowser(exe, work, cleanup, outDir) {
  const playwright = loadPlaywright();
  findChromium();
  fs.mkdirSync(outDir, { recursive: true });
  const program = new Program(exe, work);
  cleanup(() => program.stop());
  const address = await program.address();
  await program.openPipe();
  const browser = await launchBrowser(playwright);
  cleanup(() => browser.close());
  const { context, page } = await openPage(browser, address.url);
  return { program, browser, context, page, address };
}

