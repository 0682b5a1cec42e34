// The browser's WebGL renderer paints the same fixed draw lists as the desktop's SDL software
// renderer, within a few levels per channel, and again after the browser took its context away and
// gave it back (as a phone does with a page it puts away).
//
// The pictures come from two builds: the web preset's picture page (tests/web/pictures, WebGL) and
// the default preset's reference_pictures tool (the desktop's PNGs, written when it is built).

import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { BundleServer } from './harness/bundle-server.js';
import { chromiumMissing, launchChromium } from './harness/chromium.js';
import { Picture } from './harness/picture.js';

const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageFolder = process.env.LAMPLIGHT_WEB_PICTURES ?? join(repository, 'build', 'web', 'tests', 'web', 'pictures');
const referenceFolder = process.env.LAMPLIGHT_REFERENCE_PICTURES ??
  join(repository, 'build', 'default', 'tests', 'web', 'pictures', 'reference');
// Levels per channel the two renderers may differ by: their rounding of blends and of colours
// weighted across a triangle (GL rounds where SDL truncates, and the desktop's software renderer
// blends see-through copies itself, within 2 levels of SDL's own arithmetic).
const tolerance = 4;

const skip = chromiumMissing() ?? false;

/** The desktop's pictures by scene name. */
function referencePictures() {
  const names = existsSync(referenceFolder) ? readdirSync(referenceFolder).filter((name) => name.endsWith('.png')) : [];
  if (names.length === 0) {
    throw new Error(`no reference pictures in ${referenceFolder}: build the default preset ` +
      '(`cmake --build --preset default`), or name the folder in LAMPLIGHT_REFERENCE_PICTURES');
  }
  return new Map(names.map((name) => [basename(name, '.png'), Picture.fromPng(readFileSync(join(referenceFolder, name)))]));
}

/** The largest difference of any channel of any pixel, and where (from the top left). `drawn` is
 * WebGL's RGBA, rows from the bottom. */
function worstDifference(drawn, reference) {
  let worst = { difference: 0, x: 0, y: 0, channel: 'r' };
  for (let y = 0; y < reference.height; ++y) {
    const row = (reference.height - 1 - y) * reference.width * 4;
    for (let x = 0; x < reference.width; ++x) {
      const expected = reference.at((x + 0.5) / reference.width, (y + 0.5) / reference.height);
      for (const [c, channel] of ['r', 'g', 'b'].entries()) {
        const difference = Math.abs(drawn[row + x * 4 + c] - expected[channel]);
        if (difference > worst.difference) {
          worst = { difference, x, y, channel };
        }
      }
    }
  }
  return worst;
}

describe('the WebGL renderer', { skip, timeout: 120_000 }, () => {
  let server;
  let browser;
  let page;
  const lines = [];
  const faults = [];

  before(async () => {
    if (!existsSync(join(pageFolder, 'pictures.js'))) {
      throw new Error(`no picture page in ${pageFolder}: build the web preset ` +
        '(`cmake --build --preset web`), or name the folder in LAMPLIGHT_WEB_PICTURES');
    }
    server = await new BundleServer(pageFolder).start();
    browser = await launchChromium();
    page = await browser.newPage();
    page.on('console', (message) => (message.type() === 'error' ? faults : lines).push(message.text()));
    page.on('pageerror', (error) => faults.push(error.message));
    await page.goto(`${server.url}pictures.html`);
    await page.waitForFunction(() => window.picturesReady === true);
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  /** Draws every scene in the page: WebGL's pictures by scene name. */
  async function drawPictures() {
    lines.length = 0;
    await page.evaluate(() => Module._DrawPictures());
    const pictures = new Map();
    for (const line of lines) {
      const [word, name, width, height, pixels] = line.split(' ');
      if (word === 'picture' && pixels !== undefined) {
        pictures.set(name, { width: Number(width), height: Number(height), rgba: Buffer.from(pixels, 'base64') });
      }
    }
    return pictures;
  }

  function assertDesktopPictures(pictures) {
    for (const [scene, reference] of referencePictures()) {
      const drawn = pictures.get(scene);
      assert.ok(drawn, `the browser did not draw ${scene}`);
      assert.deepEqual([drawn.width, drawn.height], [reference.width, reference.height], `${scene}'s size`);
      const worst = worstDifference(drawn.rgba, reference);
      assert.ok(worst.difference <= tolerance,
        `${scene} differs by ${worst.difference} levels of ${worst.channel} at (${worst.x}, ${worst.y}) from the top left`);
    }
  }

  it('paints the desktop renderer\'s pictures', async () => {
    assertDesktopPictures(await drawPictures());
    assert.deepEqual(faults, []);
  });

  it('paints them again once a lost context is given back', async () => {
    await page.evaluate(() => new Promise((resolve) => {
      const canvas = document.getElementById('canvas');
      const lose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
      canvas.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 0), { once: true });
      canvas.addEventListener('webglcontextrestored', () => setTimeout(resolve, 0), { once: true });
      lose.loseContext();
    }));
    assertDesktopPictures(await drawPictures());
    assert.deepEqual(faults, []);
  });
});
