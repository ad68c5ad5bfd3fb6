// The web build as a player meets it, in headless Chromium: the page loads to its card, a
// click starts the game with the keys on the canvas, the splash shows
// and is skipped, the main menu matches the desktop's, level 1 by keys, the tour skipped,
// flight with a held key, pause and resume, quit to the main menu, full screen ticked and
// unticked on the options page (once left by the browser itself), and Escape on the main menu
// ends the game on the page's goodbye. Any console error fails it. Prints the download size,
// the time from navigation to the card and from the card to the first frame, and the frames per second in the level.
//
//   node tests/web/browser_test.mjs PAGE_DIR DESKTOP_MENU_PNG SHOTS_DIR
//
// DESKTOP_MENU_PNG is the desktop's main menu in full screen at 1920 x 1080 (the desktop
// end-to-end tests leave it in build/run, whose "Art Asset/" the test reads too). Screenshots
// go to SHOTS_DIR.
import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import { checker, framesPass as framesPassOn, kStepSeconds, launchBrowser, lit, litAt,
         pressKey, screenshots, servePage, sx, sy, waitForCard, watchErrors } from './support.mjs';

const [pageDir, desktopMenuPath, shotsDir] = process.argv.slice(2);
if (!pageDir || !desktopMenuPath || !shotsDir) {
  console.log('usage: node tests/web/browser_test.mjs PAGE_DIR DESKTOP_MENU_PNG SHOTS_DIR');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });

const server = await servePage(pageDir);
const url = server.url;

// ---------------------------------------------------------------------------------------------
// Pictures: the page at 1280 x 720, so that one canvas pixel is one window unit of the game.

const kWidth = 1280, kHeight = 720;
// Points, every third pixel, where two shots differ.
function changes(a, b) {
  let n = 0;
  for (let y = 0; y < kHeight; y += 3) {
    for (let x = 0; x < kWidth; x += 3) {
      const i = (y * kWidth + x) * 4;
      if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] ||
          a.data[i + 2] !== b.data[i + 2]) ++n;
    }
  }
  return n;
}

// Mean difference per channel (0 to 255) of two pictures, each averaged over blocks to a
// 320 x 180 grid first, so that the desktop's 1.5 scale and the web's 1.0 meet.
function meanDifference(a, b) {
  const grid = (p) => {
    const out = new Float64Array(320 * 180 * 3);
    const bw = p.width / 320, bh = p.height / 180;
    for (let gy = 0; gy < 180; ++gy) {
      for (let gx = 0; gx < 320; ++gx) {
        let r = 0, g = 0, bl = 0, n = 0;
        for (let y = Math.floor(gy * bh); y < Math.floor((gy + 1) * bh); ++y) {
          for (let x = Math.floor(gx * bw); x < Math.floor((gx + 1) * bw); ++x) {
            const i = (y * p.width + x) * 4;
            r += p.data[i]; g += p.data[i + 1]; bl += p.data[i + 2]; ++n;
          }
        }
        const o = (gy * 320 + gx) * 3;
        out[o] = r / n; out[o + 1] = g / n; out[o + 2] = bl / n;
      }
    }
    return out;
  };
  const ga = grid(a), gb = grid(b);
  let sum = 0;
  for (let i = 0; i < ga.length; ++i) sum += Math.abs(ga[i] - gb[i]);
  return sum / ga.length;
}

// ---------------------------------------------------------------------------------------------
// The browser.

const browser = await launchBrowser();
const page = await browser.newPage({ viewport: { width: kWidth, height: kHeight } });
const errors = [];
watchErrors(page, errors);
const checks = checker();
const { check } = checks;

const { capture, waitForScreen } = screenshots(page, shotsDir, check, errors);
const framesPass = (count) => framesPassOn(page, count);
const press = (key) => pressKey(page, key);

const started = Date.now();
try {
  await page.goto(url);
  // The card first: a click on it starts the game.
  if (!check(await waitForCard(page) === 'ready', 'the page shows its card')) {
    throw new Error('the game did not load');
  }
  const readyAt = await page.evaluate(() => window.farvane.readyAt);
  await capture('card');
  await page.click('#card');
  await page.waitForFunction(() => window.farvane.firstFrameAt() !== undefined || window.farvane.state === 'failed',
                             null, { timeout: kStepSeconds * 1000 });
  if (!check(await page.evaluate(() => window.farvane.state) === 'running', 'the game runs')) {
    throw new Error('the game did not start');
  }
  check(await page.evaluate(() => document.activeElement === Module.canvas), 'the canvas has the keys');
  const firstFrame = await page.evaluate(() => window.farvane.firstFrameAt());

  // The splash's logo lights the middle of the screen.
  await waitForScreen('splash', (s) => litAt(s, 0, 0, 400, 300) > 2000);

  // Space skips the logos; the main menu shows its title and, at the bottom, Quit.
  const atMenu = (s) => litAt(s, 0, 250, 1000, 120) > 2200 && litAt(s, 0, -260, 150, 58) > 2200;
  const menu = await waitForScreen('main_menu', (s) => atMenu(s), async () => press('Space'));
  await framesPass(10);  // past the buttons' fade-in, if any, to a still menu
  const still = await capture('main_menu_still');
  const desktop = PNG.sync.read(fs.readFileSync(desktopMenuPath));
  const difference = meanDifference(still, desktop);
  console.log(`main menu against the desktop's: mean difference ${difference.toFixed(2)} of 255`);
  check(difference < 2, 'the main menu looks as on the desktop');

  // Start, the level select, level 1 (selected on entry).
  await press('ArrowDown');
  await press('Enter');
  const levels = await waitForScreen('level_select', (s) => changes(menu, s) > 2000);
  await press('Enter');
  // The tour's overview (past the picture shown while the level loads), then Space held until
  // the view is the ship's, with the full oxygen bar that only play draws under it.
  const loading = PNG.sync.read(fs.readFileSync(
      path.join(path.dirname(desktopMenuPath), 'Art Asset/Level/LoadingScreen.png')));
  const overview = await waitForScreen('tour_overview', (s) =>
    changes(levels, s) > 2000 && meanDifference(s, loading) > 10);
  await page.keyboard.down('Space');
  const play = await waitForScreen('play', (s) =>
    changes(overview, s) > 2000 && lit(s, sx(-210), sy(-297), sx(20), sy(-303)) > 1100);
  await page.keyboard.up('Space');

  // The frame rate in play, over a second of the page's own clock with nothing else asked of it.
  const fps = await page.evaluate(() => window.farvane.fps());

  // W held: the ship climbs and the view follows it, so the background scrolls.
  await page.keyboard.down('w');
  const flying = await waitForScreen('flying', (s) => changes(play, s) > 800);
  await framesPass(30);
  await page.keyboard.up('w');
  await framesPass(30);
  const later = await capture('flying_later');
  check(changes(flying, later) > 200, 'the ship coasts on');
  check(litAt(later, 0, 0, 80, 80) > 130, 'the ship is in the middle');

  // Escape pauses: the level darkens under the overlay's title and Resume game.
  await press('Escape');
  const paused = await waitForScreen('paused', (s) =>
    litAt(s, 0, 240, 483, 106) > 1330 && litAt(s, 0, 50, 434, 50) > 890 &&
    litAt(s, -500, 0, 200, 400) < litAt(later, -500, 0, 200, 400) / 3 + 90);
  // Escape resumes.
  await press('Escape');
  await waitForScreen('resumed', (s) =>
    litAt(s, -500, 0, 200, 400) > litAt(paused, -500, 0, 200, 400));
  // Escape again, Quit game (Up three times from nothing: Resume game, Restart, Quit game),
  // Enter, Yes (Left), Enter: the main menu.
  await press('Escape');
  await waitForScreen('paused_again', (s) => litAt(s, 0, 50, 434, 50) > 890);
  await press('ArrowUp');
  await press('ArrowUp');
  await press('ArrowUp');
  await press('Enter');
  await capture('quit_page');
  await press('ArrowLeft');
  await press('Enter');
  await waitForScreen('main_menu_again', atMenu);

  // Options (third from nothing), Full screen (its second row, under Remember progress), Enter:
  // the browser shows the canvas alone; Enter again gives the page back; Escape returns to the
  // main menu.
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await press(key);
  const options = await waitForScreen('options', (s) => changes(menu, s) > 2000);
  await press('ArrowDown');
  await press('ArrowDown');
  await press('Enter');
  await page.waitForFunction(() => document.fullscreenElement === Module.canvas, null,
                             { timeout: kStepSeconds * 1000 });
  // The box shows the tick.
  await waitForScreen('options_full_screen', (s) => changes(options, s) > 100);
  // The browser's own Escape leaves full screen, and the game never sees the key: the box
  // follows, so the next Enter asks for full screen again rather than untick a stale box.
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => document.fullscreenElement === null, null,
                             { timeout: kStepSeconds * 1000 });
  await press('Enter');
  await page.waitForFunction(() => document.fullscreenElement === Module.canvas, null,
                             { timeout: kStepSeconds * 1000 });
  await press('Enter');
  await page.waitForFunction(() => document.fullscreenElement === null, null,
                             { timeout: kStepSeconds * 1000 });
  await press('Escape');
  await waitForScreen('main_menu_after_options', atMenu);

  // Escape on the main menu ends the game; the page thanks the player and offers another go.
  await page.keyboard.down('Escape');
  await page.waitForFunction(() => window.farvane.state !== 'running', null,
                             { timeout: kStepSeconds * 1000 });
  await page.keyboard.up('Escape');
  check(await page.evaluate(() => window.farvane.state) === 'ended', 'the game ended cleanly');
  check(await page.isVisible('#again'), 'the page offers to play again');
  await capture('thanks');

  console.log(`download: ${(server.served / 1048576).toFixed(2)} MB (${server.served} bytes)`);
  console.log(`navigation to the card: ${Math.round(readyAt)} ms; card to the first frame: ${Math.round(firstFrame - readyAt)} ms`);
  console.log(`frames per second in level 1: ${fps.toFixed(1)}`);
} catch (e) {
  check(false, String(e && e.message || e));
} finally {
  for (const e of errors) check(false, `console: ${e}`);
  await browser.close();
  server.close();
}
console.log(`browser test: ${checks.failures ? 'FAILED' : 'passed'} in ${Math.round((Date.now() - started) / 1000)} s; screenshots in ${shotsDir}`);
process.exit(checks.failures ? 1 : 0);
