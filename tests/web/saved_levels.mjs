// What the page keeps and shares: a level saved in the editor (Ctrl+S) is in the browser's
// lasting store, listed after a reload and played from the level select; with REMEMBER
// PROGRESS ticked the progress file is in the store too, and the game starts from it after the
// reload (the box still ticked, the music a step down); the editor's share link (Ctrl+K), given
// once the level is won, reaches the browser's clipboard and a field of the page the player can
// copy from, and opened says the level was cleared by its maker; a damaged #level= link shows its
// reason and offers the game without it; and another
// level's link put in the address of the open tab opens it. Any console error fails it.
//
//   node tests/web/saved_levels.mjs PAGE_DIR RUN_DIR SHOTS_DIR
//
// RUN_DIR is the desktop build's run folder: its farvane makes a level's code.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { checker, framesPass, kStepSeconds, launchBrowser, leavePage, litAt, pressKey,
         screenshots, servePage, startGame, waitForCard, watchErrors } from './support.mjs';

const [pageDir, runDir, shotsDir] = process.argv.slice(2);
if (!pageDir || !runDir || !shotsDir) {
  console.log('usage: node tests/web/saved_levels.mjs PAGE_DIR RUN_DIR SHOTS_DIR');
  process.exit(2);
}
const shots = path.join(shotsDir, 'saved');
fs.mkdirSync(shots, { recursive: true });

const levelFile = path.join(os.tmpdir(), `farvane_saved_${process.pid}.level`);
fs.writeFileSync(levelFile, 'version 1\nname Linked\noxygen 30\nkeycard 150 0\npod 450 0\n#\n');
const code = execFileSync(path.join(runDir, 'farvane'), ['--share-code', levelFile])
  .toString().trim();
fs.unlinkSync(levelFile);

const kFolder = '/home/web_user/.local/share/farvane';
const server = await servePage(pageDir);
const browser = await launchBrowser();
// One context for the whole test: its IndexedDB lasts across the reloads, as a browser's does.
const context = await browser.newContext({ viewport: { width: 1280, height: 720 },
                                           permissions: ['clipboard-read', 'clipboard-write'] });
const page = await context.newPage();
const errors = [];
watchErrors(page, errors);
const checks = checker();
const { check } = checks;
const { waitForScreen } = screenshots(page, shots, check, errors);
const press = (key) => pressKey(page, key);
const chord = async (key) => {
  await page.keyboard.down('Control');
  await press(key);
  await page.keyboard.up('Control');
};

const leave = () => leavePage(page);
const start = (address) => startGame(page, address);

// From the splash to the level select by keys.
async function toLevelSelect() {
  const atMenu = (s) => litAt(s, 0, 250, 1000, 120) > 2200 && litAt(s, 0, -260, 150, 58) > 2200;
  await waitForScreen('main_menu', atMenu, async () => press('Space'));
  await press('ArrowDown');
  await press('Enter');
  // Back bottom left and the editor's button bottom right, where the menu has none.
  return waitForScreen('level_select', (s) => litAt(s, -500, -310, 200, 58) > 1000 &&
                                              litAt(s, 500, -310, 200, 58) > 1000);
}

// The saved level's file as the browser's IndexedDB holds it (the store of the folder).
function storedInIndexedDB() {
  return page.evaluate((folder) => new Promise((resolve) => {
    const open = indexedDB.open(folder);
    open.onerror = () => resolve([]);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve([]);
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map(String));
      keys.onerror = () => resolve([]);
    };
  }), kFolder);
}
const progressText = () => page.evaluate((folder) => {
  try { return Module.FS.readFile(folder + '/progress.txt', { encoding: 'utf8' }); } catch (e) { return ''; }
}, kFolder);

// The options screen from the main menu (third from nothing), and its REMEMBER PROGRESS box.
const kRememberBox = [250, 145, 90, 90];
const boxLit = (s) => litAt(s, ...kRememberBox);
async function toOptions(name, seen) {
  const atMenu = (s) => litAt(s, 0, 250, 1000, 120) > 2200 && litAt(s, 0, -260, 150, 58) > 2200;
  await waitForScreen(`${name}_menu`, atMenu, async () => press('Space'));
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await press(key);
  // The full-screen box and the music's meter, where no other screen has anything.
  return waitForScreen(name, (s) => litAt(s, 250, 35, 106, 106) > 500 &&
                                    litAt(s, 250, -160, 210, 60) > 500 && seen(s));
}

const listed = () => page.evaluate((folder) => {
  try { return Module.FS.readdir(folder + '/levels'); } catch (e) { return []; }
}, kFolder);

try {
  // REMEMBER PROGRESS ticked (its row first), the music a step down (the fourth row): the file
  // is written into the lasting store.
  await start(server.url);
  const unticked = await toOptions('options_unticked', () => true);
  check((await progressText()) === '', 'nothing is kept before the tick');
  await press('ArrowDown');
  await press('Enter');
  await waitForScreen('options_ticked', (s) => boxLit(s) > boxLit(unticked) + 300);
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowLeft']) await press(key);
  await page.waitForFunction((folder) => {
    try { return /\nmusic 4\n/.test(Module.FS.readFile(folder + '/progress.txt', { encoding: 'utf8' })); } catch (e) { return false; }
  }, kFolder, { timeout: kStepSeconds * 1000 });
  let storedProgress = [];
  for (const deadline = Date.now() + kStepSeconds * 1000; Date.now() < deadline &&
       !(storedProgress = await storedInIndexedDB()).some((k) => k.endsWith('/progress.txt'));) {
    await framesPass(page, 5);
  }
  check(storedProgress.some((k) => k.endsWith('/progress.txt')),
        `the progress file is in IndexedDB (${storedProgress.join(', ')})`);
  await press('Escape');

  // Saved in the editor, it is in the lasting store.
  const levels = await toLevelSelect();
  await press('ArrowDown');
  await press('Enter');
  // The level select's Back button gone under the editor's palette.
  await waitForScreen('editor', (s) => litAt(s, -500, -310, 200, 58) < litAt(levels, -500, -310, 200, 58) / 2 ||
                                       litAt(s, -565, 0, 150, 500) > 20000);
  await chord('s');
  await page.waitForFunction((folder) => {
    try { return Module.FS.readdir(folder + '/levels').includes('New_level.level'); } catch (e) { return false; }
  }, kFolder, { timeout: kStepSeconds * 1000 });
  const deadline = Date.now() + kStepSeconds * 1000;
  let stored = [];
  while (Date.now() < deadline &&
         !(stored = await storedInIndexedDB()).some((k) => k.endsWith('/levels/New_level.level'))) {
    await framesPass(page, 5);
  }
  check(stored.some((k) => k.endsWith('/levels/New_level.level')),
        `the saved level is in IndexedDB (${stored.join(', ')})`);

  // Its share link, once its maker has won it: Ctrl+K first flies the level as its link will
  // play it, with its tour; held D wins it (the card and the pod lie straight right), Continue
  // comes back to the editor, and Ctrl+K shares the win: on the clipboard, or at least in the
  // page's field to copy from.
  await chord('k');
  await page.keyboard.down('Space');
  await waitForScreen('share_asks_a_win', (s) => litAt(s, -95, -300, 230, 6) > 1100);
  await page.keyboard.up('Space');
  await page.keyboard.down('d');
  const wonDeadline = Date.now() + kStepSeconds * 2000;
  while (Date.now() < wonDeadline &&
         await page.evaluate(() => document.getElementById('share').hidden)) {
    await press('ArrowRight');
    await press('Enter');
    await chord('k');
  }
  await page.keyboard.up('d');
  await page.waitForFunction(() => !document.getElementById('share').hidden, null,
                             { timeout: kStepSeconds * 1000 });
  const link = await page.inputValue('#shareLink');
  check(link.startsWith(server.url.split('#')[0]) && /#level=[A-Za-z0-9_-]+$/.test(link),
        `the share field holds the link (${link.slice(0, 80)})`);
  await page.waitForFunction(() => /Copied|select and copy/i.test(
    document.getElementById('shareSaid').textContent), null, { timeout: kStepSeconds * 1000 });
  const said = await page.textContent('#shareSaid');
  const clipboard = await page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
  check(said.startsWith('Copied') ? clipboard === link : true,
        `the clipboard holds the link ("${said}", clipboard "${clipboard.slice(0, 60)}")`);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('shareLink')).userSelect)
          !== 'none', 'the link can be selected');
  await waitForScreen('share_field', (s) => litAt(s, 0, 340, 800, 30) > 2000);

  // After a reload the level is there before the game starts, listed and played.
  await leave();
  await page.reload();
  if (await waitForCard(page) !== 'ready') throw new Error('the game did not load again');
  check((await listed()).includes('New_level.level'), 'the level is back after the reload');
  check(/\nmusic 4\n/.test(await progressText()), 'the progress file is back after the reload');
  await page.click('#card');
  // The game started from it: the box ticked.
  await toOptions('options_after_reload', (s) => boxLit(s) > boxLit(unticked) + 300);
  await press('Escape');
  const again = await toLevelSelect();
  check(litAt(again, 500, 196, 200, 24) > 300, 'the level select lists the saved level');
  await page.mouse.click(450 + 640, 360 - 196);
  await waitForScreen('saved_level_opened', (s) =>
    litAt(s, 0, 200, 338, 136) < litAt(again, 0, 200, 338, 136) / 2);
  check(await page.evaluate(() => window.farvane.state) === 'running', 'the saved level plays');

  // The shared link opens the level and says it was cleared by its maker, checked in the page.
  const said2 = [];
  page.on('console', (m) => said2.push(m.text()));
  await start(link);
  const clearDeadline = Date.now() + kStepSeconds * 1000;
  while (Date.now() < clearDeadline && !said2.some((l) => /cleared by its maker/.test(l))) {
    await framesPass(page, 5);
  }
  const cleared = said2.find((l) => /cleared by its maker/.test(l)) || '';
  check(/^cleared by its maker in \d+\.\d s, [123] stars?$/.test(cleared),
        `the shared link says its maker cleared it ("${cleared}")`);

  // A damaged link: its reason, and the game without it.
  await start(`${server.url}#level=AQ`);
  await page.waitForFunction(() => window.farvane.state === 'failed', null,
                             { timeout: kStepSeconds * 1000 });
  const reason = await page.textContent('#reason');
  check(reason === 'This level link cannot be opened: the share code is damaged.',
        `the damaged link says why ("${reason}")`);
  check(await page.isVisible('#without') && !(await page.isVisible('#retry')),
        'the game is offered without the link');
  await waitForScreen('damaged_link', (s) => litAt(s, 0, 0, 1000, 300) > 2000);
  await leave();
  await page.click('#without');
  check(await waitForCard(page) === 'ready', 'the page without the link loads');
  check(await page.evaluate(() => location.hash) === '', 'the link is gone from the address');

  // Another level's link in the open tab's address opens it.
  await leave();
  await page.evaluate((c) => { location.hash = '#level=' + c; }, code);
  await page.waitForFunction(() => window.farvane && window.farvane.state === 'ready' &&
                                   Module.arguments.includes('--level-code'), null,
                             { timeout: kStepSeconds * 1000 });
  await page.click('#card');
  await page.waitForFunction(() => window.farvane.firstFrameAt() !== undefined ||
                                   window.farvane.state === 'failed', null,
                             { timeout: kStepSeconds * 1000 });
  check(await page.evaluate(() => window.farvane.state) === 'running', 'the linked level plays');
} catch (e) {
  check(false, e.message);
}
// The page reloading itself (a new link in its address) cancels the browser's own fetch of its
// icon: no fault of the page.
const faults = errors.filter((e) => !/^request failed: .*\/icon-\d+\.png$/.test(e));
check(faults.length === 0, `console errors:\n${faults.join('\n')}`);
await browser.close();
server.close();
const failed = checks.failures > 0;
console.log(failed ? 'saved levels test: FAILED' : 'saved levels test: passed');
process.exit(failed ? 1 : 0);
