// The game's sound through Web Audio in a real browser: suspended until the player first touches
// the page, mute, pause and loop reaching what already plays, one-shots over the music, silence while
// the page is hidden, and a destroyed clip silenced.
//
// The page is the web preset's audio check (tests/web/audio): the game's music and tap sound on one
// audio source, driven as the game drives its sources.

import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { BundleServer } from './harness/bundle-server.js';
import { chromiumMissing, launchChromium } from './harness/chromium.js';

const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageFolder = process.env.LAMPLIGHT_WEB_AUDIO ?? join(repository, 'build', 'web', 'tests', 'web', 'audio');
const skip = chromiumMissing() ?? false;

describe('the game\'s sound in a browser', { skip, timeout: 120_000 }, () => {
  let server;
  let browser;
  let page;
  const lines = [];
  const faults = [];

  before(async () => {
    if (!existsSync(join(pageFolder, 'audio.js'))) {
      throw new Error(`no audio page in ${pageFolder}: build the web preset (\`cmake --build --preset web\`), ` +
        'or name the folder in LAMPLIGHT_WEB_AUDIO');
    }
    server = await new BundleServer(pageFolder).start();
    browser = await launchChromium();
    page = await browser.newPage();
    page.on('console', (message) => (message.type() === 'error' ? faults : lines).push(message.text()));
    page.on('pageerror', (error) => faults.push(error.message));
    await page.goto(`${server.url}audio.html`);
    await page.waitForFunction(() => window.audioReady === true);
    assert.ok(lines.includes('audio check ready'), lines.join('\n'));
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  /** What the page's audio is doing: the context's state and each voice's volume and looping. */
  const audio = () => page.evaluate(() => {
    const { context, voices } = Module.lamplightAudio;
    return {
      state: context.state,
      voices: [...voices.values()].map((voice) => ({ volume: voice.gain.gain.value, loop: voice.node.loop })),
      rates: [...voices.values()].map((voice) => voice.node.playbackRate.value),
    };
  });
  const call = (name, ...values) => page.evaluate((f, v) => Module[f](...v), `_${name}`, values);
  const waitFor = (check) => page.waitForFunction(check, { timeout: 10_000 });

  it('resumes at the first touch and plays what was started before it', async () => {
    // A phone's browser holds a page's audio until the player touches it (this headless one lets
    // it play at once): held here as a phone would hold it.
    await page.evaluate(() => Module.lamplightAudio.context.suspend());
    await waitFor(() => Module.lamplightAudio.context.state === 'suspended');
    await call('PlayMusic');
    assert.equal(await call('MusicPlaying'), 1, 'started music counts as playing while it waits');
    await page.click('#touch');
    await waitFor(() => Module.lamplightAudio.context.state === 'running');
    assert.deepEqual((await audio()).voices, [{ volume: 1, loop: true }]);
  });

  it('plays an effect over the music at its own volume, and lets it end', async () => {
    await call('PlayEffect');
    assert.deepEqual((await audio()).voices, [{ volume: 1, loop: true }, { volume: 0.5, loop: false }]);
    await waitFor(() => Module.lamplightAudio.voices.size === 1);
    assert.equal(await call('MusicPlaying'), 1);
  });

  it('mutes and unmutes what already plays', async () => {
    await call('PlayEffect');
    await call('SetMuted', 1);
    assert.deepEqual((await audio()).voices.map((voice) => voice.volume), [0, 0]);
    await call('SetMuted', 0);
    assert.deepEqual((await audio()).voices.map((voice) => voice.volume).slice(0, 1), [1]);
    assert.equal(await call('MusicPlaying'), 1, 'muted music still plays');
  });

  it('holds what plays while its source is paused, and what it starts then, until unpaused', async () => {
    await waitFor(() => Module.lamplightAudio.voices.size === 1);
    await call('SetPaused', 1);
    await call('PlayEffect');
    const paused = await audio();
    assert.deepEqual(paused.voices.map((voice) => voice.volume), [0, 0]);
    assert.deepEqual(paused.rates, [0, 0]);
    await call('SetPaused', 0);
    const playing = await audio();
    assert.deepEqual(playing.voices.map((voice) => voice.volume), [1, 0.5]);
    assert.deepEqual(playing.rates, [1, 1]);
    assert.equal(await call('MusicPlaying'), 1);
  });

  it('stops looping the music when its source stops looping', async () => {
    await waitFor(() => Module.lamplightAudio.voices.size === 1);
    await call('SetLooping', 0);
    assert.deepEqual((await audio()).voices, [{ volume: 1, loop: false }]);
    await call('SetLooping', 1);
    assert.deepEqual((await audio()).voices, [{ volume: 1, loop: true }]);
  });

  it('is silent while the page is hidden and sounds again when it is shown', async () => {
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(() => document.visibilityState === 'hidden' && Module.lamplightAudio.context.state === 'suspended');
    await page.bringToFront();
    await waitFor(() => document.visibilityState === 'visible' && Module.lamplightAudio.context.state === 'running');
    await other.close();
    assert.equal(await call('MusicPlaying'), 1);
  });

  it('silences the music when its source stops or its clip is destroyed', async () => {
    await call('StopSounds');
    assert.equal(await call('MusicPlaying'), 0);
    assert.deepEqual((await audio()).voices, []);
    await call('PlayMusic');
    assert.equal(await call('MusicPlaying'), 1);
    await call('ForgetMusic');
    assert.equal(await call('MusicPlaying'), 0);
    assert.deepEqual((await audio()).voices, []);
    assert.deepEqual(faults, []);
  });
});
