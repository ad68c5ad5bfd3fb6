// The page on a phone held sideways, in headless Chromium: touch only, device pixel ratio 3.
// The card tapped, the drawing buffer sharp (at its 1920 x 1080 cap), the splash, main menu,
// level select and tour passed by taps, flight with the touch stick while a second finger aims,
// pause by the on-screen button and resume by a tap, another tab brought to the front in flight
// and this one again, the page hidden and shown, and a reload with the network off that still plays, quit by Escape as
// its first key. Any console error fails it. The words read on the way (How to play's touch
// page, the level select, the tour's prompt and its controls panel) are measured: at least 12 CSS px.
//
//   node tests/web/touch_test.mjs PAGE_DIR SHOTS_DIR
import fs from 'node:fs';
import { PNG } from 'pngjs';
import { checker, framesPass as framesPassOn, kStepSeconds, launchBrowser, screenshots, servePage,
         waitForCard, watchErrors } from './support.mjs';

const [pageDir, shotsDir] = process.argv.slice(2);
if (!pageDir || !shotsDir) {
  console.log('usage: node tests/web/touch_test.mjs PAGE_DIR SHOTS_DIR');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });

// The level's touch layout (game/level/TouchControls.cpp), in window units of the 1280 x 720
// picture, origin top left.
const kPauseButton = [1190, 90];
const kResumeGame = [640, 310];
const kStart = [640, 260];
const kLevel1 = [640, 160];
const kNowhere = [200, 600];  // no button on the splash, menus or level select
const kHowToPlay = [640, 350];
const kHowToPlayBack = [140, 670];  // nothing there on the main menu

const server = await servePage(pageDir);
const browser = await launchBrowser();
const context = await browser.newContext({
  viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const errors = [];
watchErrors(page, errors);
const checks = checker();
const { check } = checks;
const cdp = await context.newCDPSession(page);
const tabs = await browser.newBrowserCDPSession();
const { targetInfo: self } = await cdp.send('Target.getTargetInfo');

const canvasBox = () => page.evaluate(() => {
  const r = Module.canvas.getBoundingClientRect();
  return { x: r.left, y: r.top, width: r.width, height: r.height };
});
const { capture, waitForScreen } = screenshots(page, shotsDir, check, errors, canvasBox);
const framesPass = (count) => framesPassOn(page, count);

// Fractions of lit pixels in a rectangle of window units, on a shot of the canvas alone.
function litShare(shot, x0, y0, x1, y1) {
  const fx = shot.width / 1280, fy = shot.height / 720;
  let n = 0, all = 0;
  for (let y = Math.floor(y0 * fy); y < Math.ceil(y1 * fy); ++y) {
    for (let x = Math.floor(x0 * fx); x < Math.ceil(x1 * fx); ++x, ++all) {
      const i = (y * shot.width + x) * 4;
      if (shot.data[i] + shot.data[i + 1] + shot.data[i + 2] > 90) ++n;
    }
  }
  return n / all;
}
function changedShare(a, b) {
  let n = 0, all = 0;
  for (let i = 0; i < Math.min(a.data.length, b.data.length); i += 12, ++all) {
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1]) ++n;
  }
  return n / all;
}
const atMenu = (s) => litShare(s, 140, 50, 1140, 170) > 0.015 && litShare(s, 565, 591, 715, 649) > 0.2;
// Text read on a phone is at least 12 CSS px: its capitals, 0.649 of the size in the game's
// face, at least this tall.
const kMinCapHeight = 12 * 0.649;
// A shot of the canvas at the device's pixels, fine enough to measure a letter.
const deviceShot = async () =>
  PNG.sync.read(await page.screenshot({ type: 'png', clip: await canvasBox(), scale: 'device' }));
// The height in CSS px of the text of one line in a rectangle of window units: from the first
// to the last row holding pixels of the text's colour.
async function textHeight(shot, [x0, y0, x1, y1], isText) {
  const box = await canvasBox();
  const fx = shot.width / 1280, fy = shot.height / 720;
  let first = -1, last = -1;
  for (let y = Math.floor(y0 * fy); y < Math.ceil(y1 * fy); ++y) {
    let n = 0;
    for (let x = Math.floor(x0 * fx); x < Math.ceil(x1 * fx); ++x) {
      const i = (y * shot.width + x) * 4;
      if (isText(shot.data[i], shot.data[i + 1], shot.data[i + 2])) ++n;
    }
    if (n < 2) continue;
    if (first < 0) first = y;
    last = y;
  }
  return first < 0 ? 0 : (last - first + 1) * box.height / shot.height;
}
const white = (r, g, b) => r > 225 && g > 225 && b > 225;
const cyanLight = (r, g, b) => r > 150 && g > 215 && b > 215;
const cyan = (r, g, b) => r < 150 && g > 180 && b > 180;
const amber = (r, g, b) => r > 200 && g > 120 && g < 215 && b < 120;
async function checkText(what, shot, rect, isText) {
  const h = await textHeight(shot, rect, isText);
  console.log(`${what}: capitals ${h.toFixed(2)} CSS px (${(h / 0.649).toFixed(1)} CSS px text)`);
  check(h >= kMinCapHeight, `${what} reads at 12 CSS px or more`);
}

// The oxygen bar, full, under play (never under the tour).
const fullBar = (s) => litShare(s, 430, 657, 660, 663) > 0.8;
// How much of the bar's track the fill covers: the columns of its middle row brighter than
// halfway between the row's darkest and brightest, so that it reads the same under the overlay.
function oxygen(shot) {
  const fx = shot.width / 1280, fy = shot.height / 720, y = Math.round(660 * fy);
  const values = [];
  for (let x = Math.round(400 * fx); x < Math.round(880 * fx); ++x) {
    const i = (y * shot.width + x) * 4;
    values.push(shot.data[i + 1] + shot.data[i + 2]);
  }
  const half = (Math.min(...values) + Math.max(...values)) / 2;
  return values.filter((v) => v > half).length / values.length;
}
// The pause overlay: its title and Resume game lit over a darkened level.
const paused = (s, flight) => litShare(s, 400, 70, 880, 170) > 0.02 && litShare(s, 420, 285, 860, 335) > 0.03 &&
  litShare(s, 40, 160, 240, 560) < litShare(flight, 40, 160, 240, 560) / 3 + 0.02;

// Fingers by id, through the browser's own touch events (CDP), which carry several at once.
const fingers = new Map();
async function toPage([x, y]) {
  const box = await canvasBox();
  return { x: box.x + x * box.width / 1280, y: box.y + y * box.height / 720 };
}
async function touch(type, id, at) {
  if (type === 'touchEnd') fingers.delete(id);
  else fingers.set(id, { ...(await toPage(at)), id });
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [...fingers.values()] });
}
const down = (id, at) => touch('touchStart', id, at);
const move = (id, at) => touch('touchMove', id, at);
const up = (id) => touch('touchEnd', id);
// A tap held for a frame or two, as a thumb does.
async function tap(at) {
  await down(9, at);
  await framesPass(2);
  await up(9);
  await framesPass(2);
}

const started = Date.now();
try {
  await page.goto(server.url);
  if (!check(await waitForCard(page) === 'ready', 'the page shows its card')) throw new Error('no card');
  // The service worker has kept every file of the page as it came.
  const cached = await page.evaluate(async () => {
    for (;;) {
      const names = (await caches.keys()).filter((n) => n.startsWith('farvane-'));
      const keys = names.length ? await (await caches.open(names[0])).keys() : [];
      if (keys.length >= 7) return keys.length;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  });
  check(cached === 7, `the service worker keeps the page's 7 files (${cached})`);
  const firstVisit = server.served;

  const card = await page.evaluate(() => {
    const r = document.getElementById('play').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...card, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => window.farvane.frames() > 3 || window.farvane.state === 'failed',
                             null, { timeout: kStepSeconds * 1000 });
  if (!check(await page.evaluate(() => window.farvane.state) === 'running', 'a tap on the card starts the game')) {
    throw new Error('the game did not start');
  }
  check(await page.evaluate(() => document.activeElement === Module.canvas), 'the canvas has the keys');
  await page.waitForFunction(() => Module.canvas.width === 1920 && Module.canvas.height === 1080, null,
                             { timeout: kStepSeconds * 1000 });
  console.log(`first visit: ${(firstVisit / 1048576).toFixed(2)} MB downloaded`);

  // The splash, skipped by a tap; Start; level 1; the tour, skipped by a tap.
  await waitForScreen('main_menu', atMenu, () => tap(kNowhere));
  let menu = await capture('main_menu_still');
  // How to play speaks touch, in words a phone can show.
  await tap(kHowToPlay);
  const howTo = await waitForScreen('how_to_play_touch', (s) => changedShare(menu, s) > 0.1);
  await checkText('how to play', await deviceShot(), [160, 168, 400, 202], white);
  // How to play lies over the menu's own backdrop, lit where the menu is: the menu is back when
  // the page has gone.
  menu = await waitForScreen('main_menu_again', (s) => atMenu(s) && changedShare(howTo, s) > 0.1,
                             () => tap(kHowToPlayBack));
  await tap(kStart);
  const levels = await waitForScreen('level_select', (s) => changedShare(menu, s) > 0.1);
  // Level 1's name under its title (at its size, or enlarged as selected).
  await checkText('the level select', await deviceShot(), [565, 180, 800, 222], cyan);
  await tap(kLevel1);
  await waitForScreen('tour', (s) => changedShare(levels, s) > 0.1 && !fullBar(s));
  // The prompt and the controls panel on the tour's view, in the overview.
  const tour = await deviceShot();
  await checkText('the tour\'s prompt', tour, [770, 642, 1150, 678], cyanLight);
  await checkText('the controls panel', tour, [40, 575, 220, 606], amber);
  const play = await waitForScreen('play', fullBar, () => tap(kNowhere));

  // The stick up and right under the left thumb; the right thumb drags left at the same time.
  const [x0, y0] = await page.evaluate(() => window.farvane.camera());
  await down(1, [300, 450]);
  await move(1, [340, 430]);
  await move(1, [360, 390]);
  await down(2, [1000, 300]);
  await move(2, [950, 305]);
  await move(2, [880, 310]);
  await framesPass(40);
  const flight = await capture('touch_flight');
  const [x1, y1] = await page.evaluate(() => window.farvane.camera());
  check(x1 > x0 + 5 && y1 > y0 + 5, `the ship flies up and right (${x0},${y0} to ${x1},${y1})`);
  check(await page.evaluate(() => window.farvane.pointerX()) < 540, 'the second finger turns the ship left');
  await up(2);
  await up(1);
  await framesPass(5);

  // Pause by the on-screen button; a tap on Resume game plays on.
  await tap(kPauseButton);
  const pauseShot = await waitForScreen('paused', (s) => paused(s, flight));
  await tap(kResumeGame);
  await waitForScreen('resumed', (s) => litShare(s, 40, 160, 240, 560) > litShare(pauseShot, 40, 160, 240, 560) + 0.01);

  // Another tab brought to the front: the game loses focus and pauses; while away and on
  // return the oxygen stays where it was when it paused. (Headless, the page stays visible
  // behind the tab; the hidden page's own event is played below.)
  // How fast the oxygen goes per frame here (a slow machine runs a quarter second a frame).
  const frames = () => page.evaluate(() => window.farvane.frames());
  const paceFrom = [await frames(), oxygen(await capture('pace_from'))];
  await framesPass(10);
  const paceTo = [await frames(), oxygen(await capture('pace_to'))];
  const perFrame = Math.max(0, (paceFrom[1] - paceTo[1]) / (paceTo[0] - paceFrom[0]));
  // Focus as a browser with tabs has it (the harness keeps every page focused otherwise).
  await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  const { targetId: otherTab } = await tabs.send('Target.createTarget', {
    url: 'about:blank', browserContextId: self.browserContextId, newWindow: false });
  await tabs.send('Target.activateTarget', { targetId: otherTab });
  await page.waitForFunction(() => window.farvane.active() === 0, null, { timeout: kStepSeconds * 1000 });
  await framesPass(5);
  const away = await capture('away');
  check(paused(away, flight), 'the pause overlay opens when the page loses focus');
  await framesPass(60);  // the player looks away a while
  await tabs.send('Target.activateTarget', { targetId: self.targetId });
  await tabs.send('Target.closeTarget', { targetId: otherTab });
  await page.waitForFunction(() => window.farvane.active() === 1, null, { timeout: kStepSeconds * 1000 });
  await framesPass(10);
  const back = await capture('back');
  check(paused(back, flight), 'the pause overlay is up on return');
  // The overlay shows a still of the level: the bar is read again once play resumes, against
  // the one read when the overlay opened. What the few frames of play since then used is
  // allowed for; the frames away, many more, must have used nothing.
  const resumedAt = await frames();
  await tap(kResumeGame);
  const resumed = await capture('resumed_after_away');
  const played = (await frames()) - resumedAt, used = oxygen(away) - oxygen(resumed);
  console.log(`oxygen: ${oxygen(away).toFixed(3)} when the page lost focus, ${oxygen(resumed).toFixed(3)} ` +
              `after return and ${played} frames of play; ${perFrame.toFixed(4)} a frame in flight`);
  check(used <= perFrame * (played + 3) + 0.01, 'no oxygen is used while away or on return');

  // The page hidden (as a phone's browser hides it for another app): the same loss of focus.
  const setHidden = (hidden) => page.evaluate((h) => {
    for (const [name, value] of [['hidden', h], ['visibilityState', h ? 'hidden' : 'visible']]) {
      Object.defineProperty(document, name, { configurable: true, get: () => value });
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction(() => window.farvane.active() === 0, null, { timeout: kStepSeconds * 1000 });
  await setHidden(false);
  await page.waitForFunction(() => window.farvane.active() === 1, null, { timeout: kStepSeconds * 1000 });

  // The network gone: a reload still plays, from the service worker's cache.
  server.offline = true;
  const servedBefore = server.served;
  await page.reload();
  check(await waitForCard(page) === 'ready', 'offline, the page loads to its card');
  await page.click('#play');
  await page.waitForFunction(() => window.farvane.frames() > 3 || window.farvane.state !== 'running',
                             null, { timeout: kStepSeconds * 1000 });
  await waitForScreen('offline_splash', (s) => litShare(s, 440, 210, 840, 510) > 0.02);
  check(server.served === servedBefore, 'nothing came from the network');
  // Escape as the first key: the splash skipped, the next ends the game, and no error is
  // logged about the sound.
  for (let i = 0; i < 60 && await page.evaluate(() => window.farvane.state) === 'running'; ++i) {
    await page.keyboard.press('Escape');
    await framesPass(3);
  }
  check(await page.evaluate(() => window.farvane.state) === 'ended', 'Escape ends the game');
} catch (e) {
  check(false, String(e && e.message || e));
} finally {
  // Offline, the browser's own check for a newer service worker fails: that is no error.
  for (const e of errors) if (!/request failed: .*sw\.js/.test(e)) check(false, `console: ${e}`);
  await browser.close();
  server.close();
}
console.log(`touch test: ${checks.failures ? 'FAILED' : 'passed'} in ${Math.round((Date.now() - started) / 1000)} s; screenshots in ${shotsDir}`);
process.exit(checks.failures ? 1 : 0);
