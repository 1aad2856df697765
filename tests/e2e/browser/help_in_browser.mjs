// Help from VANT in the browser: F1 starts the help viewer, a program with a page of its
// own; VANT's page offers that page, and the viewer works and ends there.
//
// Usage: node help_in_browser.mjs SUITE_DIR OUTPUT_DIR
import path from "node:path";
import { main, check, startInBrowser, eventually, sync } from "./harness.mjs";

const [suite, outDir] = process.argv.slice(2);

await main("help_in_browser", async (work, cleanup) => {
  const { program, context, page } = await startInBrowser(path.join(suite, "VANT.EXE"), work, cleanup, outDir);
  await eventually("VANT's main window", async () => (await page.title()) === "Quorvane", 30);

  await page.keyboard.press("F1");
  await eventually("the page to offer the help viewer's page", async () =>
    (await page.locator("#offers a").count()) === 1);
  const [help] = await Promise.all([context.waitForEvent("page"), page.locator("#offers a").click()]);
  await help.waitForFunction(() => window.w16 && window.w16.connected());
  await sync(help);
  await eventually("the help viewer's caption as the title", async () => (await help.title()) === "Quorvane Help");
  check((await page.locator("#offers a").count()) === 0, "the offer goes once it is taken");
  await help.screenshot({ path: path.join(outDir, "help-browser.png") });

  await help.keyboard.press("Alt+F4");
  await eventually("the help page to say its program has ended", async () =>
    (await help.locator("#notice").innerText()).includes("program has ended"));
  check(await page.evaluate(() => window.w16.connected()), "VANT's page stays with VANT");
});
