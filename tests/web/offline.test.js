// The game kept by its service worker: it starts with no network after the first visit, and a new
// build that the server offers replaces the cached one whole.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { bundleFolder } from './harness/bundle.js';
import { BundleServer } from './harness/bundle-server.js';
import { chromiumMissing, launchChromium } from './harness/chromium.js';
import { Phone } from './harness/phone.js';

const skip = chromiumMissing() ?? false;
const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

function bundleVersion(folder) {
  const match = /const BUNDLE_VERSION = '([^']*)'/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'));
  assert.ok(match, 'the bundle\'s sw.js names no version');
  return match[1];
}

/** What a new build does to the bundle: a changed page, and the service worker stamped anew. */
function rebuild(folder, marker) {
  const page = join(folder, 'index.html');
  writeFileSync(page, `${readFileSync(page, 'utf8')}\n<!-- ${marker} -->\n`);
  execFileSync('cmake', [`-DBUNDLE=${folder}`, `-DTEMPLATE=${join(repository, 'app', 'web', 'sw.js')}`,
    '-P', join(repository, 'tools', 'stamp_service_worker.cmake')], { stdio: 'pipe' });
}

async function waitUntilKeptFor(phone, version) {
  await phone.page.waitForFunction(async (wanted) => {
    const names = (await caches.keys()).filter((name) => name.startsWith('lamplight-'));
    return navigator.serviceWorker.controller !== null && names.length === 1 && names[0] === `lamplight-${wanted}`;
  }, { timeout: 45_000, polling: 250 }, version);
}

describe('the game offline', { skip, timeout: 180_000 }, () => {
  // A copy of the bundle, so that a test can build it anew without touching the real one.
  const folder = mkdtempSync(join(tmpdir(), 'lamplight-offline-'));
  let server;
  let browser;
  before(async () => {
    cpSync(bundleFolder(), folder, { recursive: true });
    server = await new BundleServer(folder).start();
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  it('starts with no network after the first visit, then takes a new build once it is served', async () => {
    const phone = await Phone.open(await browser.createBrowserContext());
    await phone.goto(server.url);
    await phone.waitForLine('Level 1 started');
    const first = bundleVersion(folder);
    await waitUntilKeptFor(phone, first);

    server.offline = true;
    let since = phone.mark;
    await phone.reload();
    await phone.waitForLine('Level 1 started', { since });
    assert.deepEqual(phone.errors.map((line) => line.text), []);

    // Back online with a new build: the visit that finds it still plays the old one, kept whole,
    // while the new one downloads; the next visit plays the new build, offline too.
    server.offline = false;
    rebuild(folder, 'the second build');
    const second = bundleVersion(folder);
    assert.notEqual(second, first);
    await phone.reload();
    await waitUntilKeptFor(phone, second);
    server.offline = true;
    since = phone.mark;
    await phone.reload();
    await phone.waitForLine('Level 1 started', { since });
    const page = await phone.page.content();
    assert.match(page, /the second build/);
  });
});
