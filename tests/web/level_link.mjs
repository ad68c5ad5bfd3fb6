// A level shared as a link: the page's address with #level=CODE opens that level straight
// after the page's card (no splash, no menus) on the screen before its flight, which says it
// was not cleared by its maker and offers FLY alone; FLY (Space), the tour is skipped, the ship
// flies right over the key card into the pod, and Continue on the result screen leads to the
// main menu. Any console error fails it.
//
//   node tests/web/level_link.mjs PAGE_DIR RUN_DIR SHOTS_DIR
//
// RUN_DIR is the desktop build's run folder: its farvane makes the code.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { checker, countAt, cyan, gold, launchBrowser, litAt, pressKey, screenshots, servePage,
         startGame, watchErrors } from './support.mjs';

const [pageDir, runDir, shotsDir] = process.argv.slice(2);
if (!pageDir || !runDir || !shotsDir) {
  console.log('usage: node tests/web/level_link.mjs PAGE_DIR RUN_DIR SHOTS_DIR');
  process.exit(2);
}
const linkShots = path.join(shotsDir, 'link');
fs.mkdirSync(linkShots, { recursive: true });

// A level won by holding D: the card and the pod's centre lie straight right of the start.
const levelFile = path.join(os.tmpdir(), `farvane_link_${process.pid}.level`);
fs.writeFileSync(levelFile, 'version 1\nname Straight on\noxygen 30\nkeycard 150 0\npod 450 0\n' +
                            '#\n4 300 40 300 250\n');
const code = execFileSync(path.join(runDir, 'farvane'), ['--share-code', levelFile])
  .toString().trim();
fs.unlinkSync(levelFile);

const server = await servePage(pageDir);
const browser = await launchBrowser();
const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
const errors = [];
watchErrors(page, errors);
const checks = checker();
const { check } = checks;
const { waitForScreen } = screenshots(page, linkShots, check, errors);
const press = (key) => pressKey(page, key);

try {
  if (await startGame(page, `${server.url}#level=${code}`) !== 'running') throw new Error('no game');
  // No splash: the level's own screen, FLY selected (gold), BACK's outline, and no WATCH.
  const levelCode = await waitForScreen('level_code', (s) => countAt(s, 0, 20, 240, 58, gold) > 3000 &&
                                        countAt(s, -500, -310, 200, 58, cyan) > 400);
  check(countAt(levelCode, 0, -70, 240, 58, cyan) < 50, 'a level not cleared offers WATCH');
  // Then the level's tour, then play, where the oxygen bar is drawn under the ship.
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
  check(false, e.message);
}
check(errors.length === 0, `console errors:\n${errors.join('\n')}`);
await browser.close();
server.close();
const failed = checks.failures > 0;
console.log(failed ? 'level link test: FAILED' : `level link test: passed (code of ${code.length} characters)`);
process.exit(failed ? 1 : 0);
