// Setup in headless Chromium: its first dialog in the page, a radio button chosen and
// the dialog left with the mouse, the page title following the active dialog.
//
// Usage: node setup_in_browser.mjs DISK_DIR OUTPUT_DIR
import path from "node:path";
import {
  main, check, startInBrowser, Failure, eventually, windowById,
  centre, clickScreen,
  sync,
} from "./harness.mjs";

const [disk, outDir] = process.argv.slice(2);
const INSTALL = 1001, UNINSTALL = 1002, EXIT = 2;

await main("setup_in_browser", async (work, cleanup) => {
  const { program, page } = await startInBrowser(path.join(disk, "SETUP.EXE"), work, cleanup, outDir);

  const dump = await eventually("Setup's first dialog", async () => {
    const d = await program.dump();
    return windowById(d, UNINSTALL, "Button") ? d : null;
  });
  const dialog = dump.find((w) => w.active && w.parent === 0);
  await eventually("the page title " + dialog.text, async () => (await page.title()) === dialog.text);
  const radio = windowById(dump, UNINSTALL, "Button");
  await clickScreen(page, radio.rect[0] + 6, centre(radio).y);
  const after = await program.dump();
  check(windowById(after, UNINSTALL, "Button").checked === 1, "Uninstall is chosen");
  check(windowById(after, INSTALL, "Button").checked === 0, "Install is no longer chosen");
  await page.screenshot({ path: path.join(outDir, "setup-browser.png") });

  const exit = centre(windowById(after, EXIT, "Button"));
  // The program ends on this click: there is nothing to catch up with.
  await clickScreen(page, exit.x, exit.y, { wait: false });
  try {
    await eventually("Setup to end", async () => program.exited, 30);
  } catch (e) {
    const left = await program.dump().catch(() => []);
    throw new Failure(e.message + "; windows left: " + JSON.stringify(left.filter((w) => w.parent === 0)));
  }
  check(program.exited.code === 0, "Setup ended with " + JSON.stringify(program.exited));
  await eventually("the page to say the program has ended", async () =>
    (await page.locator("#notice").innerText()).includes("program has ended"));
});
