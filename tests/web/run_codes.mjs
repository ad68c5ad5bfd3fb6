// Runs that travel, in the page: each golden run's code (made by the desktop's --run-code) and
// each flight of the day kept as a code in tests/replays/, opened as a #run= link, is checked
// in WebAssembly before it is watched and must end exactly as on the desktop, with the same
// state hash; a flight of the day is made again from its date, so its level files are the
// same on both targets. A code of a run with one input changed is said not to verify. A level
// code carrying its maker's clear, opened as a #level= link, is checked before play and says
// it was cleared, in the time and stars the desktop says, on the screen before its level too,
// with WATCH and RACE (the picture is kept as RUN_DIR/web_level_code.png).
//
//   node tests/web/run_codes.mjs PAGE_DIR RUN_DIR REPLAYS_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { checker, countAt, cyan, framesPass, gold, kStepSeconds, launchBrowser, servePage,
         waitForCard } from './support.mjs';

const [pageDir, runDir, replaysDir] = process.argv.slice(2);
if (!pageDir || !runDir || !replaysDir) {
  console.log('usage: node tests/web/run_codes.mjs PAGE_DIR RUN_DIR REPLAYS_DIR');
  process.exit(2);
}
const exe = path.join(path.resolve(runDir), 'farvane');
const desktop = (args) => {
  try {
    return execFileSync(exe, args, { cwd: path.resolve(runDir), encoding: 'utf8', stdio: 'pipe' });
  } catch (e) {
    return `${e.stdout || ''}${e.stderr || ''}`;
  }
};
const verdictOf = (text) => (text.split('\n').find((l) => /^replay (verified|differs)/.test(l)) || text).trim();

// The codes: the golden runs' own, one with its first right thrust taken away, and the kept
// flights of the day.
const cases = [];
for (const name of fs.readdirSync(replaysDir).sort()) {
  const file = path.join(replaysDir, name);
  if (name.endsWith('.rpl')) cases.push({ name, code: desktop(['--run-code', path.resolve(file)]).trim() });
  if (name.endsWith('.code')) cases.push({ name, code: fs.readFileSync(file, 'utf8').trim() });
}
{
  const bytes = fs.readFileSync(path.join(replaysDir, 'level1_fast.rpl'));
  let at = 44;
  while (at + 22 <= bytes.length && !(bytes[at] & 8)) at += 22;
  bytes[at] &= ~8;
  const changed = path.join(os.tmpdir(), `farvane_changed_${process.pid}.rpl`);
  fs.writeFileSync(changed, bytes);
  cases.push({ name: 'level1_fast with one input changed', code: desktop(['--run-code', changed]).trim(),
               refused: true });
  fs.unlinkSync(changed);
}

const server = await servePage(pageDir);
const browser = await launchBrowser();
const checks = checker();

// Opens a link; `seen` (when given) looks at the page once its verdict is printed.
async function openInPage(code, link = 'run', verdict = /^replay (verified|differs)|^farvane: |page error/,
                          seen = null) {
  const page = await browser.newPage({ viewport: seen ? { width: 1280, height: 720 } : { width: 640, height: 360 } });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`page error: ${e}`));
  await page.goto(`${server.url}#${link}=${code}`);
  if (await waitForCard(page) === 'ready') await page.click('#card');
  const deadline = Date.now() + kStepSeconds * 2000;
  let line;
  while (Date.now() < deadline &&
         !(line = lines.find((l) => verdict.test(l)))) {
    await new Promise((r) => setTimeout(r, 200));
  }
  // The refusal's own line follows the verdict.
  await new Promise((r) => setTimeout(r, 300));
  if (seen && line) {
    await framesPass(page, 10);
    await seen(page);
  }
  await page.close();
  return { line: line || `no verdict; the page said:\n${lines.join('\n')}`, lines };
}

try {
  for (const c of cases) {
    const web = await openInPage(c.code);
    const onDesktop = verdictOf(desktop(['--verify-code', c.code]));
    console.log(`${c.name}: ${c.code.length} characters; page: ${web.line}`);
    checks.check(web.line === onDesktop, `${c.name}: the page says "${web.line}", the desktop "${onDesktop}"`);
    if (c.refused) {
      checks.check(web.line.startsWith('replay differs') &&
                   web.lines.some((l) => l.startsWith('The run does not verify')),
                   `${c.name}: not refused as not verified`);
    } else {
      checks.check(web.line.startsWith('replay verified'), `${c.name}: does not verify in the page`);
    }
  }
  {
    const code = fs.readFileSync(path.join(replaysDir, 'maker_cleared.code'), 'utf8').trim();
    const web = await openInPage(code, 'level', /cleared by its maker|^farvane: |page error/, async (page) => {
      const png = await page.screenshot({ type: 'png' });
      fs.writeFileSync(path.join(runDir, 'web_level_code.png'), png);
      const shot = PNG.sync.read(png);
      // The line in gold over FLY (selected, gold), WATCH and RACE (cyan outlines).
      const words = countAt(shot, 0, 120, 700, 40, gold);
      const watch = countAt(shot, 0, -70, 240, 58, cyan), race = countAt(shot, 0, -160, 240, 58, cyan);
      checks.check(words > 400 && watch > 400 && race > 400,
                   `the screen before the level shows the clear (${words} gold pixels) with WATCH ` +
                   `(${watch}) and RACE (${race})`);
    });
    console.log(`a level with its maker's clear: page: ${web.line}`);
    checks.check(web.line === 'cleared by its maker in 4.8 s, 3 stars',
                 `a level with its maker's clear: the page says "${web.line}"`);
  }
} finally {
  await browser.close();
  server.close();
}
console.log(checks.failures ? `${checks.failures} run code checks failed` : 'Run codes: the page agrees with the desktop');
process.exit(checks.failures ? 1 : 0);
