// The browser build in headless Chromium, driven with the DevTools protocol's touch input, as
// a child on a tablet would: the start screen, the welcome, the flag and its memory, a lost
// WebGL context, a browser with only WebGL 1, a hidden page, the mute key, and a second visit
// without network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, serveAndLaunch, tap, waitForStart, waitForTrace, where } from './page.mjs';

const site = serveAndLaunch({ viewport: { width: 800, height: 450 }, hasTouch: true, isMobile: true });

test('the page loads and shows the start screen', async () => {
  const { page, log } = await openPage(site.context);
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  await waitForTrace(log, (t) => t.frame >= 1);
  assert.equal(await page.locator('#loading').evaluate((e) => e.classList.contains('gone')), true);
  const start = await where(page, 'button_start_inside');
  assert.ok(start.x > 0 && start.x < 800 && start.y > 0 && start.y < 450, JSON.stringify(start));
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('the flag cycles the language and the choice is still there after a reload', async () => {
  const { page, log, cdp } = await openPage(site.context);
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  const before = log.trace.find((t) => t.type === 'setting' && t.key === 'vormelsi');
  const first = before ? before.value : 0;
  await tap(cdp, await where(page, 'LanguageButton'));
  const changed = await waitForTrace(log, (t) => t.type === 'setting' && t.key === 'vormelsi' && t.value !== first);
  await page.waitForFunction((v) => (localStorage.getItem('trainspin.settings') || '').includes('vormelsi=' + v),
    changed.value, { timeout: 5000 });

  // The next visit reads the stored choice: it fetches that language's voice lines first (the
  // others follow later, in the background).
  const voices = [];
  page.on('request', (r) => { if (r.url().includes('/assets/audio/')) voices.push(r.url()); });
  await page.reload();
  await waitForStart(page);
  assert.match(await page.evaluate(() => localStorage.getItem('trainspin.settings')), new RegExp('vormelsi=' + changed.value));
  const end = Date.now() + 5000;
  while (!voices.some((u) => /\/audio\/SWE\//.test(u)) && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
  assert.equal(changed.value, 1, 'English is followed by Swedish');
  assert.ok(voices.some((u) => /\/audio\/SWE\//.test(u)), 'the Swedish voice lines are fetched: ' + voices.slice(0, 3));
  const firstSwedish = voices.findIndex((u) => /\/audio\/SWE\//.test(u));
  assert.ok(!voices.slice(0, firstSwedish).some((u) => /\/audio\/(ENG|FIN|FRA|POL|DNK|NOR)\//.test(u)),
    'no other language comes before it: ' + voices.slice(0, firstSwedish + 1));
  await page.close();
});

test('M mutes and the page remembers it, as the desktop does', async () => {
  const { page, log } = await openPage(site.context);
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  await page.keyboard.press('m');
  await waitForTrace(log, (t) => t.type === 'setting' && t.key === 'sound.muted' && t.value === 1);
  await page.waitForFunction(() => (localStorage.getItem('trainspin.settings') || '').includes('sound.muted=1'),
    null, { timeout: 5000 });
  await page.keyboard.press('m');
  await waitForTrace(log, (t) => t.type === 'setting' && t.key === 'sound.muted' && t.value === 0);
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('a touch on the start button starts the welcome', async () => {
  const { page, log, cdp } = await openPage(site.context);
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  await tap(cdp, await where(page, 'button_start_inside'));
  await waitForTrace(log, (t) => t.type === 'routine' && t.name === 'welcomeConductor');
  await page.close();
});

// The mean colours the screen shows around some points (CSS pixels), read from a screenshot.
async function colours(page, points, half = 12) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, points, half }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return points.map(({ x, y }) => {
      const d = g.getImageData(Math.round(x) - half, Math.round(y) - half, 2 * half, 2 * half).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += d[i + k];
      return sum.map((v) => Math.round(v / (d.length / 4)));
    });
  }, { png, points, half });
}

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 24);

test('after the WebGL context is lost and given back, the game is drawn again and plays on', async () => {
  const { page, log, cdp } = await openPage(site.context);
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  // Two things that stand still on the start screen (the scenery scrolls by).
  const points = [await where(page, 'button_start_inside'), await where(page, 'LanguageButton')];
  await new Promise((r) => setTimeout(r, 500)); // the flag comes in at its finest a moment later
  const before = await colours(page, points);
  const lose = await page.evaluate(() => {
    const gl = document.querySelector('canvas').getContext('webgl2') || document.querySelector('canvas').getContext('webgl');
    window.loseContext = gl.getExtension('WEBGL_lose_context');
    if (!window.loseContext) return false;
    window.loseContext.loseContext();
    return true;
  });
  assert.ok(lose, 'WEBGL_lose_context is there');
  await page.waitForFunction(() => document.querySelector('canvas').getContext('webgl2')?.isContextLost?.() ??
    document.querySelector('canvas').getContext('webgl').isContextLost());
  await new Promise((r) => setTimeout(r, 300));
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => !(document.querySelector('canvas').getContext('webgl2')?.isContextLost?.() ??
    document.querySelector('canvas').getContext('webgl').isContextLost()));
  await new Promise((r) => setTimeout(r, 500));
  const after = await colours(page, points);
  for (let i = 0; i < points.length; ++i)
    assert.ok(near(before[i], after[i]), `at ${JSON.stringify(points[i])}: ${before[i]} before, ${after[i]} after`);
  await tap(cdp, await where(page, 'button_start_inside'));
  await waitForTrace(log, (t) => t.type === 'routine' && t.name === 'welcomeConductor');
  assert.deepEqual(log.errors, []);
  assert.deepEqual(log.lines.filter((l) => l.startsWith('WebGL:')), [], 'no GL call on what the loss took');
  await page.close();
});

test('where the browser has only WebGL 1, the game looks and plays the same', async () => {
  const shown = async (webgl1) => {
    const { page, log, cdp } = await openPage(site.context);
    if (webgl1)
      await page.addInitScript(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      });
    await page.goto(site.server.url + '?trace=1');
    await waitForStart(page);
    // A canvas answers only for the kind of context it has.
    const version = await page.evaluate(() => (document.querySelector('canvas').getContext('webgl') ? 1 : 2));
    const points = [await where(page, 'button_start_inside'), await where(page, 'LanguageButton')];
    await new Promise((r) => setTimeout(r, 500));
    const seen = await colours(page, points);
    await tap(cdp, points[0]);
    await waitForTrace(log, (t) => t.type === 'routine' && t.name === 'welcomeConductor');
    assert.deepEqual(log.errors, []);
    await page.close();
    return { version, seen };
  };
  const two = await shown(false);
  const one = await shown(true);
  assert.equal(two.version, 2);
  assert.equal(one.version, 1);
  for (let i = 0; i < two.seen.length; ++i)
    assert.ok(near(two.seen[i], one.seen[i]), `point ${i}: ${two.seen[i]} with WebGL 2, ${one.seen[i]} with WebGL 1`);
});

test('while the page is hidden no game time passes', async () => {
  const { page, log } = await openPage(site.context);
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  await waitForTrace(log, (t) => t.t > 0.5); // the butterflies change course several times a second
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await new Promise((r) => setTimeout(r, 100)); // a frame that was under way ends
  const lastBefore = Math.max(...log.trace.map((t) => t.t ?? 0));
  const count = log.trace.length;
  await new Promise((r) => setTimeout(r, 1000));
  assert.equal(log.trace.length, count, 'nothing happens while hidden: ' + JSON.stringify(log.trace.slice(count, count + 3)));
  await setHidden(false);
  const next = await waitForTrace(log, (t) => (t.t ?? 0) > lastBefore);
  assert.ok(next.t - lastBefore < 0.5, `the game goes on from where it was: ${lastBefore} s, then ${next.t} s`);
  await page.close();
});

test('with the network cut, a reload plays from the cache', async () => {
  const { page, log, cdp } = await openPage(site.context);
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  await site.server.stop(); // nothing answers on that port any more
  log.trace.length = 0;
  await page.reload();
  await waitForStart(page);
  await tap(cdp, await where(page, 'button_start_inside'));
  await waitForTrace(log, (t) => t.type === 'routine' && t.name === 'welcomeConductor');
  await page.close();
});

test('the sound plays through an AudioWorklet, or a ScriptProcessorNode where there are none', async () => {
  for (const worklets of [true, false]) {
    const { page, cdp } = await openPage(site.context);
    await page.addInitScript((worklets) => {
      if (!worklets) delete window.AudioWorkletNode;
      // The loudest sample of the blocks sent to the worklet.
      window.loudest = 0;
      const post = MessagePort.prototype.postMessage;
      MessagePort.prototype.postMessage = function (data, ...rest) {
        if (data instanceof Float32Array) for (const v of data) window.loudest = Math.max(window.loudest, Math.abs(v));
        return post.call(this, data, ...rest);
      };
    }, worklets);
    await page.goto(site.server.url);
    await waitForStart(page);
    await tap(cdp, await where(page, 'button_start_inside'));
    await page.waitForFunction(() => window.Module.trainspinAudio?.node && window.Module.trainspinAudio.played > 0,
      null, { timeout: 10000 });
    const played = await page.evaluate(() => Module.trainspinAudio.played);
    await new Promise((r) => setTimeout(r, 500));
    const audio = await page.evaluate(() => ({ kind: Module.trainspinAudio.kind, played: Module.trainspinAudio.played,
      rate: Module.trainspinAudio.ctx.sampleRate, loudest: window.loudest }));
    assert.equal(audio.kind, worklets ? 'worklet' : 'script-processor');
    assert.ok(audio.played - played > audio.rate * 0.2, `${audio.played - played} frames played in 0.5 s`);
    if (worklets) assert.ok(audio.loudest > 0.001, `the blocks carry the train's sound (loudest ${audio.loudest})`);
    await page.close();
  }
});

test('a cancelled touch is not prevented, and lets go of its finger', async () => {
  const { page, log, cdp } = await openPage(site.context);
  await page.goto(site.server.url + '?trace=1');
  await waitForStart(page);
  const at = await where(page, 'button_start_inside');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await waitForTrace(log, (t) => t.type === 'press' && t.object === 'button_start_inside');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  await new Promise((r) => setTimeout(r, 300));
  assert.deepEqual(log.lines.filter((l) => /cancel/i.test(l) && /Ignored attempt/i.test(l)), []);
  assert.equal(log.trace.some((t) => t.type === 'routine' && t.name === 'welcomeConductor'), false,
    'a cancelled touch taps nothing');
  await page.close();
});
