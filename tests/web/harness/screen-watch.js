// Waiting for what the player sees: the screen is looked at again and again until it shows what a
// test expects, or the wait runs out with a screenshot kept to show what was there instead.

import { GameSite } from './game-site.js';
import { Picture } from './picture.js';
import { defaultWait } from './phone.js';

/**
 * Resolves with the picture once `shows(picture)` holds for a screenshot of the phone; fails after
 * `timeout` ms naming `what` and keeping the last screenshot as `failed-<name>.png`.
 */
export async function waitForScreen(phone, what, shows, { timeout = defaultWait, name = 'screen' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const picture = Picture.fromPng(Buffer.from(await phone.screenshot()));
    if (shows(picture)) {
      return picture;
    }
    if (Date.now() > end) {
      await GameSite.keepScreenshot(phone, `failed-${name}`);
      throw new Error(`the screen never showed ${what} within ${timeout} ms (see failed-${name}.png)`);
    }
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}
