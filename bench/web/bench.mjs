// The browser build's figures, each the fastest of RUNS (default 5):
//  - a headless frame of Level 1 autoplay (won at about frame 580) in WebAssembly under node
//    against the native build in the same run: (fastest run of N frames - fastest run of 1 frame)
//    / (N - 1), so process start and content loading cancel out;
//  - page start (navigation) to the first drawn frame in headless Chromium at 540x960;
//  - frames a second in play there (autoplay, measured over 5 s of play);
//  - the bytes a player downloads, gzipped.
// Usage: node bench/web/bench.mjs NATIVE_OVERHEAD WASM_OVERHEAD_JS SITE_DIR
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, openGame, serve } from '../../tests/web/browser.mjs';

const [native, wasm, site] = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? 5);
const content = resolve(new URL('../../content', import.meta.url).pathname);
const frames = 600;

function seconds(command, args) {
  const start = process.hrtime.bigint();
  const result = spawnSync(command, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  if (result.status !== 0) throw new Error(`${command} failed: ${result.stderr}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

function frameMs(command, prefix) {
  const run = (count) => seconds(command, [...prefix, '--headless', '--autoplay', '--frames', String(count),
    '--content', content, '--data-dir', '/tmp/overhead-bench-' + process.pid]);
  let many = Infinity;
  let one = Infinity;
  for (let i = 0; i < runs; ++i) {
    many = Math.min(many, run(frames));
    one = Math.min(one, run(1));
  }
  return ((many - one) / (frames - 1)) * 1000;
}

const nativeMs = frameMs(native, []);
const wasmMs = frameMs(process.execPath, ['--no-experimental-fetch', wasm]);
console.log(`headless frame (Level 1 autoplay, ${frames} frames): native ${nativeMs.toFixed(3)} ms, ` +
  `wasm ${wasmMs.toFixed(3)} ms, wasm/native ${(wasmMs / nativeMs).toFixed(2)} (goal <= 2)`);

let raw = 0;
let zipped = 0;
for (const name of readdirSync(site)) {
  const bytes = readFileSync(join(site, name));
  raw += bytes.length;
  zipped += gzipSync(bytes, { level: 9 }).length;
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`download: ${mb(raw)} raw, ${mb(zipped)} gzipped (goal <= 4 MB)`);

const server = await serve();
const browser = await launch();
let firstFrame = Infinity;
let fps = 0;
try {
  for (let i = 0; i < runs; ++i) {
    const { context, page } = await openGame(browser, server.url, { width: 540, height: 960, query: '?autoplay' });
    firstFrame = Math.min(firstFrame, await page.evaluate(() => window.overhead.firstFrame));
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
    fps = Math.max(fps, counted);
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
console.log(`page start to first drawn frame at 540x960: ${(firstFrame / 1000).toFixed(2)} s (goal <= 1.5 s)`);
console.log(`frames a second in play at 540x960: ${fps.toFixed(1)} (goal 60)`);
