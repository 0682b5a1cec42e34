// Lamplight's service worker: keeps the whole game in one cache per build, so that after the first
// visit the game starts with no network, and a new build replaces the old one whole.
//
// The build writes its own version into BUNDLE_VERSION (tools/stamp_service_worker.cmake, a digest of
// every other file of the bundle). A new build therefore changes this file's bytes, which is what
// makes the browser install the new worker: it downloads the new bundle into a cache of its own and,
// only once every file has arrived, takes over and deletes the caches of older builds. A bundle is
// never a mix of two builds, and a download that fails leaves the old build playing.

const BUNDLE_VERSION = '@LAMPLIGHT_BUNDLE_VERSION@';
const CACHE_PREFIX = 'lamplight-';
const CACHE = `${CACHE_PREFIX}${BUNDLE_VERSION}`;

// Everything the page loads, relative to this worker.
const BUNDLE_FILES = [
  'index.html',
  'lamplight.js',
  'lamplight.wasm',
  'lamplight.data',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
];

function stamped() {
  return !BUNDLE_VERSION.startsWith('@');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    if (!stamped()) {
      // A worker whose build did not say which build it is could never be replaced by a newer one.
      throw new Error('sw.js was copied without its build version; the game is not kept for offline play');
    }
    const cache = await caches.open(CACHE);
    // Past the HTTP cache: a copy it still holds of the old build must not go into the new cache.
    await cache.addAll(BUNDLE_FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names
      .filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Any address of the game's page is the page itself.
    const key = request.mode === 'navigate' ? 'index.html' : request;
    return (await cache.match(key, { ignoreSearch: true })) ?? fetch(request);
  })());
});
