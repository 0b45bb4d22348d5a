// The game's page in headless chromium, served with its world rank by rummy-rank-server --web:
// it loads and draws the menu without a console error, the loading screen speaks the browser's
// language and says when the game cannot start, the consent dialog's Details opens the privacy
// page, the rank view gets its answer from the same server, a whole autoplay game gives the
// desktop program's summary, a saved game survives a reload mid-game and resumes, the keys
// alone start a game and take a card, on a phone-sized touch screen a tap on the stock draws a
// card, and the page is an installable app that starts and plays offline after one visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { changedShare, colourStats, launchProfile, readPng, runNative, watchConsole,
  webDir, gameErrors, serverAndBrowser } from './support.mjs';

const shared = serverAndBrowser();

// The console of each open page.
const logs = new WeakMap();

// A page of its own (a fresh profile: no saved game, no settings) at the given address, once
// it has drawn its first frame (`drawn`: an autoplay run keeps its log lines apart).
async function open(query, options = {}, { drawn = true } = {}) {
  const context = await shared.browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  const page = await context.newPage();
  const log = watchConsole(page);
  logs.set(page, log);
  await page.goto(`${shared.server.url}/${query}`);
  if (drawn) await log.waitFor(/First frame shown/, 60000, { seen: true });
  return { context, page, log };
}

// Waits until the game has drawn frames for `ms` more and its store's copies have settled
// (or the page has died).
async function settle(page, ms = 1500) {
  const { alive } = logs.get(page);
  await alive(page.waitForTimeout(ms));
  await alive(page.waitForFunction(() => window.Module && Module.rummyStoreSettled && Module.rummyStoreSettled()));
}

async function screenshot(page) { return readPng(await page.screenshot()); }

// Positions in a 1280x720 page, as the menu and the table lay them out.
const at1280 = {
  accept: [855, 500], details: [425, 500], newGame: [220, 672], resume: [500, 672], freeJokers: [640, 405], play: [940, 660], stock: [1070, 200],
};
const handStrip = { x: 20, y: 590, width: 960, height: 100 };

test('the page loads and draws the main menu, with no error in the console', async () => {
  const { context, page, log } = await open('');
  await settle(page);
  const menu = colourStats(await screenshot(page));
  assert.ok(menu.colours > 50 && menu.commonest < 0.9, `a blank screen: ${JSON.stringify(menu)}`);
  assert.ok(log.lines.some((line) => /Load state|Fetching remote config/.test(line)), 'the main menu did not start');
  assert.deepEqual(log.errors, []);
  await context.close();
});

// While the game's data is on its way the loading screen shows its progress; a file that
// never comes turns it into words, in the browser's language, and ends the waits for the game.
test('the loading screen speaks the browser\'s language and says in words why the game cannot start', async () => {
  const cases = [
    { locale: 'de-DE', loading: /^Wird geladen…$/, answer: (route) => route.fulfill({ status: 404, body: '' }),
      shown: /^Das Spiel kann nicht starten\. Eine Datei des Spiels fehlt auf dem Server \(rummy\.data, 404\)\./ },
    { locale: 'en-US', loading: /^Loading…$/, answer: (route) => route.abort('internetdisconnected'),
      shown: /^The game cannot start\. A file of the game did not arrive\. Check the connection/ },
  ];
  for (const { locale, loading, answer, shown } of cases) {
    const context = await shared.browser.newContext({ viewport: { width: 915, height: 412 }, locale });
    const page = await context.newPage();
    const log = watchConsole(page);
    let release;
    const held = new Promise((done) => { release = done; });
    await page.route(/rummy\.[0-9a-f]+\.data$/, async (route) => {
      await held;
      await answer(route);
    });
    await page.goto(`${shared.server.url}/`);
    await page.waitForFunction(() => !document.getElementById('progress').hidden);
    assert.match(await page.textContent('#status-text'), loading);
    const width = await page.evaluate(() => document.getElementById('progress-bar').style.width);
    assert.ok(parseFloat(width) > 0, `the bar shows no progress (${width}) once the module is in`);
    release();
    await assert.rejects(log.waitFor(/First frame shown/, 60000), /the page died: The game cannot start/);
    assert.match(await page.textContent('#status-text'), shown);
    await context.close();
  }
});

test('Details in the consent dialog opens the privacy page served beside the game in a new tab', async () => {
  const { context, page, log } = await open('');
  await settle(page);
  const opened = context.waitForEvent('page');
  await page.mouse.click(...at1280.details);
  const tab = await opened;
  await tab.waitForLoadState();
  assert.equal(tab.url(), `${shared.server.url}/privacy/privacy.html`);
  assert.equal(await tab.textContent('h1'), 'Privacy');
  assert.deepEqual(log.errors, []);
  await context.close();
});

test('the world rank is answered by the server that hosts the page', async () => {
  const { context, page, log } = await open('?scene=ScoreBoard');
  const [answer] = await log.waitFor(/^\[info\] \{.*"place".*\}$/, 30000, { seen: true });
  const rank = JSON.parse(answer.replace(/^\[info\] /, ''));
  assert.equal(rank.overallPlaces >= 1, true, answer);
  assert.deepEqual(gameErrors(log), []);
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
  assert.deepEqual(gameErrors(log), []);
  await context.close();
});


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

// The keys reach the game through the page as in the window: Tab and Enter answer the consent
// question and the day's jokers and start a game, Escape closes the tutorial and Enter takes the
// stock's card; Tab never moves the page's focus off the game.
test('a game starts and its first card is taken with the keys alone', async () => {
  const { context, page, log } = await open('');
  await settle(page);
  const press = async (key, ms = 800) => {
    await page.keyboard.press(key);
    await settle(page, ms);
  };
  // Details, Not now, Accept: the consent question's buttons in reading order.
  await press('Tab', 300);
  await press('Tab', 300);
  await press('Enter');
  await press('Enter');  // the day's free jokers, the only button of their dialog
  const saved = log.waitFor(/^\[info\] Saved game written: [0-9a-f]{16}$/);
  await press('Enter');  // New game, chosen first in the menu
  await saved;
  await settle(page, 2500);
  await press('Escape');  // the tutorial of the first table
  const before = await screenshot(page);
  await press('Enter');  // the stock is marked before the draw
  const share = changedShare(before, await screenshot(page), handStrip);
  assert.ok(share > 0.01, `the hand did not change after Enter on the stock (${share})`);
  assert.notEqual(await page.evaluate(() => document.activeElement && document.activeElement.tagName), 'BUTTON');
  assert.deepEqual(gameErrors(log), []);
  await context.close();
});

// A phone-sized landscape touch screen, where the stock lies and the hand's strip (in device pixels).
const phone = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const phoneStock = [678, 108], phoneHand = { x: 20, y: 640, width: 1000, height: 110 };

test('on a phone-sized landscape touch screen a tap on the stock draws a card', async () => {
  // A seed belongs to autoplay: the page leaves it out rather than have the program refuse it.
  const { context, page, log } = await open('?new-game&seed=3', phone);
  await settle(page, 2500);
  // The full-screen button has a band of its own at the right, beside the game; the canvas
  // fills the rest at the device pixel ratio: twice the page's pixels.
  const [canvas, button] = await page.evaluate(() => [Module.canvas, document.getElementById('fullscreen')]
    .map((element) => element.getBoundingClientRect().toJSON()));
  assert.deepEqual([canvas.left, canvas.top, canvas.width, canvas.height], [0, 0, 792, 390]);
  assert.ok(button.width >= 48 && button.height >= 48 && button.left >= canvas.right, JSON.stringify(button));
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [1584, 780]);
  const before = await screenshot(page);
  await page.touchscreen.tap(...phoneStock);
  await settle(page);
  const share = changedShare(before, await screenshot(page), phoneHand);
  assert.ok(share > 0.01, `the hand did not change after a tap on the stock (${share})`);
  assert.deepEqual(log.errors, []);
  await context.close();
});

// Chromium's own check of what a home screen needs (a normal profile: a private one is never
// installable); then, the network gone, the game starts from what the service worker kept,
// draws a card at a tap on the stock, and the world rank says it has no connection.
test('the page is an installable app that starts and plays offline after one visit', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'rummy-web-profile-'));
  const context = await launchProfile(dir, phone);
  try {
    const page = context.pages()[0] || await context.newPage();
    const log = watchConsole(page);
    logs.set(page, log);
    await page.goto(`${shared.server.url}/?new-game`);
    await log.waitFor(/First frame shown/, 60000, { seen: true });
    await log.alive(page.evaluate(() => navigator.serviceWorker.ready));
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse((await cdp.send('Page.getAppManifest')).data);
    for (const icon of manifest.icons) {
      const served = readFileSync(join(webDir, icon.src));
      const png = readPng(served);
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    }

    await context.setOffline(true);
    await page.goto(`${shared.server.url}/?new-game`);
    await log.waitFor(/First frame shown/, 60000);
    await settle(page, 2500);
    const before = await screenshot(page);
    await page.touchscreen.tap(...phoneStock);
    await settle(page);
    const share = changedShare(before, await screenshot(page), phoneHand);
    assert.ok(share > 0.01, `offline, the hand did not change after a tap on the stock (${share})`);

    await page.goto(`${shared.server.url}/?scene=ScoreBoard`);
    await log.waitFor(/^\[warning\] World rank request failed/, 30000);
    // The browser's own line for each request that found no network is all the console has.
    assert.deepEqual(log.errors.filter((line) => !/net::ERR_INTERNET_DISCONNECTED/.test(line)), []);
  } finally {
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
