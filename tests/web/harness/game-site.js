// The game served on a loopback port and one headless chromium to play it in, shared by the tests
// of one file. Each player gets a browser context of their own: a first visit, with empty storage.

import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { bundleFolder, screenshotFolder } from './bundle.js';
import { BundleServer } from './bundle-server.js';
import { launchChromium } from './chromium.js';
import { Phone } from './phone.js';

export class GameSite {
  server = null;
  browser = null;
  #contexts = [];

  async start() {
    this.server = await new BundleServer(bundleFolder()).start();
    this.browser = await launchChromium();
    return this;
  }

  async stop() {
    await this.browser?.close();
    await this.server?.stop();
  }

  /** A browser context of its own, as one player's phone: its storage starts empty. */
  async newPhoneContext() {
    const context = await this.browser.createBrowserContext();
    this.#contexts.push(context);
    return context;
  }

  /** A new player's phone with the game open and loaded ("Level 1 started" logged). */
  async newPlayer() {
    const phone = await Phone.open(await this.newPhoneContext());
    await phone.goto(this.server.url);
    await phone.waitForLine('Level 1 started');
    return phone;
  }

  /** Keeps what the phone shows under the screenshot folder, for people to look at. */
  static async keepScreenshot(phone, name) {
    mkdirSync(screenshotFolder, { recursive: true });
    return phone.screenshot(join(screenshotFolder, `${name}.png`));
  }
}
