// A new build reaches a page that has played the old one: the old build is served and cached,
// its files grown old enough for the browser's HTTP cache to trust them; a new build takes its
// place on the server; within two reloads the page runs the new one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, unlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, serve, waitForStart, webDir } from './page.mjs';

function ageAll(dir, seconds) {
  const when = Date.now() / 1000 - seconds;
  for (const entry of readdirSync(dir, { recursive: true })) {
    const path = join(dir, entry);
    if (statSync(path).isFile()) utimesSync(path, when, when);
  }
}

// Writes a file of the "new build" and drops its precompressed copies, which are the old ones.
function deploy(dir, name, text) {
  writeFileSync(join(dir, name), text);
  for (const suffix of ['.br', '.gz']) {
    try { unlinkSync(join(dir, name + suffix)); } catch { /* none */ }
  }
}

test('a new build replaces the old one within two reloads', { timeout: 90000 }, async () => {
  const site = mkdtempSync(join(tmpdir(), 'trainspin-update-'));
  cpSync(webDir, site, { recursive: true });
  ageAll(site, 30 * 24 * 3600);
  const server = await serve(site);
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 800, height: 450 } });
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForStart(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });

    const sw = readFileSync(join(site, 'sw.js'), 'utf8');
    const old = /const CACHE = '(trainspin-[^']+)'/.exec(sw)[1];
    const next = old + '-next';
    deploy(site, 'loader.js', readFileSync(join(site, 'loader.js'), 'utf8') + "\nwindow.trainspinBuild = 'next';\n");
    deploy(site, 'sw.js', sw.replace(old, next));

    const runsNext = () => page.evaluate(() => window.trainspinBuild === 'next');
    await page.reload();
    await waitForStart(page);
    let reloads = 1;
    if (!(await runsNext())) {
      // The new service worker installs and takes over; then one more reload.
      const end = Date.now() + 30000;
      while (!(await page.evaluate(async (name) => {
        const r = await navigator.serviceWorker.getRegistration();
        return !!(r && r.active && r.active.state === 'activated' && !r.installing && !r.waiting &&
          (await caches.keys()).includes(name));
      }, next))) {
        assert.ok(Date.now() < end, 'the new service worker took over');
        await new Promise((r) => setTimeout(r, 200));
      }
      await page.reload();
      await waitForStart(page);
      reloads = 2;
    }
    assert.equal(await runsNext(), true, 'the page runs the new build after two reloads');
    assert.deepEqual(await page.evaluate(() => caches.keys()), [next], 'the old cache is gone');
    console.log(`# the new build ran after ${reloads} reload(s)`);
  } finally {
    await browser.close();
    await server.stop();
    rmSync(site, { recursive: true, force: true });
  }
});
