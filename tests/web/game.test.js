// Lamplight's web build played in a real browser as on a phone: a finger, the console's log lines,
// the screen's pixels and the browser's storage, across reloads and tabs.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { chromiumMissing } from './harness/chromium.js';
import { GameSite } from './harness/game-site.js';
import { Phone } from './harness/phone.js';
import { waitForScreen } from './harness/screen-watch.js';
import {
  closeSettings,
  closeTutorial,
  levelCompleteWindowShows,
  openSettings,
  swipeUpUntilLevelOneIsWon,
  switchesOn,
  tutorialShows,
  waitForPageMessage,
} from './player.js';
import { controls } from './harness/layout.js';

const skip = chromiumMissing() ?? false;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function consoleFaults(phone) {
  return phone.errors.map((line) => line.text);
}

describe('a new player on a phone', { skip, timeout: 240_000 }, () => {
  const site = new GameSite();
  let phone;
  before(async () => {
    await site.start();
    phone = await site.newPlayer();
  });
  after(() => site.stop());

  it('loads the page with no console error and sees the tutorial over level 1', async () => {
    await waitForScreen(phone, 'the tutorial over level 1', tutorialShows, { name: 'tutorial' });
    await GameSite.keepScreenshot(phone, 'tutorial');
    assert.deepEqual(consoleFaults(phone), []);
  });

  it('wins level 1 with a touch swipe at the first junction', async () => {
    await closeTutorial(phone);
    await swipeUpUntilLevelOneIsWon(phone);
    await GameSite.keepScreenshot(phone, 'level1-won');
    await waitForScreen(phone, 'the level complete window', levelCompleteWindowShows, { name: 'level-complete' });
    await GameSite.keepScreenshot(phone, 'level-complete-window');
  });

  it('goes on to level 2 with the window\'s Next button', async () => {
    const since = phone.mark;
    await phone.tap(controls.levelCompleteNext.x, controls.levelCompleteNext.y);
    await phone.waitForLine('Level 2 started', { since });
  });

  it('resumes at level 2 after a reload, without the tutorial', async () => {
    // The save that Next made is written in the background; a player looks at level 2 a moment
    // before reloading (a reload at the very instant keeps the save before it, by design).
    await pause(2000);
    const since = phone.mark;
    await phone.reload();
    await phone.waitForLine('Level 2 started', { since });
    assert.equal(phone.saw('Level 1 started', since), false, 'the reload started level 1 again');
    await GameSite.keepScreenshot(phone, 'level2-after-reload');
    assert.equal(tutorialShows(await waitForScreen(phone, 'level 2', () => true)), false);
    assert.deepEqual(consoleFaults(phone), []);
  });
});

describe('the settings switches', { skip, timeout: 180_000 }, () => {
  const site = new GameSite();
  before(() => site.start());
  after(() => site.stop());

  it('keep music and sound off across a reload, and vibration as it was', async () => {
    const phone = await site.newPlayer();
    await closeTutorial(phone);
    assert.deepEqual(await openSettings(phone), { music: true, sound: true, vibration: true });
    await phone.tap(controls.musicSwitch.x, controls.musicSwitch.y);
    await phone.tap(controls.soundSwitch.x, controls.soundSwitch.y);
    await waitForScreen(phone, 'music and sound switched off', (picture) => {
      const on = switchesOn(picture);
      return !on.music && !on.sound;
    }, { name: 'switches-off' });
    await GameSite.keepScreenshot(phone, 'settings-music-sound-off');
    await closeSettings(phone);

    const since = phone.mark;
    await phone.reload();
    await phone.waitForLine('Level 1 started', { since });
    assert.deepEqual(await openSettings(phone), { music: false, sound: false, vibration: true });
    assert.deepEqual(consoleFaults(phone), []);
  });
});

describe('a hidden page', { skip, timeout: 180_000 }, () => {
  const site = new GameSite();
  before(() => site.start());
  after(() => site.stop());

  it('does not play on while hidden: the level needs its play time after the page comes back', async () => {
    const phone = await site.newPlayer();
    await closeTutorial(phone);
    // A few seconds of walking after the swipe; winning takes some sixteen seconds of play more.
    const since = phone.mark;
    await phone.swipe('up');
    await pause(2000);
    await phone.swipe('up');
    await phone.setHidden(true);
    // Hidden long enough that a game still running on the browser's throttled timers (a frame a
    // second, each frame at most a third of a second of play) would have won the level meanwhile.
    await pause(45_000);
    await phone.setHidden(false);
    await pause(1000);
    assert.equal(phone.saw('Level 1 complete', since), false, 'the level went on while the page was hidden');
    await phone.waitForLine('Level 1 complete', { since, timeout: 60_000 });
    assert.deepEqual(consoleFaults(phone), []);
  });
});

describe('a second tab of the game', { skip, timeout: 120_000 }, () => {
  const site = new GameSite();
  before(() => site.start());
  after(() => site.stop());

  it('is refused with a message while the first tab plays on', async () => {
    const first = await site.newPlayer();
    const second = await Phone.open(first.page.browserContext());
    await second.goto(site.server.url);
    await waitForPageMessage(second, /already open in another tab/);
    assert.equal(second.saw('Level 1 started'), false, 'the second tab started the game too');
    await second.close();
    await first.page.bringToFront();
    await closeTutorial(first);
    await swipeUpUntilLevelOneIsWon(first);
    assert.deepEqual(consoleFaults(first), []);
  });
});

describe('storage that is full', { skip, timeout: 120_000 }, () => {
  const site = new GameSite();
  before(() => site.start());
  after(() => site.stop());

  it('plays on, says so on the page, and tells the player once for every save that failed', async () => {
    const phone = await Phone.open(await site.newPhoneContext());
    // As a browser whose quota is spent: each write transaction starts, then aborts with
    // QuotaExceededError once its puts are queued.
    await phone.page.evaluateOnNewDocument(() => {
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode, options) {
        const made = transaction.call(this, names, mode, options);
        if (mode === 'readwrite') {
          const full = new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          Object.defineProperty(made, 'error', { get: () => full });
          queueMicrotask(() => made.abort());
        }
        return made;
      };
    });
    await phone.goto(site.server.url);
    await phone.waitForLine('Level 1 started');
    await waitForPageMessage(phone, /cannot be saved right now/);
    await closeTutorial(phone);
    await swipeUpUntilLevelOneIsWon(phone);
    assert.equal(consoleFaults(phone).length, 1, consoleFaults(phone).join('\n'));
  });
});
