// Where the built web bundle is: $LAMPLIGHT_WEB_BUNDLE, else what the `web` preset builds.

import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

/** The folder that holds the page and everything it loads, or throws saying how to build it. */
export function bundleFolder() {
  const candidates = process.env.LAMPLIGHT_WEB_BUNDLE
    ? [resolve(process.env.LAMPLIGHT_WEB_BUNDLE)]
    : [join(repository, 'build', 'web', 'app', 'web', 'bundle'), join(repository, 'build', 'web', 'app', 'web')];
  const found = candidates.find((folder) => existsSync(join(folder, 'index.html')));
  if (found === undefined) {
    throw new Error(`no web bundle (index.html) in ${candidates.join(' or ')}: build it with ` +
      '`cmake --preset web && cmake --build --preset web`, or name it in LAMPLIGHT_WEB_BUNDLE');
  }
  return found;
}

/** Where the tests leave their screenshots for people to look at. */
export const screenshotFolder = process.env.LAMPLIGHT_WEB_SCREENSHOTS ?? join(repository, 'build', 'web', 'screenshots');
