// The test harness's own parts that need no browser: the bundle server and the screenshot reader.

import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { after, before, describe, it } from 'node:test';
import { BundleServer } from './harness/bundle-server.js';
import { Picture } from './harness/picture.js';

describe('the bundle server', () => {
  const root = mkdtempSync(join(tmpdir(), 'lamplight-bundle-'));
  const outside = `${root}-secret.txt`;
  let server;
  before(async () => {
    writeFileSync(join(root, 'index.html'), '<!doctype html>');
    writeFileSync(join(root, 'lamplight.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
    mkdirSync(join(root, 'icons'));
    writeFileSync(join(root, 'icons', 'icon-192.png'), 'png');
    writeFileSync(outside, 'not to be served');
    server = await new BundleServer(root).start();
  });
  after(async () => {
    await server.stop();
    rmSync(root, { recursive: true });
    rmSync(outside);
  });

  const cases = [
    { path: '/', status: 200, type: 'text/html; charset=utf-8' },
    { path: '/index.html', status: 200, type: 'text/html; charset=utf-8' },
    { path: '/lamplight.wasm', status: 200, type: 'application/wasm' },
    { path: '/icons/icon-192.png', status: 200, type: 'image/png' },
    { path: '/icons', status: 404 },
    { path: '/missing.js', status: 404 },
    { path: `/..%2F${encodeURIComponent(outside.split('/').pop())}`, status: 404 },
  ];
  for (const { path, status, type } of cases) {
    it(`answers ${path} with ${status}`, async () => {
      const response = await fetch(`${server.origin}${path}`);
      assert.equal(response.status, status);
      if (type !== undefined) {
        assert.equal(response.headers.get('content-type'), type);
      }
    });
  }

  it('refuses to change anything', async () => {
    const response = await fetch(server.url, { method: 'POST', body: 'x' });
    assert.equal(response.status, 405);
  });

  it('drops every request while offline and serves again once back', async () => {
    server.offline = true;
    await assert.rejects(fetch(server.url));
    server.offline = false;
    assert.equal((await fetch(server.url)).status, 200);
    assert.deepEqual(server.requests.slice(-2), ['/', '/']);
  });
});

// Writes a PNG the way an encoder may: one chosen filter per row, from raw RGB or RGBA rows.
function encodePng(width, height, channels, pixels, filters) {
  const stride = width * channels;
  const raw = [];
  for (let y = 0; y < height; ++y) {
    const filter = filters[y % filters.length];
    raw.push(filter);
    for (let i = 0; i < stride; ++i) {
      const at = y * stride + i;
      const left = i >= channels ? pixels[at - channels] : 0;
      const up = y > 0 ? pixels[at - stride] : 0;
      const upLeft = y > 0 && i >= channels ? pixels[at - stride - channels] : 0;
      const p = left + up - upLeft;
      const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
      const paeth = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      const predicted = [0, left, up, (left + up) >> 1, paeth][filter];
      raw.push((pixels[at] - predicted) & 0xff);
    }
  }
  const chunk = (kind, body) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    return Buffer.concat([length, Buffer.from(kind, 'latin1'), body, Buffer.alloc(4)]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = channels === 4 ? 6 : 2;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.from(raw))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

describe('the screenshot reader', () => {
  const width = 5;
  const height = 4;
  const pixelsOf = (channels) => Array.from({ length: width * height * channels }, (_, i) => (i * 37 + 11) % 256);

  const cases = [
    { name: 'RGB, no filter', channels: 3, filters: [0] },
    { name: 'RGBA, sub', channels: 4, filters: [1] },
    { name: 'RGB, up', channels: 3, filters: [2] },
    { name: 'RGBA, average', channels: 4, filters: [3] },
    { name: 'RGB, Paeth', channels: 3, filters: [4] },
    { name: 'RGBA, every filter in turn', channels: 4, filters: [4, 3, 2, 1] },
  ];
  for (const { name, channels, filters } of cases) {
    it(`reads ${name}`, () => {
      const pixels = pixelsOf(channels);
      const picture = Picture.fromPng(encodePng(width, height, channels, pixels, filters));
      assert.equal(picture.width, width);
      assert.equal(picture.height, height);
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const at = (y * width + x) * channels;
          assert.deepEqual(picture.at((x + 0.5) / width, (y + 0.5) / height),
            { r: pixels[at], g: pixels[at + 1], b: pixels[at + 2] }, `pixel ${x}, ${y}`);
        }
      }
    });
  }

  it('refuses what it cannot read', () => {
    assert.throws(() => Picture.fromPng(Buffer.from('GIF89a')), /not a PNG/);
    const grey = encodePng(2, 2, 3, pixelsOf(3).slice(0, 12), [0]);
    grey[8 + 8 + 9] = 0;  // the colour type in IHDR: greyscale
    assert.throws(() => Picture.fromPng(grey), /only 8-bit RGB or RGBA/);
  });
});
