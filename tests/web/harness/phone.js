// One browser tab that looks like a phone to the page: 390 x 844 CSS pixels at a pixel ratio of 3,
// portrait, touch only. It keeps every console line the page writes, so tests read the game's log
// as a player's browser sees it, and it plays with a finger: taps and swipes.

export const phoneScreen = Object.freeze({
  width: 390,
  height: 844,
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  isLandscape: false,
});

/** How long a test waits for the game to say something before it calls the wait a failure. */
export const defaultWait = 45_000;

export class Phone {
  #page;
  #lines = [];
  #waiters = new Set();
  #cover = null;

  /** Opens a tab of the browser context, set up as a phone, without loading anything yet. */
  static async open(context) {
    const page = await context.newPage();
    await page.emulate({
      viewport: phoneScreen,
      userAgent:
        'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
        'Chrome/156.0.0.0 Mobile Safari/537.36',
    });
    return new Phone(page);
  }

  constructor(page) {
    this.#page = page;
    page.on('console', (message) => this.#record(message.type(), message.text()));
    page.on('pageerror', (error) => this.#record('pageerror', String(error?.message ?? error)));
  }

  get page() {
    return this.#page;
  }

  /** Every console line so far, oldest first: { type: 'log' | 'error' | ..., text }. */
  get lines() {
    return [...this.#lines];
  }

  /** The lines that report a fault: console errors and uncaught exceptions. */
  get errors() {
    return this.#lines.filter((line) => line.type === 'error' || line.type === 'pageerror');
  }

  /** Where the next line will be recorded: pass it to waitForLine to see only what comes after. */
  get mark() {
    return this.#lines.length;
  }

  async goto(url) {
    await this.#page.goto(url, { waitUntil: 'load', timeout: defaultWait });
  }

  async reload() {
    await this.#page.reload({ waitUntil: 'load', timeout: defaultWait });
  }

  async close() {
    await this.#page.close();
  }

  /** True when a line at or after `since` ends with `text` (the log may put its level first). */
  saw(text, since = 0) {
    return this.#lines.slice(since).some((line) => Phone.#says(line, text));
  }

  /** Waits until a console line at or after `since` ends with `text`; fails naming the last lines. */
  waitForLine(text, { since = 0, timeout = defaultWait } = {}) {
    if (this.saw(text, since)) {
      return Promise.resolve();
    }
    return new Promise((resolve, reject) => {
      const waiter = {
        matches: (line) => Phone.#says(line, text),
        resolve,
        timer: setTimeout(() => {
          this.#waiters.delete(waiter);
          reject(new Error(`no console line "${text}" within ${timeout} ms; the last lines were:\n` +
            this.#lines.slice(-15).map((line) => `  [${line.type}] ${line.text}`).join('\n')));
        }, timeout),
      };
      this.#waiters.add(waiter);
    });
  }

  /** A finger's tap at a point given as fractions of the screen's width and height from the top left. */
  async tap(x, y) {
    const point = Phone.#toPixels(x, y);
    await this.#page.touchscreen.touchStart(point.x, point.y);
    await this.#pause(60);
    await this.#page.touchscreen.touchEnd();
  }

  /**
   * A finger's swipe: pressed at (x, y) in screen fractions, dragged `distance` CSS pixels towards
   * `direction` ('up', 'down', 'left', 'right') over a few moves, then lifted.
   */
  async swipe(direction, { x = 0.5, y = 0.6, distance = 160 } = {}) {
    const step = { up: [0, -1], down: [0, 1], left: [-1, 0], right: [1, 0] }[direction];
    if (step === undefined) {
      throw new Error(`no swipe direction "${direction}"`);
    }
    const start = Phone.#toPixels(x, y);
    await this.#page.touchscreen.touchStart(start.x, start.y);
    const moves = 8;
    for (let i = 1; i <= moves; ++i) {
      await this.#pause(16);
      const along = (distance * i) / moves;
      await this.#page.touchscreen.touchMove(start.x + step[0] * along, start.y + step[1] * along);
    }
    await this.#pause(16);
    await this.#page.touchscreen.touchEnd();
  }

  /** The screen as the player sees it, in device pixels (PNG bytes); saved to `path` when given. */
  async screenshot(path) {
    return this.#page.screenshot({ type: 'png', path, captureBeyondViewport: false });
  }

  /**
   * Hides the tab behind a blank one, as a phone does when the player switches apps, or brings it
   * back. The page sees "visibilitychange" either way.
   */
  async setHidden(hidden) {
    if (hidden && this.#cover === null) {
      this.#cover = await this.#page.browserContext().newPage();
      await this.#cover.bringToFront();
    } else if (!hidden && this.#cover !== null) {
      await this.#page.bringToFront();
      await this.#cover.close();
      this.#cover = null;
    }
    await this.#page.waitForFunction((state) => document.visibilityState === state, {
      timeout: defaultWait,
    }, hidden ? 'hidden' : 'visible');
  }

  #record(type, text) {
    const line = { type, text };
    this.#lines.push(line);
    for (const waiter of this.#waiters) {
      if (waiter.matches(line)) {
        clearTimeout(waiter.timer);
        this.#waiters.delete(waiter);
        waiter.resolve();
      }
    }
  }

  #pause(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  static #says(line, text) {
    return line.text.trimEnd().endsWith(text);
  }

  static #toPixels(x, y) {
    return { x: x * phoneScreen.width, y: y * phoneScreen.height };
  }
}
