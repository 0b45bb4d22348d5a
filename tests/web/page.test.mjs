// The game's page in headless chromium, served with its world rank by rummy-rank-server --web:
// it loads and draws the menu without a console error, the rank view gets its answer from the
// same server, a whole autoplay game gives the desktop program's summary, a saved game
// survives a reload mid-game and resumes, and on a phone-sized touch screen a tap on the stock
// draws a card.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { changedShare, colourStats, launchBrowser, readPng, runNative, startServer, watchConsole } from './support.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

// A page of its own (a fresh profile: no saved game, no settings) at the given address, once
// it has drawn its first frame (`drawn`: an autoplay run keeps its log lines apart).
async function open(query, options = {}, { drawn = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  const page = await context.newPage();
  const log = watchConsole(page);
  await page.goto(`${server.url}/${query}`);
  if (drawn) await log.waitFor(/First frame shown/, 60000, { seen: true });
  return { context, page, log };
}

// Waits until the game has drawn frames for `ms` more and its store's copies have settled.
async function settle(page, ms = 1500) {
  await page.waitForTimeout(ms);
  await page.waitForFunction(() => window.Module && Module.rummyStoreSettled && Module.rummyStoreSettled());
}

async function screenshot(page) { return readPng(await page.screenshot()); }

test('the page loads and draws the main menu, with no error in the console', async () => {
  const { context, page, log } = await open('');
  await settle(page);
  const menu = colourStats(await screenshot(page));
  assert.ok(menu.colours > 50 && menu.commonest < 0.9, `a blank screen: ${JSON.stringify(menu)}`);
  assert.ok(log.lines.some((line) => /Load state|Fetching remote config/.test(line)), 'the main menu did not start');
  assert.deepEqual(log.errors, []);
  await context.close();
});

test('the world rank is answered by the server that hosts the page', async () => {
  const { context, page, log } = await open('?scene=ScoreBoard');
  const [answer] = await log.waitFor(/^\[info\] \{.*"place".*\}$/, 30000, { seen: true });
  const rank = JSON.parse(answer.replace(/^\[info\] /, ''));
  assert.equal(rank.overallPlaces >= 1, true, answer);
  assert.deepEqual(log.errors, []);
  await context.close();
});

// A small window: the game's drawing, not its rules, takes most of an unpaced run's time.
test('autoplay in the page plays a whole game and prints the desktop program\'s summary', async () => {
  const args = ['--seed', '5', '--games', '1', '--speed', 'fast', '--size', '480x270'];
  const native = runNative(['--headless', '--autoplay', '--unpaced', ...args]);
  const { context, log } = await open('?autoplay&seed=5&games=1&speed=fast', { viewport: { width: 480, height: 270 } },
    { drawn: false });
  const [summary] = await log.waitFor(/^autoplay: .*/, 1800000, { seen: true });
  const nativeSummary = (await native).split('\n').find((line) => line.startsWith('autoplay: '));
  assert.equal(summary, nativeSummary);
  assert.deepEqual(log.errors, []);
  await context.close();
});

// Positions in a 1280x720 page, as the menu and the table lay them out.
const at1280 = {
  accept: [855, 500], newGame: [220, 672], resume: [500, 672], freeJokers: [640, 405], play: [940, 660], stock: [1070, 200],
};
const handStrip = { x: 20, y: 590, width: 960, height: 100 };

test('a saved game survives a reload mid-game and Resume goes on from the saved turn', async () => {
  const { context, page, log } = await open('');
  await settle(page);
  // The consent, then the daily free jokers (a dialog blocks the menu behind it).
  await page.mouse.click(...at1280.accept);
  await settle(page, 800);
  await page.mouse.click(...at1280.freeJokers);
  await settle(page, 800);
  const saved = log.waitFor(/^\[info\] Saved game written: ([0-9a-f]{16})$/);
  await page.mouse.click(...at1280.newGame);
  const [, digest] = await saved;
  await settle(page, 2500);
  await page.mouse.click(...at1280.stock);  // mid-turn: a card taken, not yet saved
  await settle(page);

  await page.reload();
  await log.waitFor(/First frame shown/, 60000);
  await settle(page);
  // The store came back from the browser's storage: the desktop program reads the same game.
  const store = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/persist/rummy/preferences.sqlite3'))));
  const dir = mkdtempSync(join(tmpdir(), 'rummy-web-store-'));
  try {
    writeFileSync(join(dir, 'store.sqlite3'), store);
    const check = await runNative(['--check-saved-game', join(dir, 'store.sqlite3')]);
    assert.match(check, new RegExp(`^saved game: ${digest}, round 1`, 'm'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }

  // Resume (past the daily free jokers, should the start offer them again) shows the round's summary;
  // its play button opens the table on the saved turn, where the stock gives a card again.
  await page.mouse.click(...at1280.freeJokers);
  await settle(page, 1000);
  await page.mouse.click(...at1280.resume);
  await settle(page);
  await page.mouse.click(...at1280.play);
  await settle(page, 2500);
  const before = await screenshot(page);
  await page.mouse.click(...at1280.stock);
  await settle(page);
  const share = changedShare(before, await screenshot(page), handStrip);
  assert.ok(share > 0.01, `the hand did not change after a tap on the stock (${share})`);
  assert.deepEqual(log.errors, []);
  await context.close();
});

test('on a phone-sized landscape touch screen a tap on the stock draws a card', async () => {
  const phone = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
  const { context, page, log } = await open('?new-game', phone);
  await settle(page, 2500);
  // The canvas follows the device pixel ratio: twice the page's pixels.
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [1688, 780]);
  const before = await screenshot(page);
  await page.touchscreen.tap(730, 108);
  await settle(page);
  const hand = { x: 20, y: 640, width: 1000, height: 110 };
  const share = changedShare(before, await screenshot(page), hand);
  assert.ok(share > 0.01, `the hand did not change after a tap on the stock (${share})`);
  assert.deepEqual(log.errors, []);
  await context.close();
});
