// Serves a built web bundle on a loopback port, as a plain static web server would.
//
// The server can be taken "offline": it then drops every connection without an answer, the way a
// phone without network sees it, so tests can prove that the service worker starts the game alone.

import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const contentTypes = new Map([
  ['.html', 'text/html; charset=utf-8'],
  ['.js', 'text/javascript; charset=utf-8'],
  ['.wasm', 'application/wasm'],
  ['.data', 'application/octet-stream'],
  ['.webmanifest', 'application/manifest+json'],
  ['.json', 'application/json'],
  ['.png', 'image/png'],
  ['.css', 'text/css; charset=utf-8'],
]);

export class BundleServer {
  #root;
  #server = null;
  #offline = false;
  #requests = [];

  constructor(root) {
    this.#root = normalize(root);
  }

  /** Starts listening on 127.0.0.1 at a free port; resolves once it accepts connections. */
  async start(port = 0) {
    this.#server = createServer((request, response) => this.#answer(request, response));
    await new Promise((resolve, reject) => {
      this.#server.once('error', reject);
      this.#server.listen(port, '127.0.0.1', resolve);
    });
    return this;
  }

  async stop() {
    if (this.#server === null) {
      return;
    }
    this.#server.closeAllConnections();
    await new Promise((resolve) => this.#server.close(resolve));
    this.#server = null;
  }

  get origin() {
    return `http://127.0.0.1:${this.#server.address().port}`;
  }

  get url() {
    return `${this.origin}/`;
  }

  /** While offline every request is dropped unanswered, as with no network at all. */
  set offline(value) {
    this.#offline = value;
    if (value) {
      this.#server.closeIdleConnections();
    }
  }

  /** The paths asked for so far (offline ones too), in order. */
  get requests() {
    return [...this.#requests];
  }

  async #answer(request, response) {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    this.#requests.push(path);
    if (this.#offline) {
      request.socket.destroy();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = this.#fileFor(path);
    if (file === null) {
      response.writeHead(404).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) {
        response.writeHead(404).end();
        return;
      }
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': contentTypes.get(extname(file)) ?? 'application/octet-stream',
        'Content-Length': body.length,
        // Always asked again: what a warm start gets from its caches is the service worker's doing.
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      response.writeHead(error.code === 'ENOENT' ? 404 : 500).end();
    }
  }

  /** The file under the root for a request path, or null when the path climbs out of it. */
  #fileFor(path) {
    const relative = path.endsWith('/') ? `${path}index.html` : path;
    const file = normalize(join(this.#root, relative));
    return file === this.#root || file.startsWith(this.#root + sep) ? file : null;
  }
}
