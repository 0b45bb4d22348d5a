// The README's phone pictures: the menu and the table on a landscape touch screen at device
// scale 2.625, at 915x412 and 740x360, in German and English, written to docs/ (after
// `./scripts/web.sh` and the release build's rummy-rank-server):
//   node scripts/web/phone-pictures.mjs
import { join, relative, resolve } from 'node:path';
import { launchBrowser, startServer, watchConsole } from '../../tests/web/support.mjs';

const docs = resolve(import.meta.dirname, '..', '..', 'docs');
const sizes = [{ width: 915, height: 412 }, { width: 740, height: 360 }];
const languages = [{ locale: 'de-DE', tag: 'de' }, { locale: 'en-US', tag: 'en' }];
// What each picture shows, the address that opens it, and where to tap first, in reference
// pixels from the canvas's centre (y down): the menu's first start asks for consent, then
// offers the day's free jokers.
const accept = [214, 140], takeJokers = [0, 48];
const views = [{ name: 'menu', query: '?scene=MainMenu', taps: [accept, takeJokers] }, { name: 'table', query: '?new-game' }];

const server = await startServer();
const browser = await launchBrowser();
try {
  for (const viewport of sizes) {
    for (const { locale, tag } of languages) {
      for (const { name, query, taps = [] } of views) {
        const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2.625, locale });
        const page = await context.newPage();
        const log = watchConsole(page);
        await page.goto(`${server.url}/${query}`);
        await log.waitFor(/First frame shown/, 60000, { seen: true });
        await page.waitForTimeout(4000);  // the entrance animations, the dialogs of a first start
        for (const tap of taps) {
          const box = await page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
          const scale = Math.min(box.width / 1280, box.height / 720);
          await page.touchscreen.tap(box.left + box.width / 2 + tap[0] * scale, box.top + box.height / 2 + tap[1] * scale);
          await page.waitForTimeout(2500);
        }
        const file = join(docs, `phone-${name}-${tag}-${viewport.width}x${viewport.height}.png`);
        await page.screenshot({ path: file });
        console.log(relative(process.cwd(), file));
        await context.close();
      }
    }
  }
} finally {
  await browser.close();
  await server.stop();
}
