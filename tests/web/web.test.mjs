// The browser build in headless Chromium, driven with the DevTools protocol's touch input, as
// a child on a tablet would: the start screen, the welcome, the flag and its memory, and a
// second visit without network.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { launch, openPage, serve, tap, waitForStart, waitForTrace, webDir, where } from './page.mjs';

let server, browser, context;

before(async () => {
  server = await serve();
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 800, height: 450 }, hasTouch: true, isMobile: true });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test('the page loads and shows the start screen', async () => {
  const { page, log } = await openPage(context);
  await page.goto(server.url + '?trace=1');
  await waitForStart(page);
  await waitForTrace(log, (t) => t.frame >= 1);
  assert.equal(await page.locator('#loading').evaluate((e) => e.classList.contains('gone')), true);
  const start = await where(page, 'button_start_inside');
  assert.ok(start.x > 0 && start.x < 800 && start.y > 0 && start.y < 450, JSON.stringify(start));
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('the flag cycles the language and the choice is still there after a reload', async () => {
  const { page, log, cdp } = await openPage(context);
  await page.goto(server.url + '?trace=1');
  await waitForStart(page);
  const before = log.trace.find((t) => t.type === 'setting' && t.key === 'vormelsi');
  const first = before ? before.value : 0;
  await tap(cdp, await where(page, 'LanguageButton'));
  const changed = await waitForTrace(log, (t) => t.type === 'setting' && t.key === 'vormelsi' && t.value !== first);
  await page.waitForFunction((v) => (localStorage.getItem('trainspin.settings') || '').includes('vormelsi=' + v),
    changed.value, { timeout: 5000 });

  // The next visit reads the stored choice: it fetches that language's voice lines.
  const voices = [];
  page.on('request', (r) => { if (r.url().includes('/assets/audio/')) voices.push(r.url()); });
  await page.reload();
  await waitForStart(page);
  assert.match(await page.evaluate(() => localStorage.getItem('trainspin.settings')), new RegExp('vormelsi=' + changed.value));
  const end = Date.now() + 5000;
  while (!voices.some((u) => /\/audio\/SWE\//.test(u)) && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
  assert.equal(changed.value, 1, 'English is followed by Swedish');
  assert.ok(voices.some((u) => /\/audio\/SWE\//.test(u)), 'the Swedish voice lines are fetched: ' + voices.slice(0, 3));
  assert.ok(!voices.some((u) => /\/audio\/(ENG|FIN|FRA|POL|DNK|NOR)\//.test(u)), 'no other language is fetched');
  await page.close();
});

test('a touch on the start button starts the welcome', async () => {
  const { page, log, cdp } = await openPage(context);
  await page.goto(server.url + '?trace=1');
  await waitForStart(page);
  await tap(cdp, await where(page, 'button_start_inside'));
  await waitForTrace(log, (t) => t.type === 'routine' && t.name === 'welcomeConductor');
  await page.close();
});

test('with the network cut, a reload plays from the cache', async () => {
  const { page, log, cdp } = await openPage(context);
  await page.goto(server.url + '?trace=1');
  await waitForStart(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  await server.stop(); // nothing answers on that port any more
  log.trace.length = 0;
  await page.reload();
  await waitForStart(page);
  await tap(cdp, await where(page, 'button_start_inside'));
  await waitForTrace(log, (t) => t.type === 'routine' && t.name === 'welcomeConductor');
  await page.close();
});

test('budgets (printed, not checked)', async () => {
  const kb = (n) => (n / 1024).toFixed(0) + ' KB';
  const code = statSync(webDir + 'trainspin.wasm').size + statSync(webDir + 'trainspin.js').size;
  const fresh = await browser.newContext({ viewport: { width: 800, height: 450 }, hasTouch: true, isMobile: true });
  const again = await serve();
  const page = await fresh.newPage();
  await page.goto(again.url);
  const startMs = await waitForStart(page);
  const fetched = await page.evaluate((t) => performance.getEntriesByType('resource')
    .filter((e) => e.responseEnd <= t)
    .reduce((sum, e) => sum + (e.encodedBodySize || e.transferSize || 0), 0), startMs);
  const doc = await page.evaluate(() => performance.getEntriesByType('navigation')[0].encodedBodySize || 0);
  console.log(`web budget: trainspin.wasm + trainspin.js = ${kb(code)} (budget 1024 KB)`);
  console.log(`web budget: fetched before the start screen = ${kb(fetched + doc)} (budget 3072 KB)`);
  console.log(`web budget: start screen ${startMs.toFixed(0)} ms after the page load began (budget 1000 ms)`);
  await fresh.close();
  await again.stop();
});
