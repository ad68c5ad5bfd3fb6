// The page's cost per frame, as a phone would feel it: opens the built page in headless
// Chromium at a 1920 x 1080 drawing buffer and prints, per scene (main menu, level 1 flight,
// level 2 beam, level 3 cannons, pause, result), the draws, GL calls, uniform sets, getError
// calls and bytes uploaded per frame (mean and most), then the main thread's time per frame
// with the CPU as it is and slowed four and six times; and the first visit's bytes and times.
//
//   node bench/page_bench.mjs PAGE_DIR REPLAYS_DIR
//
// The GL figures come from wrapping the WebGL context's methods in one pass; the times from a
// second pass without the wrappers, so that counting costs them nothing. Levels 2 and 3 and the
// result screen are reached by watching the golden runs of REPLAYS_DIR.
import fs from 'node:fs';
import path from 'node:path';
import { kStepSeconds, launchBrowser, litAt, pressKey, servePage,
         waitForCard } from '../tests/web/support.mjs';

const [pageDir, replaysDir] = process.argv.slice(2);
if (!pageDir || !replaysDir) {
  console.log('usage: node bench/page_bench.mjs PAGE_DIR REPLAYS_DIR');
  process.exit(2);
}
const kWidth = 1920, kHeight = 1080;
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
async function openGame(counting, args, file) {
  const page = await browser.newPage({ viewport: { width: kWidth, height: kHeight } });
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
  await page.goto(server.url);
  if (await waitForCard(page) !== 'ready') throw new Error('the game did not load');
  await page.click('#card');
  await page.waitForFunction(() => window.farvane.firstFrameAt() !== undefined, null,
                             { timeout: kStepSeconds * 1000 });
  return { page, cdp };
}

const frames = (page) => page.evaluate(() => window.farvane.frames());
async function framesPass(page, count) {
  const target = (await frames(page)) + count;
  await page.waitForFunction((t) => window.farvane.frames() >= t, target,
                             { timeout: kStepSeconds * 1000, polling: 100 });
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

// Walks the scenes, measuring each with `measure(page, cdp)`; returns the figures by scene.
async function walk(measure) {
  const out = {};
  // By keys: the main menu, level 1 with W held, its pause.
  {
    const { page, cdp } = await openGame(measure === countScene);
    // Past the splash: Space until the menu, which needs a few seconds of frames.
    for (let i = 0; i < 6; ++i) await pressKey(page, 'Space');
    await framesPass(page, 60);
    out['main menu'] = await measure(page, cdp);
    await pressKey(page, 'ArrowDown');
    await pressKey(page, 'Enter');
    await framesPass(page, 60);
    await pressKey(page, 'Enter');
    await framesPass(page, 120);
    await page.keyboard.down('Space');
    await framesPass(page, 240);
    await page.keyboard.up('Space');
    await page.keyboard.down('w');
    await framesPass(page, 60);
    out['level 1 flight'] = await measure(page, cdp);
    await page.keyboard.up('w');
    await pressKey(page, 'Escape');
    await framesPass(page, 60);
    out['pause'] = await measure(page, cdp);
    await page.close();
  }
  // Watched golden runs: level 2 with the beam, level 3 with its cannons, and level 1's
  // result screen, reached by skipping to the run's end.
  for (const [scene, file, wait] of [['level 2 beam', 'level2_fast.rpl', 600],
                                     ['level 3 cannons', 'level3_hit.rpl', 900],
                                     ['result', 'level1_fast.rpl', 0]]) {
    const replay = path.join(replaysDir, file);
    const { page, cdp } = await openGame(measure === countScene, ['--replay', '/' + file], replay);
    await framesPass(page, 60 + wait);
    if (scene === 'result') {
      await pressKey(page, 'Space');
      await framesPass(page, 120);
    }
    out[scene] = await measure(page, cdp);
    await page.close();
  }
  return out;
}

// The first visit: bytes served and when the card and the first frame came.
async function firstVisit() {
  server.served = 0;
  const page = await browser.newPage({ viewport: { width: kWidth, height: kHeight } });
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
  const f = (x) => (x >= 100 ? x.toFixed(0) : x.toFixed(1));
  console.log(`page at ${kWidth} x ${kHeight}, ${kFrames} frames a scene; per frame, mean / most`);
  console.log('| scene | draws | GL calls | uniforms | getError | KiB uploaded | main thread ms (x1, x4, x6) |');
  console.log('|---|---|---|---|---|---|---|');
  for (const scene of Object.keys(counts)) {
    const c = counts[scene];
    const cell = (k, scale = 1) => `${f(c[k][0] / scale)} / ${f(c[k][1] / scale)}`;
    console.log(`| ${scene} | ${cell('draws')} | ${cell('calls')} | ${cell('uniforms')} | ` +
                `${cell('getErrors')} | ${cell('bytes', 1024)} | ${times[scene].map((t) => t.toFixed(2)).join(', ')} |`);
  }
  console.log(`first visit: ${(visit.bytes / 1048576).toFixed(2)} MB (${visit.bytes} bytes); ` +
              `card at ${Math.round(visit.readyAt)} ms, first frame at ${Math.round(visit.firstFrame)} ms`);
} finally {
  await browser.close();
  server.close();
}
