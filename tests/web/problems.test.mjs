// Where the game cannot start, the page tells the player so, in the device's language and with
// a picture, instead of a loading wheel that turns for ever; the console names no desktop
// command.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serveAndLaunch } from './page.mjs';

const site = serveAndLaunch();

const noWebGL = () => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
  };
};

const cases = [
  { what: 'no WebGL', locale: 'fi-FI', init: noWebGL, kind: 'webgl', text: 'Tämä selain ei pysty piirtämään peliä.' },
  { what: 'the asset index missing', locale: 'fr-FR', block: '**/assets/index.json', kind: 'start',
    text: 'Le jeu n’a pas pu démarrer.' },
  { what: 'the game code missing', locale: 'pl-PL', block: '**/trainspin.wasm', kind: 'start',
    text: 'Nie udało się uruchomić gry.' },
  { what: 'no WebGL, a language the game does not speak', locale: 'de-DE', init: noWebGL, kind: 'webgl',
    text: 'This browser cannot draw the game.' },
];

for (const c of cases) {
  test(`${c.what}: the page says so (${c.locale})`, async () => {
    const context = await site.browser.newContext({ viewport: { width: 390, height: 844 }, locale: c.locale, serviceWorkers: 'block' });
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    if (c.init) await page.addInitScript(c.init);
    if (c.block) await page.route(c.block, (route) => route.abort());
    await page.goto(site.server.url);
    await page.waitForFunction(() => window.trainspinProblem !== undefined, null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.trainspinProblem), c.kind);
    const box = page.locator('#problem');
    assert.ok((await box.innerText()).startsWith(c.text), await box.innerText());
    assert.equal(await box.locator('img').evaluate((img) => img.complete && img.naturalWidth > 0), true, 'the picture shows');
    assert.equal(await page.evaluate(() => window.trainspinStartMs), undefined);
    assert.deepEqual(lines.filter((l) => /--headless|--input|trainspin --/.test(l)), [], 'no desktop command in the console');
    await context.close();
  });
}
