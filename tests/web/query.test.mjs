// What the page does with query values and stored text the game cannot take: a seed beyond the
// game's range, a malformed input script, a stored settings text with a broken line. Each is
// told in the console as the desktop tells it, and the game plays on (or says why it cannot).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync, writeFileSync } from 'node:fs';
import { openPage, serveAndLaunch, tap, waitForStart, waitForTrace, webDir, where } from './page.mjs';

const site = serveAndLaunch();

async function freshPage() {
  const context = await site.browser.newContext({ viewport: { width: 800, height: 450 }, hasTouch: true, isMobile: true });
  return { context, ...(await openPage(context)) };
}

async function waitForLine(log, pattern, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const hit = log.lines.find((l) => pattern.test(l));
    if (hit) return hit;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no console line like ${pattern}; the last ones: ` + log.lines.slice(-8).join(' | '));
}

test('a seed beyond the game\'s range is refused by the page and the game starts', async () => {
  const { context, page, log } = await freshPage();
  await page.goto(site.server.url + '?seed=9999999999');
  await waitForStart(page);
  await waitForLine(log, /\?seed takes a whole number from 0 to 4294967295, got "9999999999"/);
  assert.equal(await page.locator('#loading').evaluate((e) => e.classList.contains('gone')), true);
  await context.close();
});

test('a malformed input script tells its file, line and fault', async () => {
  const name = 'malformed-' + process.pid + '.input';
  writeFileSync(webDir + name, '1.0 tap @button_start_inside\n2.0 tap\n');
  try {
    const { context, page, log } = await freshPage();
    await page.goto(site.server.url + '?input=' + name);
    const line = await waitForLine(log, /^trainspin: .*malformed/);
    assert.equal(line, `trainspin: /input/${name}:2: tap needs a position: X Y or @Name`);
    await context.close();
  } finally {
    rmSync(webDir + name, { force: true });
  }
});

test('a stored settings text with a broken line keeps its good lines and is kept aside', async () => {
  const { context, page, log, cdp } = await freshPage();
  const stored = 'vormelsi=1\nthis line is broken\n';
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  await page.evaluate((t) => localStorage.setItem('trainspin.settings', t), stored);
  await page.reload();
  await waitForStart(page);
  // Swedish was read from the good line; the flag steps on to Finnish.
  await tap(cdp, await where(page, 'LanguageButton'));
  await waitForTrace(log, (t) => t.type === 'setting' && t.key === 'vormelsi' && t.value === 2);
  await page.waitForFunction(() => (localStorage.getItem('trainspin.settings') || '').includes('vormelsi=2'), null,
    { timeout: 5000 });
  assert.equal(await page.evaluate(() => localStorage.getItem('trainspin.settings.corrupt')), stored);
  await context.close();
});
