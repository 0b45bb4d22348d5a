// What the browser tests share: the programs and folders they use (settings by environment),
// Debian's chromium driven by playwright-core, the world-rank server hosting the page, the
// console of a page, the landscape phone they emulate, where the page says things are and
// touches that drag, and a small PNG reader to tell a drawn screen from a blank one.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, delimiter } from 'node:path';
import { inflateSync } from 'node:zlib';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const repo = resolve(import.meta.dirname, '..', '..');
export const webDir = process.env.RUMMY_WEB_DIR || join(repo, 'build', 'web');
export const rankServer = process.env.RUMMY_RANK_SERVER || join(repo, 'build', 'release', 'server', 'rummy-rank-server');
export const nativeGame = process.env.RUMMY_GAME || join(repo, 'build', 'release', 'app', 'rummy');

// The browser: RUMMY_CHROMIUM, else `chromium` on the PATH.
function findChromium() {
  if (process.env.RUMMY_CHROMIUM) return process.env.RUMMY_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch { /* next */ }
  }
  throw new Error('chromium not found: install it (scripts/setup.sh web) or set RUMMY_CHROMIUM');
}

// A headless browser, offline apart from the loopback; playwright gives it a fresh profile.
// Without a graphics card WebGL runs on Chromium's software rasterizer, which newer versions
// give a page only when asked for by name.
const browserOptions = () => ({
  executablePath: findChromium(),
  headless: true,
  args: ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
export function launchBrowser() {
  return chromium.launch(browserOptions());
}
// The same browser with a profile of its own in `dir`, kept as a person's normal profile is
// (playwright's other contexts are private, like an incognito window).
export function launchProfile(dir, contextOptions = {}) {
  return chromium.launchPersistentContext(dir, { ...browserOptions(), ...contextOptions });
}

// A landscape phone: 915x412 CSS pixels at device scale 2.625, with touch.
export const phone = { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2.625 };

// Where things are on the page's screen, as the program tells it (app/autoplay/ScreenGuide.h),
// in the page's CSS pixels: the scene, the dialog in the way and the button that leads on, the
// offered controls ({rect, tap}), and on the table whether the local player may act, the hand's
// cards ({rect, tap}) and how far a held card rides above the finger, in card heights.
export function screenGuide(page) {
  return page.evaluate(() => {
    const guide = JSON.parse(Module.UTF8ToString(Module._rummy_screen_guide()));
    const box = Module.canvas.getBoundingClientRect();
    const sx = box.width / guide.size[0], sy = box.height / guide.size[1];
    const point = (p) => p && [box.left + p[0] * sx, box.top + p[1] * sy];
    const rect = ([x, y, width, height]) => ({ x: box.left + x * sx, y: box.top + y * sy, width: width * sx, height: height * sy });
    const place = (thing) => Object.assign(thing, { rect: rect(thing.rect), tap: point(thing.tap) });
    Object.values(guide.controls).forEach(place);
    (guide.table?.hand || []).forEach(place);
    return guide;
  });
}

// A finger's drag through Chromium's own touch events (playwright's touchscreen only taps),
// from `from` to `to` in CSS pixels, in small moves a frame or so apart.
export async function touchDrag(cdp, [x0, y0], [x1, y1], moves = 8) {
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: x0, y: y0 }]);
  for (let i = 1; i <= moves; ++i) {
    await new Promise((done) => setTimeout(done, 20));
    await touch('touchMove', [{ x: x0 + (x1 - x0) * i / moves, y: y0 + (y1 - y0) * i / moves }]);
  }
  await touch('touchEnd', []);
}

// rummy-rank-server --web on a free loopback port, with a ranking file of its own.
export async function startServer() {
  const dir = mkdtempSync(join(tmpdir(), 'rummy-web-rank-'));
  const child = spawn(rankServer, ['--web', webDir, '--port', '0', '--listen', '127.0.0.1', '--db', join(dir, 'rank.sqlite3')],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  const port = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error('rummy-rank-server did not start: ' + log)), 15000);
    const read = (chunk) => {
      log += chunk;
      const found = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(log);
      if (found) {
        clearTimeout(timer);
        done(Number(found[1]));
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code) => fail(new Error(`rummy-rank-server ended (${code}): ${log}`)));
  });
  return {
    url: `http://127.0.0.1:${port}`,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((done) => child.once('exit', done));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// The server and the browser of a test file, started before its tests and stopped after them:
// `server` and `browser` of the answer, once the tests run.
export function serverAndBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await startServer();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

// The console's errors but the browser's line for a world-rank report answered 401: the service
// answers so until the installation has registered its key, which the game then does.
export function gameErrors(log) {
  return log.errors.filter((line) => !/^Failed to load resource: .* 401 .*\/rummy\/score\?/.test(line));
}

// Collects a page's console lines and errors; waits for a line that matches. The first error
// that means the game died (one the page throws, or the page's own "cannot start" or "has
// stopped" line) ends every wait at once, rather than at its timeout.
export function watchConsole(page) {
  const lines = [], errors = [], waiters = [];
  let die;
  const died = new Promise((_, fail) => { die = fail; });
  died.catch(() => { /* reported by whoever waits */ });
  const fatal = (text) => {
    const error = new Error(`the page died: ${text}\nlast lines:\n${lines.slice(-15).join('\n')}`);
    die(error);
    for (const waiter of waiters.splice(0)) waiter.fail(error);
  };
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (message.type() === 'error') {
      // The browser's own line for a failed request names no address: it is added.
      errors.push(/^Failed to load resource/.test(text) ? `${text} ${message.location().url}` : text);
      if (/^The game (cannot start|has stopped)|Aborted\(|RuntimeError/.test(text)) fatal(text);
    }
    for (const waiter of [...waiters]) {
      const found = waiter.pattern.exec(text);
      if (found) {
        waiters.splice(waiters.indexOf(waiter), 1);
        waiter.done(found);
      }
    }
  });
  page.on('pageerror', (error) => {
    errors.push(String(error));
    fatal(String(error));
  });
  // `promise`, or the page's death if that comes first.
  const alive = (promise) => Promise.race([promise, died]);
  return {
    lines,
    errors,
    alive,
    // The first line from now on (or already seen, with `seen`) that matches `pattern`.
    waitFor(pattern, timeoutMs = 30000, { seen = false } = {}) {
      if (seen) {
        for (const line of lines) {
          const found = pattern.exec(line);
          if (found) return Promise.resolve(found);
        }
      }
      return alive(new Promise((done, fail) => {
        const waiter = { pattern, done: (found) => { clearTimeout(timer); done(found); },
          fail: (error) => { clearTimeout(timer); fail(error); } };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(waiter), 1);
          fail(new Error(`no console line like ${pattern} within ${timeoutMs} ms; last lines:\n` +
            lines.slice(-15).join('\n')));
        }, timeoutMs);
        waiters.push(waiter);
      }));
    },
  };
}

// The pixels of a PNG (8-bit RGB or RGBA, not interlaced, as the browser writes its screenshots).
export function readPng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unsupported PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = value & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How many distinct colours a picture (or a rectangle of it) has, and the share of the commonest.
export function colourStats(png, { x = 0, y = 0, width = png.width, height = png.height } = {}) {
  const counts = new Map();
  for (let row = y; row < y + height; ++row)
    for (let column = x; column < x + width; ++column) {
      const at = (row * png.width + column) * png.channels;
      const key = (png.pixels[at] << 16) | (png.pixels[at + 1] << 8) | png.pixels[at + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  return { colours: counts.size, commonest: Math.max(...counts.values()) / (width * height) };
}

// The share of pixels that differ between two pictures of the same size in a rectangle.
export function changedShare(before, after, { x = 0, y = 0, width = before.width, height = before.height } = {}) {
  let changed = 0;
  for (let row = y; row < y + height; ++row)
    for (let column = x; column < x + width; ++column) {
      const at = (row * before.width + column) * before.channels;
      if (before.pixels[at] !== after.pixels[at] || before.pixels[at + 1] !== after.pixels[at + 1] ||
          before.pixels[at + 2] !== after.pixels[at + 2]) ++changed;
    }
  return changed / (width * height);
}

// Runs the desktop program and returns its standard output.
export function runNative(args, env = {}) {
  return new Promise((done, fail) => {
    const child = spawn(nativeGame, args, {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ...env },
    });
    let out = '', err = '';
    child.stdout.on('data', (chunk) => { out += chunk; });
    child.stderr.on('data', (chunk) => { err += chunk; });
    child.on('error', fail);
    child.on('exit', (code) => (code === 0 ? done(out) : fail(new Error(`${nativeGame} ended with ${code}: ${err.slice(-2000)}`))));
  });
}
