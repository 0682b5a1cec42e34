// A screenshot's pixels, read from the PNG bytes the browser gives, so tests can look at the screen
// the way a player does: what colour is there.

import { inflateSync } from 'node:zlib';

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

export class Picture {
  #channels;
  #pixels;

  constructor(width, height, channels, pixels) {
    this.width = width;
    this.height = height;
    this.#channels = channels;
    this.#pixels = pixels;
  }

  /** Reads an 8-bit RGB or RGBA PNG that is not interlaced, as chromium writes its screenshots. */
  static fromPng(bytes) {
    if (bytes.length < 8 || !signature.equals(bytes.subarray(0, 8))) {
      throw new Error('not a PNG file');
    }
    let header = null;
    const data = [];
    for (let at = 8; at + 8 <= bytes.length;) {
      const length = bytes.readUInt32BE(at);
      const kind = bytes.toString('latin1', at + 4, at + 8);
      const body = bytes.subarray(at + 8, at + 8 + length);
      if (kind === 'IHDR') {
        header = {
          width: body.readUInt32BE(0),
          height: body.readUInt32BE(4),
          depth: body[8],
          colour: body[9],
          interlace: body[12],
        };
      } else if (kind === 'IDAT') {
        data.push(body);
      } else if (kind === 'IEND') {
        break;
      }
      at += 12 + length;
    }
    if (header === null || header.depth !== 8 || header.interlace !== 0 ||
        (header.colour !== 2 && header.colour !== 6)) {
      throw new Error('only 8-bit RGB or RGBA PNGs without interlacing are read');
    }
    const channels = header.colour === 6 ? 4 : 3;
    const pixels = Picture.#unfilter(inflateSync(Buffer.concat(data)), header.width, header.height,
      channels);
    return new Picture(header.width, header.height, channels, pixels);
  }

  /** The colour at a point given as fractions of the width and height from the top left. */
  at(x, y) {
    const column = Math.min(this.width - 1, Math.floor(x * this.width));
    const row = Math.min(this.height - 1, Math.floor(y * this.height));
    const index = (row * this.width + column) * this.#channels;
    return {
      r: this.#pixels[index],
      g: this.#pixels[index + 1],
      b: this.#pixels[index + 2],
    };
  }

  // Undoes the per-row filters of the PNG format (none, sub, up, average, Paeth).
  static #unfilter(raw, width, height, channels) {
    const stride = width * channels;
    if (raw.length !== height * (stride + 1)) {
      throw new Error('the PNG data has the wrong size for its picture');
    }
    const out = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
      const filter = raw[y * (stride + 1)];
      const source = y * (stride + 1) + 1;
      const row = y * stride;
      for (let i = 0; i < stride; ++i) {
        const left = i >= channels ? out[row + i - channels] : 0;
        const up = y > 0 ? out[row - stride + i] : 0;
        const upLeft = y > 0 && i >= channels ? out[row - stride + i - channels] : 0;
        let predicted;
        switch (filter) {
          case 0: predicted = 0; break;
          case 1: predicted = left; break;
          case 2: predicted = up; break;
          case 3: predicted = (left + up) >> 1; break;
          case 4: predicted = Picture.#paeth(left, up, upLeft); break;
          default: throw new Error(`unknown PNG row filter ${filter}`);
        }
        out[row + i] = (raw[source + i] + predicted) & 0xff;
      }
    }
    return out;
  }

  static #paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    if (pa <= pb && pa <= pc) {
      return a;
    }
    return pb <= pc ? b : c;
  }
}

/** The lamp gold of everything the player presses (buttons, a switch that is on). */
export function isGold({ r, g, b }) {
  return r > 200 && g > 140 && b < 140;
}

/**
 * The blue-violet of the game's panels and windows: blue well above green, which the map's meadow
 * and the darker ground around it (blue only a little above green) are not.
 */
export function isPanel({ r, g, b }) {
  return b > r && b > g + 25 && b > 60 && r < 90;
}
