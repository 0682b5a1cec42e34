// What a phone reads to put the game on its home screen: the manifest and its icons, the icons
// being what tools/make_icons.py draws.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, it } from 'node:test';
import { Picture } from './harness/picture.js';

const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const web = join(repository, 'app', 'web');
const manifest = JSON.parse(readFileSync(join(web, 'manifest.webmanifest'), 'utf8'));

// The night ground of the game's palette, the colour of the splash screen and the status bar.
function paletteNight() {
  const palette = readFileSync(join(repository, 'tools', 'palette.py'), 'utf8');
  return `#${/^NIGHT = rgb\("([0-9A-Fa-f]{6})"\)/m.exec(palette)[1]}`.toUpperCase();
}

describe('the web app manifest', () => {
  it('installs the game by name, standalone and in portrait, in the evening palette', () => {
    assert.equal(manifest.name, 'Lamplight');
    assert.equal(manifest.short_name, 'Lamplight');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.start_url, './');
    assert.equal(manifest.theme_color.toUpperCase(), paletteNight());
    assert.equal(manifest.background_color.toUpperCase(), paletteNight());
  });

  const wanted = [
    { sizes: '192x192', purpose: 'any' },
    { sizes: '512x512', purpose: 'any' },
    { sizes: '512x512', purpose: 'maskable' },
  ];
  for (const { sizes, purpose } of wanted) {
    it(`names a ${sizes} PNG icon for "${purpose}" that is that size`, () => {
      const icon = manifest.icons.find((entry) => entry.sizes === sizes && entry.purpose === purpose);
      assert.ok(icon, `no ${sizes} icon for ${purpose}`);
      assert.equal(icon.type, 'image/png');
      const picture = Picture.fromPng(readFileSync(join(web, icon.src)));
      assert.equal(`${picture.width}x${picture.height}`, sizes);
    });
  }

  it('has icons that are exactly what tools/make_icons.py draws', () => {
    const run = spawnSync('python3', [join(repository, 'tools', 'make_icons.py'), '--check'], { encoding: 'utf8' });
    assert.equal(run.error, undefined, `python3 could not run: ${run.error}`);
    assert.equal(run.status, 0, run.stderr);
  });
});
