// Pictures of the browser build at a phone's size, portrait and landscape, a few seconds into
// the bot's play of Level 1: `node tests/web/screenshots.mjs DIR` (scripts/web shots DIR).
import { join } from 'node:path';

import { launch, openGame, serve, waitForLine } from './browser.mjs';

const dir = process.argv[2] ?? 'docs';
const server = await serve();
const browser = await launch();
try {
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const { context, page } = await openGame(browser, server.url, { width, height, query: '?trace&autoplay&frames=100000' });
    await waitForLine(page, (line) => line.kind === 'pickup', 60000);
    await page.waitForTimeout(1500);
    const file = join(dir, `browser-${width}x${height}.png`);
    await page.screenshot({ path: file });
    console.log('wrote', file);
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
