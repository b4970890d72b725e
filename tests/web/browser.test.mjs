// The browser build end to end, in headless Chromium: `node --test tests/web/` after
// `scripts/web build` (scripts/web test runs both). Each test plays in a fresh browser profile.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

import { fingerDrag, launch, openGame, serve, traceLines, waitForLine, waitForStart } from './browser.mjs';

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const started = (line) => line.kind === 'analytics' && line.call === 'level_started';

test('the page fills the phone screen, in portrait and landscape, and draws the main panel', async () => {
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const { context, page, problems } = await openGame(browser, server.url, { width, height });
    // The canvas follows the viewport, at the device pixel ratio (1 here).
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cover: document.getElementById('cover').className };
    });
    assert.deepEqual(canvas, { width, height, cover: 'hidden' });
    await waitForLine(page, (line) => line.kind === 'panel' && line.panel === 'Main');
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('a tap starts Level 1, once however many fingers follow', async () => {
  const { context, page } = await openGame(browser, server.url);
  await waitForLine(page, (line) => line.kind === 'scene_load' && line.scene === 'Level1');
  await page.touchscreen.tap(195, 300);
  await waitForLine(page, (line) => line.kind === 'panel' && line.panel === 'InGame');
  await page.touchscreen.tap(100, 300);
  await page.touchscreen.tap(300, 500);
  await page.waitForTimeout(500);
  const lines = await traceLines(page);
  assert.deepEqual(lines.filter(started).map((line) => line.level), ['Level0']);
  await context.close();
});

test('a finger dragged up and to the right walks the character into the first crate', async () => {
  const { context, page } = await openGame(browser, server.url);
  await waitForLine(page, (line) => line.kind === 'scene_load' && line.scene === 'Level1');
  await page.touchscreen.tap(195, 300);
  await waitForLine(page, started);
  // The joystick takes a finger low on the screen; the bot walks this way (0.39, 0.92) to Crate2.
  await fingerDrag(page, { x: 195, y: 700 }, { x: 195 + 39, y: 700 - 92 }, 2500);
  const lines = await traceLines(page);
  const steer = lines.filter((line) => line.kind === 'joystick' && (line.h !== 0 || line.v !== 0));
  assert.ok(steer.length > 0, 'the drag reached the joystick');
  const last = steer.at(-1);
  assert.ok(last.h > 0.2 && last.v > 0.8, `joystick (${last.h}, ${last.v}) points up and right`);
  assert.ok(lines.some((line) => line.kind === 'pickup' && line.object === 'Throwables/Crate2'),
    'the character walked into Crate2 and lifted it');
  await context.close();
});

// The share of dark pixels in the canvas's lower four fifths (the ground, the road and the
// characters; the UI's bar is above), read just after the game has drawn a frame.
function darkShareOfTheWorld(page) {
  return page.evaluate(() => new Promise((done) => {
    // Registered after the game's next frame, so it runs after it, while the picture is whole.
    requestAnimationFrame(() => {
      const canvas = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const top = Math.round(canvas.height / 5);
      const { data } = context.getImageData(0, top, canvas.width, canvas.height - top);
      let dark = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] < 90) ++dark;
      done(dark / (data.length / 4));
    });
  }));
}

test('the world shows under the UI: the scene, drawn apart, reaches the canvas', async () => {
  const { context, page } = await openGame(browser, server.url, { query: '?trace&autoplay' });
  await waitForLine(page, (line) => line.kind === 'joystick' && (line.h !== 0 || line.v !== 0));
  const dark = await darkShareOfTheWorld(page);
  assert.ok(dark < 0.2, `${(dark * 100).toFixed(0)} % of the world is dark`);
  await context.close();
});

test('the bot wins Level 1, and the next level survives a reload of the page', async () => {
  // A counted run steps the game by 1/60 s a frame whatever the browser's frame rate, so the
  // bot plays the same game on every run.
  const { context, page, problems } = await openGame(browser, server.url, { query: '?trace&autoplay&frames=100000' });
  const end = await waitForLine(page, (line) => line.kind === 'raise' && ['GameWon', 'GameLost'].includes(line.event), 120000);
  assert.equal(end.event, 'GameWon');
  await waitForLine(page, (line) => line.kind === 'panel' && line.panel === 'Success');
  // The success panel's continue button, as a player taps it (it fades in first).
  await page.waitForTimeout(1500);
  await page.touchscreen.tap(195, 590);
  await waitForLine(page, (line) => line.kind === 'pref' && line.key === 'virtualLevel' && line.value === 1);
  assert.equal(await page.evaluate(() => window.overhead.saved()), true);

  await page.goto(server.url + '?trace');
  await waitForStart(page);
  await waitForLine(page, (line) => line.kind === 'scene_load' && line.scene === 'Level2');
  assert.deepEqual(problems, []);
  await context.close();
});

test('progress the browser refuses to store is said on screen, and play goes on', async () => {
  const { context, page } = await openGame(browser, server.url);
  await waitForLine(page, (line) => line.kind === 'scene_load' && line.scene === 'Level1');
  // Storage full: every copy to IndexedDB fails from here on.
  await page.evaluate(() => {
    FS.syncfs = (populate, done) => setTimeout(() => done(new Error('QuotaExceededError')), 0);
  });
  await page.touchscreen.tap(195, 300);
  const warning = await waitForLine(page, (line) => line.kind === 'warning');
  assert.match(warning.message, /^Progress could not be saved to '\/data\/prefs\.sqlite3' \(the browser did not store it\)/);
  // The notice at the top of the screen, broken into lines.
  await waitForLine(page, (line) => line.kind === 'label' && /the\s+browser\s+did\s+not\s+store\s+it/.test(line.text ?? ''));
  assert.equal(await page.evaluate(() => window.overhead.saveProblem), 'Error: QuotaExceededError');
  await context.close();
});

test('sound starts with the first touch, and a hidden page neither plays nor sounds', async () => {
  const { context, page } = await openGame(browser, server.url, { query: '?trace&autoplay' });
  const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  // Headless Chromium lets sound start without a gesture; a phone holds it as suspended here.
  await waitForLine(page, (line) => line.kind === 'sound');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await audioState(), 'suspended');
  await page.touchscreen.tap(30, 820);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');

  const lastFrame = async () => (await traceLines(page)).at(-1).frame;
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const frozen = await lastFrame();
  await page.waitForTimeout(1000);
  assert.equal(await lastFrame(), frozen, 'no frame ran while hidden');
  assert.equal(await audioState(), 'suspended');
  await setHidden(false);
  await page.waitForFunction((at) => {
    const lines = window.overhead.trace().trim().split('\n');
    return JSON.parse(lines.at(-1)).frame > at;
  }, frozen);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  await context.close();
});

test('analytics calls reach an endpoint that allows cross-origin posts, through the queue', async () => {
  const received = [];
  const endpoint = createServer((request, response) => {
    response.setHeader('Access-Control-Allow-Origin', '*');
    response.setHeader('Access-Control-Allow-Headers', 'Content-Type');
    if (request.method === 'OPTIONS') return response.writeHead(204).end();
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      received.push(JSON.parse(body));
      response.writeHead(200).end('ok');
    });
  });
  await new Promise((done) => endpoint.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${endpoint.address().port}/collect`;
  try {
    const { context, page } = await openGame(browser, server.url, { query: '?trace&analytics=' + encodeURIComponent(url) });
    await waitForLine(page, (line) => line.kind === 'scene_load' && line.scene === 'Level1');
    await page.touchscreen.tap(195, 300);
    await waitForLine(page, started);
    for (const deadline = Date.now() + 20000; received.length === 0 && Date.now() < deadline;) await page.waitForTimeout(100);
    assert.deepEqual(received.map((call) => [call.call, call.level]), [['level_started', 'Level0']]);
    await context.close();
  } finally {
    endpoint.close();
  }
});

test('a kill vibrates the phone with the medium pattern', async () => {
  const { context, page } = await openGame(browser, server.url, { query: '?trace&autoplay&frames=100000' });
  await page.evaluate(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => window.vibrations.push(pattern) > 0;
  });
  const haptic = await waitForLine(page, (line) => line.kind === 'haptic', 60000);
  assert.equal(haptic.pattern, 'MediumImpact');
  assert.deepEqual(await page.evaluate(() => window.vibrations), [[60]]);
  await context.close();
});

test('a browser without WebGL2 is told so instead of a blank page', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  await page.goto(server.url + '?trace');
  await page.waitForFunction(() => window.overhead && window.overhead.failed);
  assert.match(await page.textContent('#status'), /needs WebGL2/);
  assert.equal(await page.isVisible('#cover'), true);
  // The game never starts: its downloads, begun beside the check, are dropped.
  assert.equal(await page.evaluate(() => typeof Module), 'undefined');
  await context.close();
});
