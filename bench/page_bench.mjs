// The page's cost per frame, as a phone would feel it: opens the built page in headless
// Chromium at a 1920 x 1080 drawing buffer and prints, per scene (main menu, level 1 flight,
// level 2 beam, level 3 cannons, pause, result), the draws, GL calls, uniform sets, getError
// calls and bytes uploaded per frame (mean and most), then the main thread's time per frame
// with the CPU as it is and slowed four and six times, beside the same for a page that only
// clears its canvas (what the browser costs alone); and the first visit's bytes and times.
//
//   node bench/page_bench.mjs PAGE_DIR REPLAYS_DIR [RUN_DIR]
//
// The GL figures come from wrapping the WebGL context's methods in one pass; the times from a
// second pass without the wrappers, so that counting costs them nothing. Level 1 is opened as
// a link to its copy (RUN_DIR's farvane, the desktop build's, makes the code); levels 2 and 3
// and the result screen are reached by watching the golden runs of REPLAYS_DIR.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { kStepSeconds, launchBrowser, litAt, pressKey, servePage,
         waitForCard } from '../tests/web/support.mjs';

const [pageDir, replaysDir, runArg] = process.argv.slice(2);
if (!pageDir || !replaysDir) {
  console.log('usage: node bench/page_bench.mjs PAGE_DIR REPLAYS_DIR [RUN_DIR]');
  process.exit(2);
}
const runDir = path.resolve(runArg || path.join(pageDir, '..', 'build', 'run'));
// A page of 1280 x 720 at 1.5 device pixels each: the drawing buffer is 1920 x 1080, and a
// screenshot in page pixels has one pixel per window unit, as the browser tests' helpers take.
const kWidth = 1280, kHeight = 720, kPixelRatio = 1.5;

// Level 1 as a link: its copy exported and turned into a code.
const levelFile = path.join(os.tmpdir(), `farvane_bench_${process.pid}.level`);
const farvane = path.join(runDir, 'farvane');
execFileSync(farvane, ['--export-level', '1', levelFile], { cwd: runDir });
const levelCode = execFileSync(farvane, ['--share-code', levelFile], { cwd: runDir }).toString().trim();
fs.unlinkSync(levelFile);
const kFrames = 90;  // frames each scene is measured over

// Counts every call on the page's WebGL contexts, by kind, once window.glCount is set.
function countCalls() {
  const c = window.glCounts = { calls: 0, draws: 0, uniforms: 0, getErrors: 0, bytes: 0 };
  const size = (v) => (v && v.byteLength) || 0;
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof d.value !== 'function' || name === 'constructor') continue;
    const original = d.value;
    const draw = name === 'drawArrays' || name === 'drawElements';
    const uniform = name.startsWith('uniform');
    const getError = name === 'getError';
    const upload = name === 'bufferData' || name === 'bufferSubData' || name === 'texImage2D' ||
                   name === 'texSubImage2D';
    proto[name] = function(...args) {
      ++c.calls;
      if (draw) ++c.draws;
      else if (uniform) ++c.uniforms;
      else if (getError) ++c.getErrors;
      else if (upload) c.bytes += args.reduce((n, a) => n + size(a), 0);
      return original.apply(this, args);
    };
  }
}

const server = await servePage(pageDir);
const browser = await launchBrowser();

// A page of the game, started past its card; `args` replace its command line, `file` (a
// replay's path) is put into its file system first.
async function openGame(counting, args, file, hash = '') {
  const page = await browser.newPage({ viewport: { width: kWidth, height: kHeight },
                                       deviceScaleFactor: kPixelRatio });
  if (counting) await page.addInitScript(countCalls);
  if (args) {
    const name = file ? path.basename(file) : '';
    const bytes = file ? [...fs.readFileSync(file)] : [];
    await page.addInitScript(({ args, name, bytes }) => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (m) => {
          if (m === module) return;  // the engine's script takes the page's object again
          module = m;
          m.arguments = args;
          if (name) m.preRun.push(() => FS.writeFile('/' + name, new Uint8Array(bytes)));  // eslint-disable-line no-undef
        },
      });
    }, { args, name, bytes });
  }
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(server.url + hash);
  if (await waitForCard(page) !== 'ready') throw new Error('the game did not load');
  await page.click('#card');
  await page.waitForFunction(() => window.farvane.firstFrameAt() !== undefined, null,
                             { timeout: kStepSeconds * 1000 });
  return { page, cdp };
}

const frames = (page) => page.evaluate(() => window.farvane.frames());
async function framesPass(page, count) {
  const target = (await frames(page)) + count;
  await page.waitForFunction((t) => window.farvane.frames() >= t || window.farvane.state !== 'running',
                             target, { timeout: kStepSeconds * 1000, polling: 100 });
  const state = await page.evaluate(() => window.farvane.state);
  if (state !== 'running') throw new Error(`the game is ${state}`);
}

// Per frame over kFrames frames: the GL counts (mean and the most in one frame), or the main
// thread's time at each CPU slowdown.
async function countScene(page) {
  const samples = [];
  let before = await page.evaluate(() => ({ ...window.glCounts, frame: window.farvane.frames() }));
  while (samples.length < kFrames) {
    const now = await page.evaluate(() => new Promise((resolve) => {
      const start = window.farvane.frames();
      const wait = () => (window.farvane.frames() > start
        ? resolve({ ...window.glCounts, frame: window.farvane.frames() })
        : requestAnimationFrame(wait));
      wait();
    }));
    const n = now.frame - before.frame;
    const per = {};
    for (const k of ['calls', 'draws', 'uniforms', 'getErrors', 'bytes']) per[k] = (now[k] - before[k]) / n;
    if (n === 1) samples.push(per);  // a frame seen alone, so its most is its own
    before = now;
  }
  const row = {};
  for (const k of Object.keys(samples[0])) {
    row[k] = [samples.reduce((s, x) => s + x[k], 0) / samples.length,
              Math.max(...samples.map((x) => x[k]))];
  }
  return row;
}

async function timeScene(page, cdp) {
  const times = [];
  for (const rate of [1, 4, 6]) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await framesPass(page, 10);
    const metric = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      return metrics.find((m) => m.name === 'TaskDuration').value;
    };
    const f0 = await frames(page), t0 = await metric();
    await framesPass(page, rate === 1 ? kFrames : kFrames / 3);
    const f1 = await frames(page), t1 = await metric();
    times.push(((t1 - t0) * 1000) / (f1 - f0));
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  return times;
}

// Until the game shows what `seen` looks for in a screenshot, doing `between` after each that
// does not.
async function until(page, what, seen, between) {
  const deadline = Date.now() + kStepSeconds * 1000;
  for (;;) {
    const shot = PNG.sync.read(await page.screenshot({ type: 'png', scale: 'css' }));
    if (seen(shot)) return;
    if (Date.now() > deadline) throw new Error(`no ${what}`);
    if (between) await between();
  }
}

// Walks the scenes, measuring each with `measure(page, cdp)`; returns the figures by scene.
async function walk(measure) {
  const out = {};
  const counting = measure === countScene;
  {
    const { page, cdp } = await openGame(counting);
    await until(page, 'main menu', (s) => litAt(s, 0, 250, 1000, 120) > 2200 &&
                                          litAt(s, 0, -260, 150, 58) > 2200,
                () => pressKey(page, 'Space'));
    await framesPass(page, 30);
    out['main menu'] = await measure(page, cdp);
    await page.close();
  }
  // Level 1's copy: the tour skipped, W held, then its pause.
  {
    const { page, cdp } = await openGame(counting, null, null, `#level=${levelCode}`);
    await page.keyboard.down('Space');
    await until(page, 'play', (s) => litAt(s, -95, -300, 230, 6) > 1100);
    await page.keyboard.up('Space');
    await page.keyboard.down('w');
    await framesPass(page, 60);
    out['level 1 flight'] = await measure(page, cdp);
    await page.keyboard.up('w');
    await pressKey(page, 'Escape');
    await until(page, 'pause', (s) => litAt(s, 0, 240, 483, 106) > 1330);
    await framesPass(page, 30);
    out['pause'] = await measure(page, cdp);
    await page.close();
  }
  // Watched golden runs: level 2 with the beam, level 3 with its cannons, and level 1's
  // result screen, reached by skipping to the run's end.
  for (const [scene, file, wait] of [['level 2 beam', 'level2_fast.rpl', 600],
                                     ['level 3 cannons', 'level3_hit.rpl', 900],
                                     ['result', 'level1_fast.rpl', 0]]) {
    const replay = path.join(replaysDir, file);
    const { page, cdp } = await openGame(counting, ['--replay', '/' + file], replay);
    await framesPass(page, 60 + wait);
    if (scene === 'result') {
      await pressKey(page, 'Space');
      await framesPass(page, 120);
    }
    out[scene] = await measure(page, cdp);
    console.error(`measured ${scene}`);
    await page.close();
  }
  return out;
}

// What the browser costs alone: a page whose every animation frame only clears a WebGL canvas
// of the same drawing buffer. No scene's main thread can take less.
async function browserFloor() {
  const page = await browser.newPage({ viewport: { width: kWidth, height: kHeight },
                                       deviceScaleFactor: kPixelRatio });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.setContent(`<body style="margin:0"><canvas style="width:100vw;height:100vh;display:block"></canvas>
    <script>
      const canvas = document.querySelector('canvas');
      canvas.width = ${kWidth * kPixelRatio}; canvas.height = ${kHeight * kPixelRatio};
      const gl = canvas.getContext('webgl', { alpha: false, depth: false, antialias: false });
      window.farvane = { n: 0, frames: () => window.farvane.n, state: 'running' };
      (function frame() {
        gl.clear(gl.COLOR_BUFFER_BIT); ++window.farvane.n; requestAnimationFrame(frame);
      })();
    </script></body>`);
  await framesPass(page, 30);
  const times = await timeScene(page, cdp);
  await page.close();
  return times;
}

// The first visit: bytes served and when the card and the first frame came.
async function firstVisit() {
  server.served = 0;
  const page = await browser.newPage({ viewport: { width: kWidth, height: kHeight },
                                       deviceScaleFactor: kPixelRatio });
  await page.goto(server.url);
  await waitForCard(page);
  const readyAt = await page.evaluate(() => window.farvane.readyAt);
  const bytes = server.served;
  await page.click('#card');
  await page.waitForFunction(() => window.farvane.firstFrameAt() !== undefined, null,
                             { timeout: kStepSeconds * 1000 });
  const firstFrame = await page.evaluate(() => window.farvane.firstFrameAt());
  await page.close();
  return { bytes, readyAt, firstFrame };
}

try {
  const visit = await firstVisit();
  const counts = await walk(countScene);
  const times = await walk(timeScene);
  const floor = await browserFloor();
  const f = (x) => (x >= 100 ? x.toFixed(0) : x.toFixed(1));
  console.log(`page drawing ${kWidth * kPixelRatio} x ${kHeight * kPixelRatio}, ${kFrames} frames a scene; per frame, mean / most`);
  console.log('| scene | draws | GL calls | uniforms | getError | KiB uploaded | main thread ms (x1, x4, x6) |');
  console.log('|---|---|---|---|---|---|---|');
  for (const scene of Object.keys(counts)) {
    const c = counts[scene];
    const cell = (k, scale = 1) => `${f(c[k][0] / scale)} / ${f(c[k][1] / scale)}`;
    console.log(`| ${scene} | ${cell('draws')} | ${cell('calls')} | ${cell('uniforms')} | ` +
                `${cell('getErrors')} | ${cell('bytes', 1024)} | ${times[scene].map((t) => t.toFixed(2)).join(', ')} |`);
  }
  console.log(`| the browser alone (a canvas cleared each frame) | | | | | | ${floor.map((t) => t.toFixed(2)).join(', ')} |`);
  console.log(`first visit: ${(visit.bytes / 1048576).toFixed(2)} MB (${visit.bytes} bytes); ` +
              `card at ${Math.round(visit.readyAt)} ms, first frame at ${Math.round(visit.firstFrame)} ms`);
} finally {
  await browser.close();
  server.close();
}
