// The browser's WebGL renderer paints the same fixed draw lists as the desktop's SDL software
// renderer, within a few levels per channel, and again after the browser took its context away and
// gave it back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The wasm picture program with its page, and the desktop's pictures of the same scenes.
const programFolder = process.env.LAMPLIGHT_WEB_PICTURES ?? path.join(root, 'build/web/tests/web/pictures');
const referenceFolder =
  process.env.LAMPLIGHT_REFERENCE_PICTURES ?? path.join(root, 'build/default/tests/web/pictures/reference');
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
// Levels per channel the two renderers may differ by: their rounding of blends and of colours
// weighted across a triangle.
const kTolerance = 3;

// An 8-bit RGBA PNG with unfiltered rows, as the reference tool writes them: { width, height, rgba }
// with rows from the top.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', `${file} is not a PNG file`);
  let width = 0;
  let height = 0;
  const data = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString('latin1');
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.deepEqual([body[8], body[9], body[12]], [8, 6, 0], `${file}: not 8-bit RGBA without interlacing`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = y * (width * 4 + 1);
    assert.equal(raw[row], 0, `${file}: row ${y} is filtered`);
    raw.copy(rgba, y * width * 4, row + 1, row + 1 + width * 4);
  }
  return { width, height, rgba };
}

// The largest difference of any channel of any pixel, and where (columns from the left, rows from
// the top). `drawn` is WebGL's picture: rows from the bottom, alpha left out (the canvas has none).
function compare(drawn, reference) {
  let worst = { difference: 0, x: 0, y: 0 };
  for (let y = 0; y < reference.height; ++y) {
    const drawnRow = (reference.height - 1 - y) * reference.width * 4;
    for (let x = 0; x < reference.width; ++x) {
      for (let c = 0; c < 3; ++c) {
        const difference = Math.abs(drawn[drawnRow + x * 4 + c] - reference.rgba[(y * reference.width + x) * 4 + c]);
        if (difference > worst.difference) {
          worst = { difference, x, y, channel: 'rgb'[c] };
        }
      }
    }
  }
  return worst;
}

function serve(folder) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const file = path.join(folder, path.normalize(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Draws every scene in the page and gives the pictures by name.
async function drawPictures(page, lines) {
  lines.length = 0;
  await page.evaluate(() => Module._DrawPictures());
  const pictures = new Map();
  for (const line of lines) {
    const [word, name, width, height, pixels] = line.split(' ');
    if (word === 'picture' && pixels !== undefined) {
      pictures.set(name, { width: Number(width), height: Number(height), rgba: Buffer.from(pixels, 'base64') });
    }
  }
  return pictures;
}

function assertSamePictures(pictures, when) {
  const names = fs.readdirSync(referenceFolder).filter((name) => name.endsWith('.png'));
  assert.ok(names.length > 0, `no reference pictures in ${referenceFolder}`);
  for (const name of names) {
    const scene = path.basename(name, '.png');
    const reference = readPng(path.join(referenceFolder, name));
    const drawn = pictures.get(scene);
    assert.ok(drawn, `${when}: the browser did not draw ${scene}`);
    assert.deepEqual([drawn.width, drawn.height], [reference.width, reference.height], `${when}: ${scene}'s size`);
    const worst = compare(drawn.rgba, reference);
    assert.ok(
      worst.difference <= kTolerance,
      `${when}: ${scene} differs by ${worst.difference} levels of ${worst.channel} at (${worst.x}, ${worst.y}) from the top left`,
    );
  }
}

test('WebGL paints the desktop renderer\'s pictures', async (t) => {
  if (!fs.existsSync(chromiumPath)) {
    t.skip(`${chromiumPath} is missing (tools/setup.sh installs chromium)`);
    return;
  }
  for (const file of [path.join(programFolder, 'pictures.js'), referenceFolder]) {
    assert.ok(fs.existsSync(file), `${file} is missing: build the web and default presets first`);
  }
  const { default: puppeteer } = await import('puppeteer-core');
  const server = await serve(programFolder);
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    const page = await browser.newPage();
    const lines = [];
    const errors = [];
    page.on('console', (message) => (message.type() === 'error' ? errors : lines).push(message.text()));
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/pictures.html`);
    await page.waitForFunction(() => window.picturesReady === true);
    assert.ok(lines.includes('picture renderer ready'), `no WebGL 2: ${lines.join('\n')}`);

    assertSamePictures(await drawPictures(page, lines), 'first drawing');

    // A phone drops the context of a page it puts away, and gives it back when the page returns.
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          const canvas = document.getElementById('canvas');
          const lose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
          canvas.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 0), { once: true });
          canvas.addEventListener('webglcontextrestored', () => setTimeout(resolve, 0), { once: true });
          lose.loseContext();
        }),
    );
    assertSamePictures(await drawPictures(page, lines), 'after the context came back');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
  }
});
