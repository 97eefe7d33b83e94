// What a child does on a phone or tablet, in each of the three browser engines (engines.mjs):
// the start screen, the flag and its memory, a touch (Chromium) or click on the start button,
// a swipe that spins the wheel until it rests, and, with the server gone, reloads that play
// from the cache, in the language kept and in one never played before. The start screens go
// to TRAINSPIN_SHOTS (default: build-web/shots/) for a look.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { engineNames, missing, openEngine } from './engines.mjs';
import { serve } from './page.mjs';

const shots = process.env.TRAINSPIN_SHOTS || new URL('../../build-web/shots/', import.meta.url).pathname;
const width = 800, height = 450;
const LANGUAGE_KEY = 'vormelsi';

const started = () => window.trainspinStartMs !== undefined;
const storedLanguage = (key) => {
  const m = new RegExp('^' + key + '=(\\d+)', 'm').exec(localStorage.getItem('trainspin.settings') || '');
  return m ? Number(m[1]) : null;
};
const isVoice = (t) => t.type === 'voice' && /^audio\/[A-Z]{3}\//.test(t.asset);
const folderOf = (t) => t.asset.split('/')[1];

for (const name of engineNames) {
  test(`${name}: start, flag, welcome, a spin, and offline reloads`, { timeout: 150000 }, async (t) => {
    const why = missing(name);
    if (why) {
      console.log(`# ${name} skipped: ${why}`);
      t.skip(why);
      return;
    }
    const server = await serve();
    const page = await openEngine(name, { width, height });
    try {
      await t.test('the start screen shows', async () => {
        await page.goto(server.url + '?trace=1');
        await page.waitFor(started, null, 30000, 'the start screen');
        const times = await page.evaluate(() => ({ start: window.trainspinStartMs, ...window.trainspinTimes }));
        console.log(`# ${name}: start screen ${times.start.toFixed(0)} ms after the page load began ` +
          `(wasm compiled at ${(times.compiled ?? NaN).toFixed(0)} ms; not throttled)`);
        assert.equal(await page.evaluate(() => document.getElementById('loading').classList.contains('gone')), true);
        const start = await page.where('button_start_inside');
        assert.ok(start.x > 0 && start.x < width && start.y > 0 && start.y < height, JSON.stringify(start));
        await new Promise((r) => setTimeout(r, 600)); // the loading picture fades out
        mkdirSync(shots, { recursive: true });
        await page.screenshot(`${shots}start-${name}.png`);
      });

      let chosen;
      await t.test('the flag changes the language and the page keeps it', async () => {
        const before = (await page.evaluate(storedLanguage, LANGUAGE_KEY)) ?? 0;
        await page.click(await page.where('LanguageButton'));
        const changed = await page.waitForTrace((l) => l.type === 'setting' && l.key === LANGUAGE_KEY && l.value !== before,
          10000, 'the language setting');
        chosen = changed.value;
        await page.waitFor((a) => {
          const m = new RegExp('^' + a.key + '=(\\d+)', 'm').exec(localStorage.getItem('trainspin.settings') || '');
          return m && Number(m[1]) === a.value;
        }, { key: LANGUAGE_KEY, value: chosen }, 5000, 'the stored language');
      });

      // The welcome's line comes a few seconds of game time after the press; a loaded machine's
      // software GL may draw a frame only every tenth of a second or less, when game time runs
      // slower than the clock (a frame steps at most 0.1 s): the waits for it allow for that.
      let spoken;
      await t.test('the start button starts the welcome, in the language chosen', async () => {
        await page.click(await page.where('button_start_inside'));
        await page.waitForTrace((l) => l.type === 'routine' && l.name === 'welcomeConductor', 10000, 'the welcome');
        spoken = folderOf(await page.waitForTrace((l) => isVoice(l) && l.found, 30000, 'the welcome line'));
        assert.notEqual(spoken, 'ENG', 'the flag moved on from English');
      });

      await t.test('a swipe spins the wheel and it comes to rest', async () => {
        // The wheel takes a swipe once the welcome has let it go.
        await page.waitForTrace((l) => l.type === 'flag' && l.name === 'spinning' && l.value === false, 30000, 'the wheel free');
        const wheel = await page.where('spinCylinder');
        // Upwards across its right half, which turns it counter-clockwise.
        const x = wheel.x + width * 0.0625;
        await page.swipe({ x, y: wheel.y + height * 0.074 }, { x, y: wheel.y - height * 0.074 });
        const spin = await page.waitForTrace((l) => l.type === 'spin', 5000, 'a spin');
        assert.ok(spin.power > 0, JSON.stringify(spin));
        await page.waitForTrace((l) => l.type === 'rest' && l.t > spin.t, 15000, 'the wheel at rest');
      });

      const offline = await page.evaluate(() => 'serviceWorker' in navigator && window.isSecureContext);
      if (!offline) {
        console.log(`# ${name}: no service worker on ${server.url}; the offline reloads skipped`);
        t.skip('no service worker here');
        return;
      }
      await t.test('with the server gone, a reload plays the kept language from the cache', async () => {
        await page.waitFor(() => navigator.serviceWorker.controller !== null, null, 15000, 'the service worker');
        // Every language's lines, fetched in the background after the start screen.
        await page.waitFor(() => window.trainspinTimes.languages !== undefined, null, 60000, 'all languages cached');
        await server.stop();
        await page.reload();
        await page.waitFor(started, null, 30000, 'the start screen, offline');
        await page.click(await page.where('button_start_inside'));
        const line = await page.waitForTrace(isVoice, 30000, 'the welcome line, offline');
        assert.equal(folderOf(line), spoken, 'the language chosen before the reload');
        assert.equal(line.found, true, JSON.stringify(line));
      });

      await t.test('offline, a language never played before speaks too', async () => {
        await page.reload();
        await page.waitFor(started, null, 30000, 'the start screen, offline');
        await page.click(await page.where('LanguageButton'));
        await page.waitForTrace((l) => l.type === 'setting' && l.key === LANGUAGE_KEY && l.value !== chosen, 10000,
          'another language');
        await page.click(await page.where('button_start_inside'));
        const line = await page.waitForTrace(isVoice, 30000, 'the welcome line, offline');
        assert.notEqual(folderOf(line), spoken);
        assert.notEqual(folderOf(line), 'ENG');
        assert.equal(line.found, true, JSON.stringify(line));
      });
    } finally {
      await page.close();
      await server.stop();
    }
  });
}
