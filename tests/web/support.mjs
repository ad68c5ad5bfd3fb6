// What the browser tests share: the page served as a static server would, Debian's Chromium
// headless, and the page's own queries.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';

// Generous limits: a loaded machine renders WebGL on the CPU slowly, and no step waits for a
// time, only for what the page shows.
export const kStepSeconds = 90;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// Serves pageDir, counting the bytes sent. Offline, every connection is dropped unanswered;
// the file named by `stall` (say 'farvane.data') is sent half and left hanging.
export async function servePage(pageDir) {
  const root = path.resolve(pageDir);
  const server = http.createServer((req, res) => {
    if (state.offline) {
      req.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    if (state.stall && name === `/${state.stall}`) {
      // Half the file, then nothing more on an open connection.
      res.writeHead(200, { 'Content-Length': body.length });
      res.write(body.subarray(0, body.length >> 1));
      return;
    }
    state.served += body.length;
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    res.end(body);
  });
  const state = { served: 0, offline: false, stall: '', url: '',
                  close: () => { server.closeAllConnections(); server.close(); } };
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  state.url = `http://127.0.0.1:${server.address().port}/`;
  return state;
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
}

// Console errors, uncaught exceptions and failed requests of a page, as they come.
export function watchErrors(page, errors) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
}

// Counts failures and says what failed.
export function checker() {
  const c = {
    failures: 0,
    check(ok, what) {
      if (!ok) {
        ++c.failures;
        console.log(`FAILED: ${what}`);
      }
      return ok;
    },
  };
  return c;
}

// Until the page has loaded the game and shows its "tap or click to play" card.
export async function waitForCard(page) {
  await page.waitForFunction(() => window.farvane && window.farvane.state !== 'loading', null,
                             { timeout: kStepSeconds * 1000 });
  return page.evaluate(() => window.farvane.state);
}

// Before the page is left: its icon fetched, which leaving would cancel as a failed request.
export async function leavePage(page) {
  if (page.url() !== 'about:blank') await page.waitForLoadState('networkidle');
}

// The page loaded from `address` and its card clicked: the game's first frame drawn, or the
// page failed. Its state ('running', 'failed').
export async function startGame(page, address) {
  await leavePage(page);
  await page.goto(address);
  if (await waitForCard(page) !== 'ready') throw new Error('the game did not load');
  await page.click('#card');
  await page.waitForFunction(() => window.farvane.firstFrameAt() !== undefined ||
                                   window.farvane.state === 'failed', null,
                             { timeout: kStepSeconds * 1000 });
  return page.evaluate(() => window.farvane.state);
}

// Until the game has run `count` more frames, however long they take.
export async function framesPass(page, count) {
  const target = (await page.evaluate(() => window.farvane.frames())) + count;
  await page.waitForFunction((t) => window.farvane.frames() >= t || window.farvane.state !== 'running',
                             target, { timeout: kStepSeconds * 1000, polling: 'raf' });
}

// A key pressed on the page: the game samples keys once a frame, so the press is held over a
// few frames and none is lost.
export async function pressKey(page, key) {
  await page.keyboard.down(key);
  await framesPass(page, 3);
  await page.keyboard.up(key);
  await framesPass(page, 3);
}

// Screenshots kept in shotsDir, numbered in order: capture(name) takes one; waitForScreen
// takes them until one shows what `seen` looks for, doing `between` (a key press, say) after
// each that does not, and keeps the last. `clip` (optional) gives the part of the page to take,
// in CSS pixels.
export function screenshots(page, shotsDir, check, errors, clip) {
  let step = 0;
  const take = async () => page.screenshot(clip ? { type: 'png', clip: await clip(), scale: 'css' }
                                                 : { type: 'png' });
  const keep = (name, png) =>
    fs.writeFileSync(path.join(shotsDir, `${String(++step).padStart(2, '0')}_${name}.png`), png);
  return {
    async capture(name) {
      const png = await take();
      keep(name, png);
      return PNG.sync.read(png);
    },
    async waitForScreen(name, seen, between) {
      const deadline = Date.now() + kStepSeconds * 1000;
      for (;;) {
        const png = await take();
        const shot = PNG.sync.read(png);
        const ok = seen(shot);
        if (ok || Date.now() > deadline || errors.length) {
          keep(name, png);
          if (!check(ok, `waiting for ${name}`)) throw new Error(`no ${name}`);
          return shot;
        }
        if (between) await between();
      }
    },
  };
}

// Pictures of the page at 1280 x 720, where one canvas pixel is one window unit of the game.
// World units (camera at the origin) to page pixels.
export const sx = (x) => Math.round(x + 640);
export const sy = (y) => Math.round(360 - y);

// Pixels of a rectangle brighter than a dim grey.
export function lit(shot, x0, y0, x1, y1) {
  let n = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * shot.width + x) * 4;
      if (shot.data[i] + shot.data[i + 1] + shot.data[i + 2] > 90) ++n;
    }
  }
  return n;
}
// Pixels inside a rectangle given by its centre and size in window units whose colour
// like(r, g, b) picks.
export function countAt(shot, cx, cy, w, h, like) {
  let n = 0;
  for (let y = sy(cy + h / 2); y < sy(cy - h / 2); ++y) {
    for (let x = sx(cx - w / 2); x < sx(cx + w / 2); ++x) {
      const i = (y * shot.width + x) * 4;
      if (like(shot.data[i], shot.data[i + 1], shot.data[i + 2])) ++n;
    }
  }
  return n;
}
// The menus' gold (a selected button, a line of what is precious) and cyan (a button's outline).
export const gold = (r, g, b) => r > 200 && g > 150 && b < 140;
export const cyan = (r, g, b) => b > 180 && g > 150 && r < 140;

// Lit pixels inside a rectangle given by its centre and size in window units.
export const litAt = (shot, cx, cy, w, h) => lit(shot, sx(cx - w / 2), sy(cy + h / 2),
                                                 sx(cx + w / 2), sy(cy - h / 2));
