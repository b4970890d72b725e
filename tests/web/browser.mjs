// What the browser tests share: the built page served on 127.0.0.1, and headless Chromium driven
// through playwright-core (installed by scripts/web under build/web/tools), with WebGL2 on
// SwiftShader. The game's trace is read back through the page (window.overhead.trace()).
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { createRequire } from 'node:module';
import { delimiter, join, resolve } from 'node:path';

const source = resolve(new URL('../..', import.meta.url).pathname);
export const site = process.env.OVERHEAD_WEB_SITE ?? join(source, 'build/web/site');
const require = createRequire(join(process.env.OVERHEAD_WEB_TOOLS ?? join(source, 'build/web/tools'), 'x.js'));
const { chromium } = require('playwright-core');

// Chromium from the setting, else the first on PATH.
function findChromium() {
  if (process.env.OVERHEAD_CHROMIUM) return process.env.OVERHEAD_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  throw new Error('no chromium on PATH; set OVERHEAD_CHROMIUM');
}

// Serves the site on a free port; resolves to { url, stop }.
export function serve() {
  return new Promise((resolvePromise, reject) => {
    const server = spawn(process.execPath, [join(source, 'app/page/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (text) => {
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (address) resolvePromise({ url: address[0], stop: () => server.kill() });
    });
  });
}

export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-sync',
    '--disable-background-networking', '--disable-component-update', '--disable-quic'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), args });
}

// A phone-shaped page with touch, showing the game; resolves once its first frame is drawn.
export async function openGame(browser, url, { width = 390, height = 844, query = '?trace', context } = {}) {
  const ownContext = context ?? (await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true }));
  const page = await ownContext.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(url + query);
  await waitForStart(page);
  return { context: ownContext, page, problems };
}

export async function waitForStart(page) {
  await page.waitForFunction(() => window.overhead && (window.overhead.firstFrame || window.overhead.failed), null,
    { timeout: 60000 });
  const failed = await page.evaluate(() => window.overhead.failed);
  if (failed) throw new Error('the game stopped: ' + failed);
}

export async function traceLines(page) {
  const text = await page.evaluate(() => window.overhead.trace());
  return text.split('\n').filter((line) => line.length > 0).map((line) => JSON.parse(line));
}

// Waits until a trace line satisfies `match`; returns it.
export async function waitForLine(page, match, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const line = (await traceLines(page)).find(match);
    if (line) return line;
    if (Date.now() > deadline) throw new Error('no such trace line within ' + timeoutMs + ' ms: ' + match);
    await page.waitForTimeout(100);
  }
}

// A finger through Chromium's touch input, as a phone sends it (CSS pixels).
export async function fingerDrag(page, from, to, holdMs) {
  const session = await page.context().newCDPSession(page);
  const touch = (type, point) => session.send('Input.dispatchTouchEvent',
    { type, touchPoints: point ? [{ x: point.x, y: point.y, id: 1 }] : [] });
  await touch('touchStart', from);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await touch('touchMove', { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(holdMs);
  await touch('touchEnd', null);
  await session.detach();
}
