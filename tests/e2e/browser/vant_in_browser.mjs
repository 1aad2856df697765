// VANT in headless Chromium: the page shows the program, the browser's mouse and keys
// drive it while the automation interface reads it, the token keeps strangers out and
// a second browser takes the session over.
//
// Usage: node vant_in_browser.mjs SUITE_DIR VANT_QUOTE OUTPUT_DIR
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {
  main, check, loadPlaywright, findChromium, launchBrowser, openPage, Program, eventually, windowById,
  centre, canvasPoint, readPng, canvasPixels, differences, rawRequest,
  sync,
} from "./harness.mjs";

const [suite, vantQuote, outDir] = process.argv.slice(2);
const OUNCES = 109, POSTAGE_DUE = 110;

async function mainWindowReady(program) {
  return eventually("VANT's main window with its Ounces field", async () => {
    const dump = await program.dump();
    const field = windowById(dump, OUNCES, "Edit");
    const banner = dump.find((w) => w.text === "Postal Rate Lookup Program" && w.visible);
    return field && field.visible && !banner ? dump : null;
  }, 30);
}

await main("vant_in_browser", async (work, cleanup) => {
  const playwright = loadPlaywright();
  findChromium();
  fs.mkdirSync(outDir, { recursive: true });
  const program = new Program(path.join(suite, "VANT.EXE"), work);
  cleanup(() => program.stop());
  const { url, port, token } = await program.address();
  await program.openPipe();

  // Strangers are refused: no token, a wrong one, another host name, a broken request.
  const get = (target, host = `127.0.0.1:${port}`, extra = "") =>
    rawRequest(port, `GET ${target} HTTP/1.1\r\nHost: ${host}\r\n${extra}\r\n`);
  const upgrade = "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" +
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
  check((await get("/")).includes("403"), "a page request without the token is refused");
  check((await get("/?t=" + "0".repeat(32))).includes("403"), "a wrong token is refused");
  check((await get("/ws", undefined, upgrade)).includes("403"), "a WebSocket without the token is refused");
  check((await get(`/?t=${token}`, "attacker.example")).includes("403"), "another host name is refused");
  check((await rawRequest(port, "NONSENSE\r\n\r\n")) === "closed", "a malformed request only closes");
  check((await get(`/?t=${token}`)).includes("200"), "the page with the token is served");

  const browser = await launchBrowser(playwright);
  cleanup(() => browser.close());
  const first = await openPage(browser, url);
  let dump = await mainWindowReady(program);
  await sync(first.page);

  // The page title follows the active window's caption.
  const active = dump.find((w) => w.active && w.parent === 0);
  check(active, "an active top-level window");
  await eventually("the page title " + active.text, async () => (await first.page.title()) === active.text);

  // Click the Ounces field, select what it holds with the keyboard and type 3.
  const field = windowById(dump, OUNCES, "Edit");
  const at = centre(field);
  const p = await canvasPoint(first.page, at.x, at.y);
  await first.page.mouse.click(p.x, p.y);
  await first.page.keyboard.press("Home");
  await first.page.keyboard.press("Shift+End");
  await first.page.keyboard.type("3");
  await sync(first.page);
  dump = await program.dump();
  check(windowById(dump, OUNCES, "Edit").text === "3", "Ounces reads " + windowById(dump, OUNCES, "Edit").text);
  check(windowById(dump, OUNCES, "Edit").focus, "the Ounces field has the focus");
  const quote = execFileSync(vantQuote, ["--data", path.join(suite, "VANT.DTA"), "first-class", "regular", "letter", "0", "3"])
    .toString().match(/Postage Due: (.*)/)[1];
  const due = dump.find((w) => w.id === POSTAGE_DUE);
  check(due && due.text === quote, `Postage Due reads ${due && due.text}, the engine says ${quote}`);

  // What the browser shows is the program's screen, pixel for pixel but for the cursor.
  await first.page.screenshot({ path: path.join(outDir, "vant-browser.png") });
  const shot = path.join(work, "screen.png");
  await program.run("screenshot " + shot);
  const diff = differences(await readPng(shot), await canvasPixels(first.page), at);
  check(diff === 0, diff + " pixels of the canvas differ from the program's screen");

  // Copy out of the program into the browser's clipboard, and paste from it.
  await first.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: `http://127.0.0.1:${port}` });
  await first.page.keyboard.press("Home");
  await first.page.keyboard.press("Shift+End");
  await first.page.keyboard.press("Control+C");
  await sync(first.page);
  await eventually("the browser's clipboard to hold 3", async () =>
    (await first.page.evaluate(() => navigator.clipboard.readText())) === "3");
  await first.page.evaluate(() => navigator.clipboard.writeText("2"));
  await first.page.keyboard.press("Home");
  await first.page.keyboard.press("Shift+End");
  await first.page.keyboard.press("Control+V");
  await sync(first.page);
  await eventually("the pasted 2 in the Ounces field", async () =>
    windowById(await program.dump(), OUNCES, "Edit").text === "2");

  // A second browser takes over; the first is told and lets go.
  const second = await openPage(browser, url);
  await eventually("the first page to say it was taken over", async () =>
    (await first.page.locator("#notice").innerText()).includes("another browser window"));
  check(!(await first.page.evaluate(() => window.w16.connected())), "the first page is disconnected");
  const p2 = await canvasPoint(second.page, at.x, at.y);
  await second.page.mouse.click(p2.x, p2.y);
  await second.page.keyboard.press("End");
  await second.page.keyboard.type("1");
  await sync(second.page);
  check(windowById(await program.dump(), OUNCES, "Edit").text === "21", "the second browser types into the field");
  const diff2 = differences(await readPng(shot), await canvasPixels(second.page), at);
  check(diff2 > 0, "the second page shows the new text, not the old screen");
  await program.run("screenshot " + shot);
  check(differences(await readPng(shot), await canvasPixels(second.page), at) === 0,
        "the second page shows the whole screen as it is");
  await second.page.screenshot({ path: path.join(outDir, "vant-second-browser.png") });

  // Closing the program from the browser: the page says it has ended.
  await second.page.keyboard.press("Alt+F4");
  await eventually("the program to end", async () => program.exited, 20);
  check(program.exited.code === 0, "VANT ended with status " + JSON.stringify(program.exited));
  await eventually("the page to say the program has ended", async () =>
    (await second.page.locator("#notice").innerText()).includes("program has ended"));
  await second.page.screenshot({ path: path.join(outDir, "vant-ended.png") });
});
