// The page's budget on a phone (390×844 CSS pixels at 3×, touch, CPU four times slower),
// over a fast and a slow mobile network, printed beside its targets: the bytes that come
// before the start screen, and the time to the start screen on a first and on a repeat visit
// (times depend on the machine's load: they are not checked). What is checked is that nothing
// but the page, the game and the start group of assets, as sent, comes before the start screen
// (not the font, nor voice lines). TRAINSPIN_WEB_DIR=... measures another build the same way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { serveAndLaunch, waitForStart, webDir } from './page.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const NETWORKS = [
  { name: '9 Mbps/150 ms', mbps: 9, latency: 150, firstMs: 2500 },
  { name: '1.6 Mbps/300 ms', mbps: 1.6, latency: 300, firstMs: 8000 },
];
const REPEAT_MS = 800;
const BYTES_BEFORE_START = 1.5 * 1024 * 1024;

const site = serveAndLaunch();

// A throttled page in a context of its own (an empty cache); the bytes each response brought
// over the wire, by the time it finished.
async function phonePage(context, net) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: net.latency,
    downloadThroughput: (net.mbps * 1e6) / 8, uploadThroughput: (net.mbps * 1e6) / 8,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const finished = [];
  const urls = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) =>
    finished.push({ at: Date.now(), bytes: e.encodedDataLength, url: urls.get(e.requestId) }));
  return { page, finished };
}

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
// A file's size as the server sends it (its .br where there is one).
const sent = (f) => { try { return statSync(webDir + f + '.br').size; } catch { return statSync(webDir + f).size; } };
// What the start screen needs, as sent, with room for each response's headers.
function startSet() {
  const files = ['index.html', 'loader.js', 'trainspin.js', 'trainspin.wasm', 'loading.svg', 'icons/icon-192.png',
    'assets/index.json'];
  const index = JSON.parse(readFileSync(webDir + 'assets/index.json', 'utf8'));
  if (index.pack) files.push('assets/' + index.pack);
  else for (const f of index.files) if (f.group === 'start') files.push('assets/' + f.path);
  return files.reduce((sum, f) => sum + sent(f) + 400, 0);
}

test('the game code\'s size (printed)', () => {
  const size = (f) => statSync(webDir + f).size;
  console.log(`web budget: trainspin.wasm + trainspin.js = ${kb(size('trainspin.wasm') + size('trainspin.js'))}, ` +
    `${kb(sent('trainspin.wasm') + sent('trainspin.js'))} as sent; the start set as sent ${kb(startSet())}`);
});

for (const net of NETWORKS) {
  test(`a phone on ${net.name}: the start screen, first and repeat visit`, { timeout: 120000 }, async () => {
    const context = await site.browser.newContext(PHONE);
    const { page, finished } = await phonePage(context, net);
    const began = Date.now();
    await page.goto(site.server.url, { waitUntil: 'commit' });
    const firstMs = await waitForStart(page, 60000);
    const startAt = began + firstMs + 50;
    const before = finished.filter((f) => f.at <= startAt);
    const bytes = before.reduce((sum, f) => sum + f.bytes, 0);
    console.log(`web budget (${net.name}, CPU 4x): first visit: start screen at ${firstMs.toFixed(0)} ms ` +
      `(budget ${net.firstMs} ms), ${kb(bytes)} before it (budget ${kb(BYTES_BEFORE_START)})`);

    // The service worker has the game: the next visit reads it from there.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    await page.reload({ waitUntil: 'commit' });
    const repeatMs = await waitForStart(page, 60000);
    console.log(`web budget (${net.name}, CPU 4x): repeat visit: start screen at ${repeatMs.toFixed(0)} ms ` +
      `(budget ${REPEAT_MS} ms)`);
    await context.close();
    assert.ok(bytes <= startSet(), `${kb(bytes)} before the start screen, more than the start set ` +
      `(${kb(startSet())}): ${before.map((f) => `${f.url} ${f.bytes}`).join(', ')}`);
  });
}
