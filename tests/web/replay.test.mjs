// An input script played in the page (?input=, ?seed=) gives the same trace as the desktop
// game's headless run of it: the start, the welcome, a swipe, the spin and where the wheel
// rests. The desktop game comes from build/ (TRAINSPIN_DESKTOP=... for another).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, openPage, serve, waitForTrace } from './page.mjs';

const root = new URL('../../', import.meta.url).pathname;
const desktop = process.env.TRAINSPIN_DESKTOP || join(root, 'build/trainspin');
const script = 'scene/demo.input'; // in the page's assets, and in content/ for the desktop
// The demo's swipes are measured for a 1920×1080 screen: a page of 960×540 at 2×.
const width = 960, height = 540, ratio = 2;
// Through the first spin's rest (frame 1238 of the demo), and a little past it.
const LAST_FRAME = 1260;

test('an input script replays in the page as it does headless', { timeout: 120000 }, async (t) => {
  if (!existsSync(desktop)) {
    console.log(`# skipped: no desktop game at ${desktop} (build it first: scripts/build.sh build)`);
    t.skip('no desktop game');
    return;
  }
  const dir = mkdtempSync(join(tmpdir(), 'trainspin-replay-'));
  const traceFile = join(dir, 'headless.jsonl');
  const run = spawnSync(desktop, ['--headless', '--input', join(root, 'content', script), '--seed', '7',
    '--screen', `${width * ratio}x${height * ratio}`, '--device-language', 'en_us', '--settings', join(dir, 'settings.ini'),
    '--until', String((LAST_FRAME + 1) / 60), '--trace', traceFile], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const headless = readFileSync(traceFile, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  rmSync(dir, { recursive: true, force: true });

  const server = await serve();
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio, locale: 'en-US' });
    const { page, log } = await openPage(context);
    await page.goto(`${server.url}?input=assets/${script}&seed=7&trace=1`);
    await waitForTrace(log, (l) => l.frame > LAST_FRAME, 90000);
    const inPage = log.trace.filter((l) => l.frame <= LAST_FRAME);
    const expected = headless.filter((l) => l.frame <= LAST_FRAME);
    assert.ok(expected.some((l) => l.type === 'rest'), 'the script spins the wheel to rest');
    // Line by line, so that a difference shows where it begins. A clip's length differs a
    // little: the page's sounds are Ogg Vorbis at their own rates, the desktop's WAV.
    const clipless = (l) => (l && l.type === 'audio' ? { ...l, seconds: undefined } : l);
    for (let i = 0; i < expected.length; ++i) {
      const where = `trace line ${i + 1} (frame ${expected[i].frame})`;
      assert.deepEqual(clipless(inPage[i]), clipless(expected[i]), where);
      if (expected[i].type === 'audio' && typeof expected[i].seconds === 'number')
        assert.ok(Math.abs(inPage[i].seconds - expected[i].seconds) < 0.02, `${where}: ${inPage[i].seconds} s, ${expected[i].seconds} s`);
    }
    assert.equal(inPage.length, expected.length);
  } finally {
    await browser.close();
    await server.stop();
  }
});
