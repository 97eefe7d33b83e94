// The three browser engines behind one small interface, for the tests that every engine must
// pass: Blink (Debian's Chromium through playwright-core), Gecko (Firefox ESR through
// puppeteer-core and WebDriver BiDi) and WebKit (WebKitGTK's MiniBrowser through its
// WebKitWebDriver and selenium-webdriver). None of them downloads a browser. Firefox and the
// MiniBrowser draw WebGL only on a display: scripts/web-test.sh runs the tests under Xvfb.
//
// A page: goto(url), reload(), evaluate(fn, arg), waitFor(fn, arg, ms), trace() (the game's
// trace lines, from ?trace=1), click({x, y}) (a touch in Chromium, the mouse elsewhere),
// swipe(from, to) (a finger; in WebKitGTK, whose driver has none, a left-button drag),
// screenshot(file), close().
import { spawn } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { launch as launchChromium } from './page.mjs';

export const engineNames = ['chromium', 'firefox', 'webkit'];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const ok = await new Promise((resolve) => {
      const c = connect(port, '127.0.0.1', () => { c.end(); resolve(true); });
      c.once('error', () => resolve(false));
    });
    if (ok) return;
    if (Date.now() > end) throw new Error(`nothing answers on port ${port}`);
    await sleep(100);
  }
}

const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER || ['4.1', '4.0']
  .map((v) => `/usr/lib/x86_64-linux-gnu/webkit2gtk-${v}/MiniBrowser`).find((p) => existsSync(p));

// Why an engine cannot run here, or null.
export function missing(name) {
  if (name === 'firefox' && !existsSync(FIREFOX)) return `${FIREFOX} not found (Debian package firefox-esr)`;
  if (name === 'webkit' && (!existsSync(WEBKIT_DRIVER) || !MINIBROWSER))
    return 'WebKitWebDriver or MiniBrowser not found (Debian package webkit2gtk-driver)';
  if (name !== 'chromium' && !process.env.DISPLAY) return 'no X display for WebGL (run under xvfb-run)';
  return null;
}

const readTrace = () => (window.trainspinTrace || []);

// Polls fn(arg) in the page until it is truthy.
async function poll(evaluate, fn, arg, timeout, what) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await evaluate(fn, arg).catch(() => undefined);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what || fn.toString().slice(0, 120)}`);
    await sleep(100);
  }
}

function parsed(lines) {
  return lines.map((l) => { try { return JSON.parse(l); } catch { return null; } }).filter(Boolean);
}

// The points a swipe moves through after its first: `steps` even steps to `to`.
function along(from, to, steps) {
  return Array.from({ length: steps }, (_, i) => ({
    x: from.x + ((to.x - from.x) * (i + 1)) / steps, y: from.y + ((to.y - from.y) * (i + 1)) / steps,
  }));
}

// A page of playwright or of puppeteer (whose pages take the same calls) as an engine, with
// its engine's click and swipe.
function pageEngine(name, page, browser, input) {
  return {
    name,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    trace: async () => parsed(await page.evaluate(readTrace)),
    ...input,
    screenshot: (file) => page.screenshot({ path: file }),
    close: () => browser.close(),
  };
}

async function chromiumEngine({ width, height }) {
  const browser = await launchChromium();
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return pageEngine('chromium', page, browser, {
    async click({ x, y }) {
      await touch('touchStart', [{ x, y, id: 1 }]);
      await sleep(80);
      await touch('touchEnd', []);
    },
    async swipe(from, to, steps = 3) {
      await touch('touchStart', [{ x: from.x, y: from.y, id: 1 }]);
      for (const { x, y } of along(from, to, steps)) {
        await sleep(30);
        await touch('touchMove', [{ x, y, id: 1 }]);
      }
      await touch('touchEnd', []);
    },
  });
}

async function firefoxEngine({ width, height }) {
  const puppeteer = (await import('puppeteer-core')).default;
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: false,
    extraPrefsFirefox: {
      // The network here is this machine's alone: nothing to update, report or look up.
      'app.update.enabled': false, 'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false, 'datareporting.policy.dataSubmissionEnabled': false,
      'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
      'extensions.update.enabled': false, 'browser.region.network.url': '',
      'media.autoplay.default': 0, 'webgl.force-enabled': true,
      // Touch events as on a phone (Firefox on a desktop has them off).
      'dom.w3c_touch_events.enabled': 1,
    },
  });
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const mouse = page.mouse;
  return pageEngine('firefox', page, browser, {
    async click({ x, y }) {
      await mouse.move(x, y);
      await mouse.down();
      await sleep(80);
      await mouse.up();
    },
    async swipe(from, to, steps = 3) {
      const finger = page.touchscreen;
      await finger.touchStart(from.x, from.y);
      for (const { x, y } of along(from, to, steps)) {
        await sleep(30);
        await finger.touchMove(x, y);
      }
      await finger.touchEnd();
    },
  });
}

async function webkitEngine({ width, height }) {
  const { Builder, Capabilities } = await import('selenium-webdriver');
  const { Pointer } = await import('selenium-webdriver/lib/input.js');
  const port = await freePort();
  const service = spawn(WEBKIT_DRIVER, [`--port=${port}`, '--host=127.0.0.1'], { stdio: ['ignore', 'ignore', 'inherit'] });
  const url = `http://127.0.0.1:${port}`;
  await waitForPort(port);
  const caps = new Capabilities();
  caps.set('browserName', 'MiniBrowser');
  caps.set('webkitgtk:browserOptions', { binary: MINIBROWSER, args: ['--automation', `--geometry=${width}x${height}`] });
  const driver = await new Builder().usingServer(url).withCapabilities(caps).build();
  await driver.manage().window().setRect({ width, height }).catch(() => {});
  const run = (fn, arg) => driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     Promise.resolve((${fn.toString()})(arguments[0])).then((v) => done(v === undefined ? null : v),
       (e) => done({ __error: String(e && e.message || e) }));`, arg === undefined ? null : arg)
    .then((v) => {
      if (v && v.__error) throw new Error(v.__error);
      return v;
    });
  const actions = () => driver.actions({ async: true });
  const at = ({ x, y }) => ({ x: Math.round(x), y: Math.round(y), origin: 'viewport' });
  return {
    name: 'webkit',
    goto: (u) => driver.get(u),
    reload: () => driver.navigate().refresh(),
    evaluate: run,
    trace: async () => parsed(await run(readTrace)),
    click: (p) => actions().move(at(p)).press().pause(80).release().perform(),
    // WebKitGTK's driver makes mouse events of a touch pointer, and its pages can make no
    // TouchEvent from script: here the swipe is a drag with the left mouse button, which the
    // page takes as a finger (as a laptop's player would swipe).
    swipe(from, to, steps = 3) {
      const mouse = new Pointer('mouse', Pointer.Type.MOUSE);
      const moves = [mouse.move(at(from)), mouse.press()];
      for (const p of along(from, to, steps)) moves.push(mouse.move({ ...at(p), duration: 30 }));
      moves.push(mouse.release());
      return actions().insert(mouse, ...moves).perform();
    },
    async screenshot(file) { writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64')); },
    async close() {
      await driver.quit().catch(() => {});
      service.kill();
    },
  };
}

// Opens one engine's browser with a page of the given size (CSS pixels).
export async function openEngine(name, size = { width: 800, height: 450 }) {
  const open = { chromium: chromiumEngine, firefox: firefoxEngine, webkit: webkitEngine }[name];
  const engine = await open(size);
  engine.waitFor = (fn, arg, timeout = 20000, what) => poll(engine.evaluate, fn, arg, timeout, what);
  // Waits for a trace line that matches; returns it.
  engine.waitForTrace = async (match, timeout = 10000, what) => {
    const end = Date.now() + timeout;
    for (;;) {
      const hit = (await engine.trace().catch(() => [])).find(match);
      if (hit) return hit;
      if (Date.now() > end) throw new Error(`${name}: no trace line for ${what || match.toString()}`);
      await sleep(100);
    }
  };
  // Where the game shows an object, in CSS pixels.
  engine.where = async (object) => {
    const at = await engine.evaluate((n) => Module.ccall('trainspin_where', 'string', ['string'], [n]), object);
    if (!at) throw new Error(`${name}: the game shows no "${object}"`);
    const [x, y] = at.split(',').map(Number);
    return { x, y };
  };
  return engine;
}
