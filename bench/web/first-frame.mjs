// Time from navigation to the game's first interactive frame in headless chromium, served from the
// local loopback server: cold (a first visit: nothing cached) and warm (a later visit, the bundle
// kept by the service worker). The first interactive frame is the first frame the browser starts
// after the game logs "Level 1 started"; times are the page's own clock from navigation start.
//
//   node bench/web/first-frame.mjs [runs]      (default 5 of each; goal: 1.5 s cold)

import { bundleFolder } from '../../tests/web/harness/bundle.js';
import { BundleServer } from '../../tests/web/harness/bundle-server.js';
import { launchChromium } from '../../tests/web/harness/chromium.js';
import { Phone } from '../../tests/web/harness/phone.js';

const runs = Number(process.argv[2] ?? 5);
const goalColdMs = 1500;

// Installed in the page before its own scripts: notes when the game says it is playing, and when
// the browser starts the next frame.
function watchForFirstFrame() {
  const log = console.log;
  console.log = (...values) => {
    if (window.lamplightBench === undefined && String(values[0]).trimEnd().endsWith('Level 1 started')) {
      window.lamplightBench = { started: performance.now() };
      requestAnimationFrame(() => { window.lamplightBench.frame = performance.now(); });
    }
    log.apply(console, values);
  };
}

async function timeVisit(phone, url) {
  await phone.page.evaluateOnNewDocument(watchForFirstFrame);
  await phone.goto(url);
  const handle = await phone.page.waitForFunction(() => window.lamplightBench?.frame !== undefined && window.lamplightBench,
    { timeout: 60_000, polling: 50 });
  return handle.jsonValue();
}

async function waitForServiceWorker(phone) {
  await phone.page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
    (await caches.keys()).some((name) => name.startsWith('lamplight-')), { timeout: 60_000, polling: 100 });
}

function summary(name, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${name.padEnd(6)} median ${median.toFixed(0).padStart(5)} ms   min ${sorted[0].toFixed(0).padStart(5)} ms   ` +
    `max ${sorted.at(-1).toFixed(0).padStart(5)} ms   (${times.length} runs)`;
}

const server = await new BundleServer(bundleFolder()).start();
const browser = await launchChromium();
const cold = [];
const warm = [];
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.createBrowserContext();
    const phone = await Phone.open(context);
    cold.push((await timeVisit(phone, server.url)).frame);
    await waitForServiceWorker(phone);
    await phone.close();
    const again = await Phone.open(context);
    warm.push((await timeVisit(again, server.url)).frame);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
console.log('navigation to the first interactive frame, headless chromium, loopback server, 390 x 844 at 3x');
console.log(summary('cold', cold));
console.log(summary('warm', warm));
const coldMedian = [...cold].sort((a, b) => a - b)[Math.floor(cold.length / 2)];
console.log(`goal: at most ${goalColdMs} ms cold: ${coldMedian <= goalColdMs ? 'met' : 'MISSED'}`);
