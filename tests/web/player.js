// What a player does in the game with a finger, and what the screen shows in answer, in the game's
// terms: the tutorial, the first junction, the result window, the settings switches.

import { controls, probes } from './harness/layout.js';
import { Picture, isGold, isPanel } from './harness/picture.js';
import { waitForScreen } from './harness/screen-watch.js';

export function tutorialShows(picture) {
  return isGold(picture.at(probes.tutorialButton.x, probes.tutorialButton.y)) &&
    isPanel(picture.at(probes.tutorialPanel.x, probes.tutorialPanel.y));
}

export function levelCompleteWindowShows(picture) {
  return isPanel(picture.at(probes.levelCompletePanel.x, probes.levelCompletePanel.y)) &&
    isGold(picture.at(probes.levelCompleteButton.x, probes.levelCompleteButton.y));
}

/** Which settings switches are on, read from the open settings window. */
export function switchesOn(picture) {
  return {
    music: isGold(picture.at(probes.musicOn.x, probes.musicOn.y)),
    sound: isGold(picture.at(probes.soundOn.x, probes.soundOn.y)),
    vibration: isGold(picture.at(probes.vibrationOn.x, probes.vibrationOn.y)),
  };
}

// A new player's level 1 has the first start's two pages and one for each new kind of house.
const kMostTutorialPages = 8;

/** Closes the tutorial through its pages' Next button, as a player taps through them. */
export async function closeTutorial(phone) {
  await waitForScreen(phone, 'the tutorial', tutorialShows, { name: 'tutorial' });
  for (let page = 0; page < kMostTutorialPages; ++page) {
    await phone.tap(controls.tutorialNext.x, controls.tutorialNext.y);
    // The next page comes in with the same button at the same place.
    await new Promise((resolve) => setTimeout(resolve, 700));
    const picture = Picture.fromPng(Buffer.from(await phone.screenshot()));
    if (!tutorialShows(picture)) {
      return;
    }
  }
  await waitForScreen(phone, 'the level without the tutorial', (picture) => !tutorialShows(picture),
    { name: 'tutorial-closed' });
}

/**
 * Swipes up at level 1's junction until the level is won. A swipe counts only once the leading
 * unit waits at the junction, so, like a player whose first swipe came too early, it swipes again
 * every two seconds until the units walk on; swipes made while they walk are ignored by the game.
 */
export async function swipeUpUntilLevelOneIsWon(phone, { timeout = 60_000 } = {}) {
  const since = phone.mark;
  const won = phone.waitForLine('Level 1 complete', { since, timeout });
  let swiping = true;
  won.finally(() => { swiping = false; }).catch(() => {});
  const swipes = (async () => {
    for (let i = 0; i < 5 && swiping; ++i) {
      await phone.swipe('up');
      await new Promise((resolve) => setTimeout(resolve, 2000));
    }
  })();
  await won;
  await swipes;
}

export async function closeSettings(phone) {
  await phone.tap(controls.settingsClose.x, controls.settingsClose.y);
  return waitForScreen(phone, 'the level without the settings window',
    (picture) => !probes.settingsPanelCorners.some((point) => isPanel(picture.at(point.x, point.y))),
    { name: 'settings-closed' });
}

/** Opens the settings window and reads its switches once it has settled. */
export async function openSettings(phone) {
  await phone.tap(controls.settingsButton.x, controls.settingsButton.y);
  // The tutorial's panel covers the same corners: the settings window is the panel without it.
  const panelShows = (picture) => !tutorialShows(picture) &&
    probes.settingsPanelCorners.every((point) => isPanel(picture.at(point.x, point.y)));
  await waitForScreen(phone, 'the settings window', panelShows, { name: 'settings' });
  // The window pops in past its full size and back: the switches are read once three looks agree.
  const readings = [];
  await waitForScreen(phone, 'the settings window at rest', (picture) => {
    readings.push(JSON.stringify(panelShows(picture) ? switchesOn(picture) : null));
    const last = readings.slice(-3);
    return last.length === 3 && last[0] !== 'null' && last.every((reading) => reading === last[0]);
  }, { name: 'settings-at-rest' });
  return JSON.parse(readings.at(-1));
}

/** Waits until the page's message line over the game shows a text that matches; returns the text. */
export async function waitForPageMessage(phone, pattern, { timeout = 30_000 } = {}) {
  const handle = await phone.page.waitForFunction((source, flags) => {
    const message = document.getElementById('message');
    const text = message !== null && !message.hidden ? message.textContent : '';
    return new RegExp(source, flags).test(text) && text;
  }, { timeout, polling: 200 }, pattern.source, pattern.flags);
  return handle.jsonValue();
}
