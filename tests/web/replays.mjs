// The golden runs in WebAssembly: the page, in headless Chromium, runs `farvane --verify` on
// each replay of tests/replays/ and must find it ends exactly as on the desktop, with every
// step's state digest the same bit for bit and the same final state hash.
//
//   node tests/web/replays.mjs PAGE_DIR REPLAYS_DIR
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

const [pageDir, replaysDir] = process.argv.slice(2);
if (!pageDir || !replaysDir) {
  console.log('usage: node tests/web/replays.mjs PAGE_DIR REPLAYS_DIR');
  process.exit(2);
}
const replays = fs.readdirSync(replaysDir).filter((n) => n.endsWith('.rpl')).sort();
const kSeconds = 180;  // per replay: loading on a busy machine, then the check itself

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--disable-background-networking', '--disable-component-update', '--no-first-run'],
});

// The page's files straight from the folder; the page asks for the check instead of play: its
// loader gets the command line and the replay's bytes in its file system.
const origin = 'http://farvane.test/';
async function verifyInPage(name) {
  const page = await browser.newPage({ viewport: { width: 640, height: 360 } });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`page error: ${e}`));
  const bytes = [...fs.readFileSync(path.join(replaysDir, name))];
  await page.route(`${origin}**`, async (route) => {
    const file = new URL(route.request().url()).pathname.slice(1) || 'index.html';
    let body = fs.readFileSync(path.join(pageDir, file));
    if (file === 'index.html') {
      body = body.toString().replace('script.src = files[2];',
        'window.farvaneReplay(Module); script.src = files[2];');
    }
    await route.fulfill({ body, contentType: file.endsWith('.html') ? 'text/html' : undefined });
  });
  await page.addInitScript(({ name, bytes }) => {
    window.farvaneReplay = (Module) => {
      Module.arguments = ['--verify', '/' + name];
      Module.preRun.push(() => FS.writeFile('/' + name, new Uint8Array(bytes)));  // eslint-disable-line no-undef
    };
  }, { name, bytes });
  await page.goto(origin);
  // The page's card starts the program, as a player's first click does.
  await page.waitForFunction(() => window.farvane && window.farvane.state !== 'loading', null,
                             { timeout: kSeconds * 1000 });
  if (await page.evaluate(() => window.farvane.state) === 'ready') await page.click('#card');
  const deadline = Date.now() + kSeconds * 1000;
  let line;
  while (Date.now() < deadline &&
         !(line = lines.find((l) => /^replay (verified|differs)|^farvane: |page error/.test(l)))) {
    await new Promise((r) => setTimeout(r, 200));
  }
  await page.close();
  return line || `no verdict within ${kSeconds} s; the page said:\n${lines.join('\n')}`;
}

// The desktop's verdict on the same file, from the desktop build beside the page.
function verifyOnDesktop(name) {
  const exe = path.resolve(pageDir, '..', 'build', 'run', 'farvane');
  try {
    const out = execFileSync(exe, ['--verify', path.resolve(replaysDir, name)],
                             { cwd: path.dirname(exe), encoding: 'utf8', stdio: 'pipe' });
    return out.split('\n').find((l) => l.startsWith('replay ')) || out;
  } catch (e) {
    return `${e.stdout || ''}${e.stderr || ''}`.trim();
  }
}

let failures = 0;
for (const name of replays) {
  const web = await verifyInPage(name);
  const desktop = verifyOnDesktop(name);
  const same = web.startsWith('replay verified') && web === desktop;
  if (!same) ++failures;
  console.log(`${same ? 'ok' : 'FAILED'}: ${name}\n  web:     ${web}\n  desktop: ${desktop}`);
}
await browser.close();
console.log(failures ? `${failures} of ${replays.length} golden runs differ in the browser`
                     : `All ${replays.length} golden runs verify in the browser as on the desktop`);
process.exit(failures ? 1 : 0);
