// Where the game's controls are on a portrait phone, as fractions of the screen's width and height
// from the top left. The UI is laid out for a 1242 x 2688 screen and scaled to fit, so on a phone of
// that shape (390 x 844 is one) these points land on the same controls.

export const controls = Object.freeze({
  tutorialNext: { x: 0.5, y: 0.708 },
  levelCompleteNext: { x: 0.5, y: 0.578 },
  settingsButton: { x: 0.098, y: 0.048 },
  settingsClose: { x: 0.811, y: 0.321 },
  musicSwitch: { x: 0.741, y: 0.429 },
  soundSwitch: { x: 0.741, y: 0.5 },
  vibrationSwitch: { x: 0.741, y: 0.57 },
});

// Points of the screen that tell what is up: the tutorial's Next button and panel, the level
// complete window's panel and Next button (off the lit road), two corners of the settings panel
// (covered only once its pop-in has grown to full size), and the left half of each settings
// switch, gold while the switch is on.
export const probes = Object.freeze({
  tutorialButton: { x: 0.35, y: 0.708 },
  tutorialPanel: { x: 0.15, y: 0.3 },
  levelCompletePanel: { x: 0.15, y: 0.42 },
  levelCompleteButton: { x: 0.32, y: 0.578 },
  settingsPanelCorners: [{ x: 0.2, y: 0.3 }, { x: 0.8, y: 0.7 }],
  musicOn: { x: 0.685, y: 0.429 },
  soundOn: { x: 0.685, y: 0.5 },
  vibrationOn: { x: 0.685, y: 0.57 },
});
