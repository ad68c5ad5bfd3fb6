// The engine's examples as pages, in headless Chromium: each loads without an error, runs its
// own loop frame after frame, and draws its picture (at least as many colours as the desktop's
// run of it shows); the input example is played a key and a click first. The pictures are kept
// in OUT_DIR for a person to look at.
//
//   node tests/web/examples.mjs PAGES_DIR OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import { checker, kStepSeconds, launchBrowser, servePage, watchErrors } from './support.mjs';

const [pagesDir, outDir] = process.argv.slice(2);
if (!pagesDir || !outDir) {
  console.log('usage: node tests/web/examples.mjs PAGES_DIR OUT_DIR');
  process.exit(2);
}

// name, colours, what is played once it runs
const examples = [
  ['basic_window', 20], ['sprites', 20], ['input', 7, true], ['text_and_lines', 20],
  ['collision', 6], ['camera_follow', 20], ['tiny_game', 6],
];

function colours(png) {
  const seen = new Set();
  for (let i = 0; i < png.data.length; i += 4)
    seen.add(png.data[i] << 16 | png.data[i + 1] << 8 | png.data[i + 2]);
  return seen.size;
}

fs.mkdirSync(outDir, { recursive: true });
const browser = await launchBrowser();
const checks = checker();
const { check } = checks;
const started = Date.now();
for (const [name, wanted, played] of examples) {
  const server = await servePage(path.join(pagesDir, name));
  const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors);
  try {
    await page.goto(server.url);
    const frames = () => page.waitForFunction((n) => (window.Module.frames || 0) >= n,
      20, { timeout: kStepSeconds * 1000 });
    await frames();
    if (played) {
      await page.click('canvas', { position: { x: 600, y: 450 } });
      await page.mouse.down();
      await page.keyboard.down('ArrowUp');
      await page.evaluate(() => { window.Module.frames = 0; });
      await frames();
    }
    const shot = path.join(outDir, `${name}.png`);
    await page.locator('canvas').screenshot({ path: shot });
    const count = colours(PNG.sync.read(fs.readFileSync(shot)));
    check(count >= wanted, `${name}: ${count} colours in ${shot}, at least ${wanted} wanted`);
    check(errors.length === 0, `${name}: ${errors.join('; ')}`);
  } catch (e) {
    check(false, `${name}: ${String(e && e.message || e)}`);
  } finally {
    await context.close();
    server.close();
  }
}
await browser.close();
console.log(`Examples in the browser: ${examples.length} pages, ${checks.failures} failures, ` +
            `${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(checks.failures ? 1 : 0);
