// The browser build's figures, each the fastest of RUNS (default 5):
//  - a headless frame in WebAssembly under node against the native build in the same run: the
//    bot plays all twelve levels (`overhead prove`), and the wall time less that of a run that
//    only starts up (`--frames 1`), over the frames played;
//  - page start (navigation) to the first drawn frame in headless Chromium at 540x960, each run
//    in a fresh browser profile (nothing cached, nothing saved);
//  - frames a second in play there: the bot's Level 1, counted over 5 s from the moment its
//    character first walks (the joystick held), and checked to have walked throughout;
//  - the bytes a player downloads, gzipped.
// The machine is shared: the load average and the busiest other programs are printed with the
// figures, since they are what the browser's software renderer competes with.
// Usage: node bench/web/bench.mjs NATIVE_OVERHEAD WASM_OVERHEAD_JS SITE_DIR
import { execFileSync, spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { availableParallelism, loadavg } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, openGame, serve, traceLines, waitForLine } from '../../tests/web/browser.mjs';

const [native, wasm, site] = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? 5);
const content = resolve(new URL('../../content', import.meta.url).pathname);

function run(command, args) {
  const start = process.hrtime.bigint();
  const result = spawnSync(command, args, { stdio: ['ignore', 'pipe', 'pipe'], encoding: 'utf8' });
  // prove exits 6 when a level is lost; the frames it played still count.
  if (result.status !== 0 && result.status !== 6) throw new Error(`${command} failed: ${result.stderr}`);
  return { seconds: Number(process.hrtime.bigint() - start) / 1e9, output: result.stdout };
}

function frameCost(command, prefix) {
  const data = ['--content', content];
  let played = Infinity;
  let startOnly = Infinity;
  let output = '';
  for (let i = 0; i < runs; ++i) {
    const proved = run(command, [...prefix, 'prove', ...data]);
    if (proved.seconds < played) [played, output] = [proved.seconds, proved.output];
    startOnly = Math.min(startOnly, run(command, [...prefix, '--headless', '--frames', '1', ...data,
      '--data-dir', '/tmp/overhead-bench-' + process.pid]).seconds);
  }
  // A level's row: its number, result and time, its counts, and the frames it took last.
  const rows = [...output.matchAll(/^\s*\d+\s+(won|lost)\s+[\d.]+ s(?:\s+\d+)*\s+(\d+)$/gm)];
  const frames = rows.reduce((sum, row) => sum + Number(row[2]), 0);
  const won = rows.filter((row) => row[1] === 'won').length;
  return { ms: ((played - startOnly) / frames) * 1000, frames, won };
}

const nativeFrame = frameCost(native, []);
const wasmFrame = frameCost(process.execPath, ['--no-experimental-fetch', wasm]);
console.log(`headless frame (the bot plays the twelve levels): native ${nativeFrame.ms.toFixed(3)} ms ` +
  `(${nativeFrame.frames} frames, ${nativeFrame.won} won), wasm ${wasmFrame.ms.toFixed(3)} ms ` +
  `(${wasmFrame.frames} frames, ${wasmFrame.won} won), wasm/native ${(wasmFrame.ms / nativeFrame.ms).toFixed(2)} (goal <= 2)`);

let raw = 0;
let zipped = 0;
for (const name of readdirSync(site)) {
  const bytes = readFileSync(join(site, name));
  raw += bytes.length;
  zipped += gzipSync(bytes, { level: 9 }).length;
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`download: ${mb(raw)} raw, ${mb(zipped)} gzipped (goal <= 4 MB)`);

// What else the machine is doing: the load average and the busiest programs but this one's.
function machineLoad() {
  const busiest = execFileSync('ps', ['-eo', 'pcpu=,comm=', '--sort=-pcpu'], { encoding: 'utf8' })
    .split('\n').map((line) => line.trim()).filter((line) => line && !/chrom|node/.test(line)).slice(0, 4)
    .map((line) => line.replace(/\s+/, '% '));
  return `load average ${loadavg().map((n) => n.toFixed(1)).join(' ')} on ${availableParallelism()} cores; ` +
    `busiest others: ${busiest.join(', ')}`;
}

const walking = (line) => line.kind === 'joystick' && (line.h !== 0 || line.v !== 0);
const server = await serve();
const browser = await launch();
let firstFrame = Infinity;
let fps = 0;
const loads = [machineLoad()];
try {
  for (let i = 0; i < runs; ++i) {
    const { context, page } = await openGame(browser, server.url, { width: 540, height: 960, query: '?autoplay&trace' });
    firstFrame = Math.min(firstFrame, await page.evaluate(() => window.overhead.firstFrame));
    // From the bot's first step on Level 1.
    await waitForLine(page, walking, 60000);
    const frame = (await traceLines(page)).at(-1).frame;
    const counted = await page.evaluate(() => new Promise((done) => {
      let count = 0;
      const start = performance.now();
      const tick = () => {
        ++count;
        if (performance.now() - start < 5000) requestAnimationFrame(tick);
        else done(count / ((performance.now() - start) / 1000));
      };
      requestAnimationFrame(tick);
    }));
    const lines = (await traceLines(page)).filter((line) => line.frame > frame);
    const levelEnded = lines.some((line) => line.kind === 'panel' && line.panel !== 'InGame');
    if (!lines.some(walking) || levelEnded) throw new Error('the counted frames were not all in play');
    fps = Math.max(fps, counted);
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
loads.push(machineLoad());
console.log(`page start to first drawn frame at 540x960: ${(firstFrame / 1000).toFixed(2)} s (goal <= 1.5 s)`);
console.log(`frames a second in play at 540x960: ${fps.toFixed(1)} (goal 60)`);
console.log(`while the browser ran: before, ${loads[0]}; after, ${loads[1]}`);
