// The web bundle's size as a phone downloads it: each file raw and gzipped (level 9, as a web
// server compresses static files ahead of time), and the total against the 3 MB gzip goal.
//
//   node bench/web/bundle-size.mjs [bundle folder]     (default: what the web preset builds)

import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { bundleFolder } from '../../tests/web/harness/bundle.js';

const goalGzip = 3 * 1000 * 1000;

function filesUnder(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

const folder = process.argv[2] ?? bundleFolder();
const rows = filesUnder(folder).sort().map((path) => {
  const bytes = readFileSync(path);
  return { file: relative(folder, path), raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
});
const total = rows.reduce((sum, row) => ({ raw: sum.raw + row.raw, gzip: sum.gzip + row.gzip }), { raw: 0, gzip: 0 });

const kb = (bytes) => `${(bytes / 1000).toFixed(1)} kB`.padStart(11);
console.log(`${'file'.padEnd(28)}${'raw'.padStart(11)}${'gzip -9'.padStart(11)}`);
for (const row of rows) {
  console.log(`${row.file.padEnd(28)}${kb(row.raw)}${kb(row.gzip)}`);
}
console.log(`${'total'.padEnd(28)}${kb(total.raw)}${kb(total.gzip)}`);
console.log(`goal: at most ${(goalGzip / 1e6).toFixed(1)} MB gzip in all: ${total.gzip <= goalGzip ? 'met' : 'MISSED'}`);
