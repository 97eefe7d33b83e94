// Helpers for driving the browser build: a local web server for build-web/web/ and Debian's
// Chromium through playwright-core (which downloads nothing: it is pointed at /usr/bin/chromium).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const webDir = process.env.TRAINSPIN_WEB_DIR || new URL('../../build-web/web/', import.meta.url).pathname;

const serverScript = new URL('../../scripts/web_server.py', import.meta.url).pathname;

// The project's server (precompressed files sent as such) on a free port of 127.0.0.1;
// resolves to { url, stop }.
export function serve(dir = webDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', serverScript, '--port', '0', '--bind', '127.0.0.1', '--dir', dir],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    const timer = setTimeout(() => { server.kill(); reject(new Error('the web server did not start')); }, 10000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        const stop = () => new Promise((done) => {
          if (server.exitCode !== null || server.signalCode !== null) return done();
          server.once('exit', () => done());
          server.kill();
        });
        resolve({ url: `http://127.0.0.1:${m[1]}/`, stop });
      }
    });
    server.on('error', reject);
  });
}

export async function launch() {
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  if (!existsSync(executablePath)) throw new Error(`${executablePath} not found (Debian package chromium)`);
  const args = [
    // WebGL on the CPU: a headless machine has no GPU.
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required',
    // The machine's network may be closed: nothing in the background that would reach out.
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  ];
  // Chromium's sandbox refuses to run as root; only then go without it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath, args, headless: true });
}

// The project's server and a browser for one test file: started before its tests, stopped after
// them; `site.server` and `site.browser` once they run, and `site.context`, a context of the
// browser with the given options, when there are options.
export function serveAndLaunch(contextOptions) {
  const site = {};
  before(async () => {
    site.server = await serve();
    site.browser = await launch();
    if (contextOptions) site.context = await site.browser.newContext(contextOptions);
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.stop();
  });
  return site;
}

// A page with touch, collecting the console; `trace` holds the game's trace lines (JSON).
export async function openPage(context) {
  const page = await context.newPage();
  const log = { lines: [], trace: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    log.lines.push(text);
    if (text.startsWith('{')) {
      try { log.trace.push(JSON.parse(text)); } catch { /* not a trace line */ }
    }
  });
  page.on('pageerror', (e) => log.errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  return { page, log, cdp };
}

export async function waitForStart(page, timeout = 20000) {
  await page.waitForFunction(() => window.trainspinStartMs !== undefined, null, { timeout });
  return page.evaluate(() => window.trainspinStartMs);
}

// Where the game shows an object, in CSS pixels.
export async function where(page, name) {
  const at = await page.evaluate((n) => Module.ccall('trainspin_where', 'string', ['string'], [n]), name);
  if (!at) throw new Error(`the game shows no "${name}"`);
  const [x, y] = at.split(',').map(Number);
  return { x, y };
}

// A one-finger tap through the DevTools protocol: real touchstart and touchend events.
export async function tap(cdp, { x, y }, holdMs = 80) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await new Promise((r) => setTimeout(r, holdMs));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function waitForTrace(log, match, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const hit = log.trace.find(match);
    if (hit) return hit;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('no such trace line; the last ones: ' + log.lines.slice(-8).join(' | '));
}
