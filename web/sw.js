// The game offline. When this worker installs it caches, under this version's name, every file
// the page needs, and the images of the one scale the page said it uses; a page that tells it
// a scale gets that scale's images cached too. A new version installs beside this one and takes
// over only once no page of it is open: a game under way never changes, the next launch has it.
// Only checked copies are cached (web/intact.js, put in front of this file's functions); the
// cache heals itself: a file missing from it (Cache Storage emptied under the worker) is put
// back with every other missing one, and a page that found a copy bad asks past the caches,
// which replaces the copy kept.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;    // beside this file: the page, its code, fonts, sounds...
const SCALES = @SCALES@;  // the images, by scale
// The files named without their content's hash (the page, its own scripts and style), by the
// hash of this version's bytes: a copy cut short by a deploy caught mid-copy, or of another
// build, is never cached as this version's, where it would stay for the version's life.
const DIGESTS = new Map(Object.entries(@DIGESTS@)
  .map(([file, digest]) => [new URL(file, self.location.href).href, digest]));
const CACHE = 'tavin-' + VERSION;
const SETTINGS = 'tavin-page';  // what the page told: its scale, kept across versions
const OURS = new Set([...FILES, ...Object.values(SCALES).flat()]
  .map((file) => new URL(file, self.location.href).href));

// @INTACT@

// Whether `response`, an intact copy of `url`, holds this version's bytes (a hashed name's
// are its own).
async function ofThisVersion(url, response) {
  const digest = DIGESTS.get(new URL(url, self.location.href).href);
  return !digest || (await sha256Of(response)) === digest;
}

// A name with its content's hash is the same file wherever it comes from, the HTTP cache
// included (the page has usually fetched it already); any other name is fetched past that cache,
// which may hold an older copy.
async function store(cache, files) {
  const missing = [];
  for (const file of files) if (!(await cache.match(file))) missing.push(file);
  await Promise.all(missing.map(async (file) => {
    const response = await (HASHED_NAME.test(file) ? fetchIntact(file) : refetchPastCaches(file));
    if (!(await ofThisVersion(file, response))) throw new Error(file + ': not this version\'s');
    await cache.put(file, response);
  }));
}

async function keptScale() {
  const kept = await (await caches.open(SETTINGS)).match('scale');
  return kept ? kept.text() : null;
}

async function cacheScale(scale) {
  await store(await caches.open(CACHE), SCALES[scale] || []);
}

// Every file of this version missing from its cache, and the kept scale's images.
let refilling = null;
function refill() {
  refilling = refilling || (async () => {
    await store(await caches.open(CACHE), FILES);
    const scale = await keptScale();
    if (scale) await cacheScale(scale);
  })().finally(() => { refilling = null; });
  return refilling;
}

self.addEventListener('install', (event) => event.waitUntil(refill()));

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

async function answer(event, key) {
  const request = event.request;
  const cache = await caches.open(CACHE);
  const kept = await cache.match(key);
  const ours = OURS.has(typeof key === 'string' ? key : key.url);
  if (request.cache === 'reload') {
    // The page found its copy bad: the network's, when good, replaces it; offline, the copy.
    let fresh;
    try {
      fresh = await fetch(request);
    } catch (error) {
      if (kept) return kept;
      throw error;
    }
    if (ours && (await isIntact(request.url, fresh)) && (await ofThisVersion(request.url, fresh))) {
      event.waitUntil(cache.put(key, fresh.clone()));
      return fresh;
    }
    return kept || fresh;
  }
  if (kept) return kept;
  if (ours) event.waitUntil(refill().catch(() => {}));  // offline now: tried again next time
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode !== 'navigate') return event.respondWith(answer(event, request));
  // The page under any query (?trace, ?script=NAME) is the one page; a path of the site's
  // other than the page's is the server's to answer, never the page.
  const page = new URL('index.html', self.registration.scope);
  const path = new URL(request.url).pathname;
  if (path !== page.pathname && path !== new URL(self.registration.scope).pathname) return;
  event.respondWith(answer(event, page.href));
});
