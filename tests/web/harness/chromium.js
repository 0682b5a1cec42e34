// Debian's chromium, headless with WebGL 2 drawn in software by SwiftShader.

import { accessSync, constants } from 'node:fs';
import puppeteer from 'puppeteer-core';

/** Where chromium is: $LAMPLIGHT_CHROMIUM, else Debian's /usr/bin/chromium. */
export const chromiumPath = process.env.LAMPLIGHT_CHROMIUM ?? '/usr/bin/chromium';

/** Why the browser tests cannot run here, or null when chromium is installed. */
export function chromiumMissing() {
  try {
    accessSync(chromiumPath, constants.X_OK);
    return null;
  } catch {
    return `chromium is not installed at ${chromiumPath} (tools/setup.sh installs it; ` +
      'LAMPLIGHT_CHROMIUM names another)';
  }
}

/** Starts a fresh headless chromium with an empty profile of its own. */
export async function launchChromium() {
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--headless=new',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--no-first-run',
      '--no-default-browser-check',
      // CI runs as root, where chromium's sandbox cannot start.
      '--no-sandbox',
      // The game's sounds are started by the first touch, as a phone's browser wants.
      '--autoplay-policy=user-gesture-required',
    ],
    // The phone's screen is set per page.
    defaultViewport: null,
    protocolTimeout: 60_000,
  });
}
