// The game offline. When this worker installs it caches, under this version's name, every file
// the page needs, and the images of the one scale the page said it uses; a page that tells it
// a scale gets that scale's images cached too. A new version installs beside this one and takes
// over only once no page of it is open: a game under way never changes, the next launch has it.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;    // beside this file: the page, its code, fonts, sounds...
const SCALES = @SCALES@;  // the images, by scale
const CACHE = 'tavin-' + VERSION;
const SETTINGS = 'tavin-page';  // what the page told: its scale, kept across versions

// A name with its content's hash is the same file wherever it comes from, the HTTP cache
// included (the page has usually fetched it already); any other name is fetched past that cache,
// which may hold an older copy.
const HASHED = /\.[0-9a-f]{8,}\.[A-Za-z0-9]+$/;
function reloaded(files) {
  return files.map((file) => HASHED.test(file) ? file : new Request(file, {cache: 'reload'}));
}

async function keptScale() {
  const kept = await (await caches.open(SETTINGS)).match('scale');
  return kept ? kept.text() : null;
}

async function cacheScale(scale) {
  const cache = await caches.open(CACHE);
  const missing = [];
  for (const file of SCALES[scale] || []) if (!(await cache.match(file))) missing.push(file);
  await cache.addAll(reloaded(missing));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await (await caches.open(CACHE)).addAll(reloaded(FILES));
    const scale = await keptScale();
    if (scale) await cacheScale(scale);
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('tavin-') && name !== CACHE && name !== SETTINGS)
    .map((name) => caches.delete(name)))));
});

// {scale}: the page's scale, answered on the message's port once its images are cached.
self.addEventListener('message', (event) => {
  const scale = event.data && event.data.scale;
  if (!SCALES[scale]) return;
  const port = event.ports[0];
  event.waitUntil((async () => {
    await (await caches.open(SETTINGS)).put('scale', new Response(scale));
    await cacheScale(scale);
    if (port) port.postMessage({cached: scale});
  })().catch((error) => port && port.postMessage({failed: String(error)})));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page under any query (?trace, ?script=NAME) is the one page.
  const navigation = request.mode === 'navigate';
  const key = navigation ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, {ignoreSearch: navigation}))
    .then((cached) => cached || fetch(request)));
});
