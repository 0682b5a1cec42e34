// The player's store in a real browser when the browser will not keep it: storage it refuses from
// the start, and saves that fail while the game plays (a full quota). The game plays on either way,
// tells the player once on the page, and a failed save lands once writing works again.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { chromiumMissing } from './harness/chromium.js';
import { GameSite } from './harness/game-site.js';
import { controls } from './harness/layout.js';
import { Phone } from './harness/phone.js';
import { closeTutorial, swipeUpUntilLevelOneIsWon } from './player.js';

const skip = chromiumMissing() ?? false;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function pageMessage(phone) {
  return phone.page.evaluate(() => {
    const message = document.getElementById('message');
    return message.hidden ? '' : message.textContent;
  });
}

// Ways a browser keeps its storage from a page (private windows, blocked site data, broken profiles),
// each made before the page's own scripts run.
const refusals = [
  {
    name: 'IndexedDB that is not there to reach',
    refuse: () => {
      Object.defineProperty(window, 'indexedDB', {
        get() {
          throw new DOMException('The user denied permission to access the database.', 'SecurityError');
        },
      });
    },
    reason: 'The user denied permission to access the database',
  },
  {
    name: 'a database that cannot be opened',
    refuse: () => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      };
    },
    reason: 'The operation is insecure',
  },
];

describe('storage the browser refuses', { skip, timeout: 120_000 }, () => {
  const site = new GameSite();
  before(() => site.start());
  after(() => site.stop());

  for (const { name, refuse, reason } of refusals) {
    it(`plays on in memory and says so once on the page: ${name}`, async () => {
      const phone = await Phone.open(await site.newPhoneContext());
      await phone.page.evaluateOnNewDocument(refuse);
      await phone.goto(site.server.url);
      await phone.waitForLine('Level 1 started');
      assert.match(await pageMessage(phone), /does not let the game save/);
      const errors = phone.errors.map((line) => line.text);
      assert.equal(errors.length, 1, errors.join('\n'));
      assert.match(errors[0], new RegExp(`keeps no storage for the game \\(${reason}\\)`));
      // The game is playable all the same: the tutorial's two pages close and level 1 can be won.
      await closeTutorial(phone);
      await swipeUpUntilLevelOneIsWon(phone);
    });
  }
});

describe('a save the browser cannot write', { skip, timeout: 240_000 }, () => {
  const site = new GameSite();
  before(() => site.start());
  after(() => site.stop());

  it('is kept while the game plays on, shown once, and lands once the storage takes writes again', async () => {
    const phone = await site.newPlayer();
    // From now on every write is refused, as a full quota refuses it.
    await phone.page.evaluate(() => {
      const database = Module.lamplightStore.database;
      const transaction = database.transaction.bind(database);
      window.acceptWrites = () => {
        database.transaction = transaction;
      };
      database.transaction = (names, mode, options) => {
        if (mode === 'readwrite') {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        }
        return transaction(names, mode, options);
      };
    });
    await closeTutorial(phone);
    await swipeUpUntilLevelOneIsWon(phone);
    // The level-complete window takes taps once its show has ended; a player taps again meanwhile.
    const since = phone.mark;
    for (let tap = 0; tap < 10 && !phone.saw('Level 2 started', since); ++tap) {
      await phone.tap(controls.levelCompleteNext.x, controls.levelCompleteNext.y);
      await pause(1000);
    }
    await phone.waitForLine('Level 2 started', { since });
    await phone.waitForLine('The changes are kept and go with the next save.', { since });
    assert.match(await pageMessage(phone), /cannot be saved right now/);
    assert.equal(phone.errors.filter((line) => /Could not save/.test(line.text)).length, 1,
      'a run of failed saves is reported once');

    // The storage takes writes again; the page writes what it kept when it is hidden.
    const retried = phone.mark;
    await phone.page.evaluate(() => window.acceptWrites());
    await phone.setHidden(true);
    await phone.waitForLine('every change made meanwhile is saved', { since: retried });
    await phone.setHidden(false);
    const reloaded = phone.mark;
    await phone.reload();
    await phone.waitForLine('Level 2 started', { since: reloaded });
    assert.equal(phone.saw('Level 1 started', reloaded), false, 'the kept save did not land');
  });
});
