// A whole game on a landscape phone by touch alone, taps and drags, from the first start to the
// game-over dialog after five rounds. The page tells where things are (its screen guide); the
// player sets two players at the fast pace in the menu, takes the turn's card by a tap on the
// stock or by dragging the discard pile's card to the hand, and ends each turn by dragging a
// card of the hand onto the discard pile. It ends at the first error the page throws, and in
// bounded time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { phone, screenGuide, touchDrag, watchConsole, gameErrors, serverAndBrowser } from './support.mjs';

const shared = serverAndBrowser();

const GAME_MINUTES = 20;
// Long enough for a tap's answer at the fast pace: a card's move, a dialog's entrance.
const STEP_MS = 450;


test('a whole game of five rounds by touch alone, taps and drags, to the game-over dialog', { timeout: (GAME_MINUTES + 2) * 60000 }, async () => {
  const context = await shared.browser.newContext(phone);
  const page = await context.newPage();
  const log = watchConsole(page);
  const cdp = await context.newCDPSession(page);
  await page.goto(`${shared.server.url}/`);
  await log.waitFor(/First frame shown/, 60000, { seen: true });

  const tap = ([x, y]) => log.alive(page.touchscreen.tap(x, y));
  // A card dropped where it is seen: a finger holding it ends under the place it is dropped on.
  const dragTo = (from, [x, y], table, cardHeight) => log.alive(touchDrag(cdp, from, [x, y + table.rideAbove * cardHeight]));
  const seen = { configured: false, rounds: 0, stockDraws: 0, discardPileDrags: 0, discards: 0 };
  let gameOver = null;
  const deadline = Date.now() + GAME_MINUTES * 60000;
  while (!gameOver) {
    assert.ok(Date.now() < deadline, `no game over within ${GAME_MINUTES} minutes: ${JSON.stringify(seen)}`);
    const guide = await log.alive(screenGuide(page));
    const control = (name) => guide.controls[name];
    if (guide.dialog === 'Winner dialog' || guide.dialog === 'Loser dialog') {
      gameOver = guide.dialog;
    } else if (guide.dialog) {
      // An advertisement's close button comes after its countdown: until then, wait.
      if (control(guide.dialogButton)) {
        if (guide.dialog === 'Round end dialog') ++seen.rounds;
        await tap(control(guide.dialogButton).tap);
      }
    } else if (guide.scene === 'MainMenu') {
      // Until the menu has come in, with its dialogs, nothing is tapped.
      if (!control('SpeedSlider') || !control('New game button')) {
        // waits
      } else if (!seen.configured) {
        // The sliders' ends: the fewest players, the fastest pace.
        const players = control('NumberOfPlayersSlider').rect, speed = control('SpeedSlider').rect;
        await tap([players.x + 2, players.y + players.height / 2]);
        await tap([speed.x + speed.width - 2, speed.y + speed.height / 2]);
        seen.configured = true;
      } else {
        await tap(control('New game button').tap);
      }
    } else if (guide.scene === 'GameStats' && control('Play button')) {
      await tap(control('Play button').tap);
    } else if (guide.scene === 'Game' && guide.table?.localPlayerActs && guide.table.hand.length > 0) {
      const table = guide.table, card = table.hand[0];
      if (table.cardTaken) {
        await dragTo(card.tap, control('Discard pile').tap, table, card.rect.height);
        ++seen.discards;
      } else if ((seen.stockDraws + seen.discardPileDrags) % 2 === 1) {
        const hand = control('Hand taps').rect;
        await dragTo(control('Discard pile').tap, [hand.x + hand.width / 2, hand.y + hand.height / 4], table, card.rect.height);
        ++seen.discardPileDrags;
      } else {
        await tap(control('Stock').tap);
        ++seen.stockDraws;
      }
    }
    await log.alive(page.waitForTimeout(STEP_MS));
  }
  console.log(`whole game by touch: ${gameOver}, ${JSON.stringify(seen)}`);
  assert.equal(seen.rounds, 5);
  assert.ok(seen.discardPileDrags > 0 && seen.discards > 0, JSON.stringify(seen));
  assert.deepEqual(gameErrors(log), []);
  await context.close();
});
