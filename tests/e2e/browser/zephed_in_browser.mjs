// ZEPHED in headless Chromium: text typed in the browser (capitals, punctuation, a new
// line) lands in the editor, also what is typed as soon as the page opens, before any
// click; the caption is the page's title, and the page shows the program's screen.
//
// Usage: node zephed_in_browser.mjs SUITE_DIR OUTPUT_DIR
import path from "node:path";
import {
  main, check, startInBrowser, eventually, windowById,
  centre, clickScreen, readPng, canvasPixels, differences,
  sync,
} from "./harness.mjs";

const [suite, outDir] = process.argv.slice(2);
const EDITOR = 1;

await main("zephed_in_browser", async (work, cleanup) => {
  const { program, page } = await startInBrowser(path.join(suite, "ZEPHED.EXE"), work, cleanup, outDir);
  // The page has the keyboard from the start: no click first.
  await page.keyboard.type("Hi ");

  const dump = await eventually("the editor window", async () => {
    const d = await program.dump();
    return windowById(d, EDITOR, "Edit") ? d : null;
  });
  const frame = dump.find((w) => w.parent === 0 && w.class === "ZephEd");
  await eventually("the page title " + frame.text, async () => (await page.title()) === frame.text);

  const editor = windowById(dump, EDITOR, "Edit");
  const at = centre(editor);
  await clickScreen(page, at.x, at.y);
  await page.keyboard.type("Dear Clerk, 3 items!");
  await page.keyboard.press("Enter");
  await page.keyboard.type("[ok]");
  await page.keyboard.press("Backspace");
  await sync(page);
  const text = windowById(await program.dump(), EDITOR, "Edit").text;
  check(text === "Hi Dear Clerk, 3 items!\r\n[ok", "the editor holds " + JSON.stringify(text));

  const shot = path.join(work, "screen.png");
  await program.run("screenshot " + shot);
  const diff = differences(await readPng(shot), await canvasPixels(page), at);
  check(diff === 0, diff + " pixels of the canvas differ from the program's screen");
  await page.screenshot({ path: path.join(outDir, "zephed-browser.png") });
});
