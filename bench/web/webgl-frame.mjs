// The game's frames drawn by WebGL 2 in headless chromium under SwiftShader (software), on a phone
// screen of 1170 x 2532 device pixels (390 x 844 CSS pixels at 3x): level 1 in play, then its
// busiest window frames, the level-complete window popping in over the map with its confetti.
//
// Each frame that draws is timed from the start of the game's animation-frame callback until a
// one-pixel read-back after it returns, so the figure is the game's frame and all its drawing, not
// the display's 60 Hz pace (the browser's compositing of the canvas comes after, and is not in it). A phone has a GPU: this is a figure for comparing builds, with no goal.
//
//   node bench/web/webgl-frame.mjs

import { bundleFolder } from '../../tests/web/harness/bundle.js';
import { BundleServer } from '../../tests/web/harness/bundle-server.js';
import { launchChromium } from '../../tests/web/harness/chromium.js';
import { Phone } from '../../tests/web/harness/phone.js';
import { waitForScreen } from '../../tests/web/harness/screen-watch.js';
import { closeTutorial, levelCompleteWindowShows, swipeUpUntilLevelOneIsWon } from '../../tests/web/player.js';

// Installed before the page's scripts: finds the game's WebGL 2 context and times every frame that
// draws. Reading one pixel back waits until the GPU (here SwiftShader) has painted the whole frame.
function timeFrames() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  let gl = null;
  let drawCalls = 0;
  HTMLCanvasElement.prototype.getContext = function (type, ...options) {
    const context = getContext.call(this, type, ...options);
    if (type === 'webgl2' && context !== null && gl === null) {
      gl = context;
      for (const name of ['drawArrays', 'drawElements']) {
        const draw = context[name].bind(context);
        context[name] = (...values) => {
          ++drawCalls;
          draw(...values);
        };
      }
    }
    return context;
  };
  const requestFrame = window.requestAnimationFrame.bind(window);
  const pixel = new Uint8Array(4);
  window.lamplightFrames = [];
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    const start = performance.now();
    drawCalls = 0;
    callback(time);
    if (gl !== null && drawCalls > 0) {
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      window.lamplightFrames.push({ ms: performance.now() - start, drawCalls });
    }
  });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const framesSoFar = (phone) => phone.page.evaluate(() => window.lamplightFrames.length);

function summary(name, frames) {
  const sorted = frames.map((frame) => frame.ms).sort((a, b) => a - b);
  const at = (fraction) => sorted[Math.floor(fraction * (sorted.length - 1))].toFixed(1).padStart(6);
  const calls = Math.max(...frames.map((frame) => frame.drawCalls));
  return `${name.padEnd(24)} median ${at(0.5)} ms   p90 ${at(0.9)} ms   max ${at(1)} ms   ` +
    `(${frames.length} frames, up to ${calls} draw calls)`;
}

const server = await new BundleServer(bundleFolder()).start();
const browser = await launchChromium();
try {
  const phone = await Phone.open(await browser.createBrowserContext());
  await phone.page.evaluateOnNewDocument(timeFrames);
  await phone.goto(server.url);
  await phone.waitForLine('Level 1 started');
  await closeTutorial(phone);
  const playFrom = await framesSoFar(phone);
  await swipeUpUntilLevelOneIsWon(phone);
  const playTo = await framesSoFar(phone);
  await waitForScreen(phone, 'the level complete window', levelCompleteWindowShows);
  const windowFrom = await framesSoFar(phone);
  await pause(3000);
  const windowTo = await framesSoFar(phone);
  const { frames, size } = await phone.page.evaluate(() => {
    const canvas = document.querySelector('#canvas');
    return { frames: window.lamplightFrames, size: `${canvas.width} x ${canvas.height}` };
  });
  console.log(`WebGL 2 on SwiftShader, headless chromium, canvas ${size} device pixels`);
  console.log(summary('level 1 in play', frames.slice(playFrom, playTo)));
  console.log(summary('level complete window', frames.slice(windowFrom, windowTo)));
} finally {
  await browser.close();
  await server.stop();
}
