// A level shared as a link: the page's address with #level=CODE opens that level straight
// away (no splash, no menus); the tour is skipped, the ship flies right over the key card
// into the pod, and Continue on the result screen leads to the main menu. Any console error
// fails it.
//
//   node tests/web/level_link.mjs PAGE_DIR RUN_DIR SHOTS_DIR
//
// RUN_DIR is the desktop build's run folder: its farvane makes the code.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';

const [pageDir, runDir, shotsDir] = process.argv.slice(2);
if (!pageDir || !runDir || !shotsDir) {
  console.log('usage: node tests/web/level_link.mjs PAGE_DIR RUN_DIR SHOTS_DIR');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });
const kStepSeconds = 90;

// A level won by holding D: the card and the pod's centre lie straight right of the start.
const levelFile = path.join(os.tmpdir(), `farvane_link_${process.pid}.level`);
fs.writeFileSync(levelFile, 'version 1\nname Straight on\noxygen 30\nkeycard 150 0\npod 450 0\n' +
                            '#\n4 300 40 300 250\n');
const code = execFileSync(path.join(runDir, 'farvane'), ['--share-code', levelFile])
  .toString().trim();
fs.unlinkSync(levelFile);

const root = path.resolve(pageDir);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(root, name === '/' ? 'index.html' : name);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  res.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/#level=${code}`;

// Lit pixels in a rectangle of window units given by its centre and size (camera at 0, 0).
function litAt(shot, cx, cy, w, h) {
  let n = 0;
  for (let y = Math.round(360 - cy - h / 2); y < Math.round(360 - cy + h / 2); ++y) {
    for (let x = Math.round(640 + cx - w / 2); x < Math.round(640 + cx + w / 2); ++x) {
      const i = (y * shot.width + x) * 4;
      if (shot.data[i] + shot.data[i + 1] + shot.data[i + 2] > 90) ++n;
    }
  }
  return n;
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
const errors = [];
page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
page.on('pageerror', (e) => errors.push(String(e)));

let step = 0;
// Screenshots until one shows what `seen` looks for, doing `between` after each that does not.
async function waitForScreen(name, seen, between) {
  const deadline = Date.now() + kStepSeconds * 1000;
  for (;;) {
    const png = await page.screenshot({ type: 'png' });
    const shot = PNG.sync.read(png);
    const ok = seen(shot);
    if (ok || Date.now() > deadline || errors.length) {
      fs.writeFileSync(path.join(shotsDir, `link_${++step}_${name}.png`), png);
      if (!ok) throw new Error(`no ${name}`);
      return shot;
    }
    if (between) await between();
  }
}
async function framesPass(count) {
  const target = (await page.evaluate(() => window.farvane.frames())) + count;
  await page.waitForFunction((t) => window.farvane.frames() >= t || window.farvane.state !== 'running',
                             target, { timeout: kStepSeconds * 1000, polling: 'raf' });
}
async function press(key) {
  await page.keyboard.down(key);
  await framesPass(3);
  await page.keyboard.up(key);
  await framesPass(3);
}

let failed = false;
try {
  await page.goto(url);
  await page.waitForFunction(() => window.farvane.firstFrameAt() !== undefined ||
                                   window.farvane.state === 'failed', null,
                             { timeout: kStepSeconds * 1000 });
  if (await page.evaluate(() => window.farvane.state) !== 'running') throw new Error('no game');
  // No splash: the level's tour, then play, where the oxygen bar is drawn under the ship.
  await page.keyboard.down('Space');
  await waitForScreen('play', (s) => litAt(s, -95, -300, 230, 6) > 1100);
  await page.keyboard.up('Space');
  // Right through the card into the pod; on the result screen Continue leads to the menu:
  // its title and its column of buttons, and no oxygen bar (the result screen has nothing
  // where Credits stands; a loss has no Continue).
  await page.keyboard.down('d');
  const atMenu = (s) => litAt(s, 0, 250, 1000, 120) > 2200 && litAt(s, 0, 10, 488, 58) > 2200 &&
                        litAt(s, 0, -170, 280, 58) > 2200 && litAt(s, 0, -260, 150, 58) > 2200 &&
                        litAt(s, -95, -300, 230, 6) < 300;
  await waitForScreen('main_menu', atMenu,
                      async () => { await press('ArrowRight'); await press('Enter'); });
  await page.keyboard.up('d');
} catch (e) {
  failed = true;
  console.log(`FAILED: ${e.message}`);
}
if (errors.length) {
  failed = true;
  console.log(`FAILED: console errors:\n${errors.join('\n')}`);
}
await browser.close();
server.close();
console.log(failed ? 'level link test: FAILED' : `level link test: passed (code of ${code.length} characters)`);
process.exit(failed ? 1 : 0);
