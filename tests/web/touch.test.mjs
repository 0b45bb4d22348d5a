// The page as a phone player meets it (a 915x412 landscape touch screen at device scale
// 2.625): while nothing moves it asks the browser for no frames and costs next to no processor
// time, a tap wakes it, and play never reads a frame back from the graphics processor; held
// upright, it draws nothing under the notice to turn it until it is turned.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { colourStats, phone, readPng, serverAndBrowser, watchConsole } from './support.mjs';

const shared = serverAndBrowser();

// The main thread's busy seconds so far, as Chromium counts them for the page.
async function busySeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

test('the idle menu asks for no frames, costs at most 0.02 of a core and reads nothing back', async () => {
  const context = await shared.browser.newContext(phone);
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.rummyReadBacks = 0;
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
      const read = context.prototype.readPixels;
      context.prototype.readPixels = function (...args) {
        ++window.rummyReadBacks;
        return read.apply(this, args);
      };
    }
    window.rummyFrameRequests = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => {
      ++window.rummyFrameRequests;
      return request(callback);
    };
  });
  const log = watchConsole(page);
  await page.goto(`${shared.server.url}/?scene=MainMenu`);
  await log.waitFor(/First frame shown/, 60000, { seen: true });
  await page.waitForTimeout(5000);  // start-up, the menu's entrance and the consent dialog settle
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const requestsBefore = await page.evaluate(() => window.rummyFrameRequests);
  const busyBefore = await busySeconds(cdp);
  const seconds = 20;
  await page.waitForTimeout(seconds * 1000);
  const share = (await busySeconds(cdp) - busyBefore) / seconds;
  const requests = await page.evaluate(() => window.rummyFrameRequests) - requestsBefore;
  console.log(`idle menu: ${share.toFixed(4)} of a core, ${requests} frames asked for in ${seconds} s`);
  assert.ok(requests < seconds, `the idle page asked for ${requests} frames in ${seconds} s`);
  assert.ok(share <= 0.02, `the idle page took ${share.toFixed(4)} of a core`);
  // A tap wakes it: the consent dialog's buttons answer.
  await page.touchscreen.tap(457, 206);
  await page.waitForTimeout(500);
  assert.ok(await page.evaluate(() => window.rummyFrameRequests) - requestsBefore > requests, 'a tap woke no frame');
  // Counted at WebGL itself: a browser without a graphics processor composites the canvas in
  // software and reads it back on its own, which its console reports as a ReadPixels stall too.
  assert.equal(await page.evaluate(() => window.rummyReadBacks), 0, 'the game read a frame back');
  assert.deepEqual(log.errors, []);
  await context.close();
});

test('held upright the page draws nothing under the notice, and draws the menu once turned', async () => {
  const context = await shared.browser.newContext({ ...phone, viewport: { width: 412, height: 915 } });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.rummyDraws = 0;
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
      for (const name of ['drawArrays', 'drawElements']) {
        const draw = context.prototype[name];
        context.prototype[name] = function (...args) {
          ++window.rummyDraws;
          return draw.apply(this, args);
        };
      }
    }
  });
  const log = watchConsole(page);
  await page.goto(`${shared.server.url}/?scene=MainMenu`);
  // The menu is built (it reads the saved state) and runs its entrance meanwhile.
  await log.waitFor(/Load state/, 60000, { seen: true });
  await page.waitForTimeout(3000);
  assert.equal(await page.evaluate(() => window.rummyDraws), 0, 'the covered canvas was drawn');
  assert.ok(!log.lines.some((line) => /First frame shown/.test(line)), 'a frame was shown under the notice');
  await page.setViewportSize(phone.viewport);
  await log.waitFor(/First frame shown/, 30000, { seen: true });
  await page.waitForTimeout(500);
  const menu = colourStats(readPng(await page.screenshot()));
  assert.ok(menu.colours > 50 && menu.commonest < 0.9, `the turned page shows no menu: ${JSON.stringify(menu)}`);
  assert.deepEqual(log.errors, []);
  await context.close();
});
