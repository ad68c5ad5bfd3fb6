// The page when things go wrong, in headless Chromium: a download that stalls half way shows the
// failure panel with TRY AGAIN; a browser without WebGL is told so in words; with the service
// worker refused, or with a storage quota too small to keep anything, the game still plays
// online; a phone held upright is asked to turn; the game's keys never scroll or navigate the page; and a game pad plays as on the
// desktop.
//
//   node tests/web/page_test.mjs PAGE_DIR
import { checker, framesPass, kStepSeconds, launchBrowser, servePage, waitForCard,
         watchErrors } from './support.mjs';

const [pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.log('usage: node tests/web/page_test.mjs PAGE_DIR');
  process.exit(2);
}

const browser = await launchBrowser();
const checks = checker();
const { check } = checks;
const started = Date.now();

// A fresh browser profile and server for each case; `prepare` may change the page before it
// loads. Console errors fail the case unless it expects a failure.
async function visit(what, contextOptions, prepare, test) {
  const server = await servePage(pageDir);
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors);
  try {
    if (prepare) await prepare(page, server);
    await page.goto(server.url);
    await test(page, server, errors);
  } catch (e) {
    check(false, `${what}: ${String(e && e.message || e)}`);
  } finally {
    await context.close();
    server.close();
  }
}

const failureShown = (page) => page.waitForFunction(
  () => window.farvane.state === 'failed' && !document.getElementById('failed').hidden, null,
  { timeout: kStepSeconds * 1000 });

// Plays: the card, a click, frames.
async function plays(page) {
  if (await waitForCard(page) !== 'ready') return false;
  await page.click('#card');
  await page.waitForFunction(() => window.farvane.frames() > 10 || window.farvane.state !== 'running',
                             null, { timeout: kStepSeconds * 1000 });
  return page.evaluate(() => window.farvane.state === 'running');
}

await visit('no WebGL', {}, (page) => page.addInitScript(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(type, ...rest) {
    return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
  };
}), async (page) => {
  await failureShown(page);
  check(/WebGL/.test(await page.textContent('#reason')), 'a browser without WebGL is told so');
});

await visit('service worker refused', { serviceWorkers: 'block' }, null, async (page, server, errors) => {
  check(await plays(page), 'without its service worker the page plays online');
  for (const e of errors) check(false, `service worker refused: console: ${e}`);
});

await visit('storage full', {}, async (page, server) => {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: server.url.replace(/\/$/, ''), quotaSize: 1024 });
}, async (page, server, errors) => {
  check(await plays(page), 'with no room to keep its files the page plays online');
  const kept = await page.evaluate(async () => {
    const names = await caches.keys();
    return names.length ? (await (await caches.open(names[0])).keys()).length : 0;
  });
  check(kept < 7, `nothing whole is kept without room (${kept} files)`);
  // The game's keys: none reaches the page's own handling.
  await page.evaluate(() => {
    window.prevented = [];
    window.addEventListener('keydown', (e) => window.prevented.push(e.defaultPrevented));
  });
  for (const key of ['ArrowDown', 'ArrowUp', 'Space', 'Backspace']) await page.keyboard.press(key);
  check((await page.evaluate(() => window.prevented)).every((p) => p), 'arrows, Space and Backspace stay with the game');
  for (const e of errors) check(false, `storage full: console: ${e}`);
});

// A standard game pad, as the browser's Gamepad API shows one: its Start skips the splash and
// quits from the main menu, as on the desktop.
await visit('game pad', {}, (page) => page.addInitScript(() => {
  const pad = { id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                axes: [0, 0, 0, 0], buttons: [] };
  for (let i = 0; i < 17; ++i) pad.buttons.push({ pressed: false, touched: false, value: 0 });
  navigator.getGamepads = () => [pad, null, null, null];
  window.pressPad = (button, down) => {
    pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp += 1;
  };
}), async (page, server, errors) => {
  check(await plays(page), 'the game plays with a pad plugged in');
  const kStart = 9;
  for (let i = 0; i < 100 && await page.evaluate(() => window.farvane.state) === 'running'; ++i) {
    await page.evaluate((b) => window.pressPad(b, true), kStart);
    await framesPass(page, 3);
    await page.evaluate((b) => window.pressPad(b, false), kStart);
    await framesPass(page, 3);
  }
  check(await page.evaluate(() => window.farvane.state) === 'ended', "the pad's Start ends the game from the main menu");
  for (const e of errors) check(false, `game pad: console: ${e}`);
});

// A phone held upright: the page asks for it to be turned.
await visit('phone upright', { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true },
  null, async (page) => {
    await waitForCard(page);
    check(await page.isVisible('#turn'), 'upright, the page asks to turn the phone');
    await page.setViewportSize({ width: 844, height: 390 });
    check(!(await page.isVisible('#turn')), 'sideways, it does not');
  });

// Last: its download hangs on until the browser closes.
await visit('stalled download', {}, (page, server) => { server.stall = 'farvane.data'; },
  async (page) => {
    await failureShown(page);
    const reason = await page.textContent('#reason');
    check(/stalled/.test(reason), `a stalled download is told as such ("${reason}")`);
    check(await page.isVisible('#retry'), 'the panel offers TRY AGAIN');
  });

await browser.close();
console.log(`page test: ${checks.failures ? 'FAILED' : 'passed'} in ${Math.round((Date.now() - started) / 1000)} s`);
process.exit(checks.failures ? 1 : 0);
