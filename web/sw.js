// The game offline. Every file the page needs is cached when this worker installs, under this
// version's name; a new version installs beside it and waits until no page of this one is
// open, so a game under way never changes under the player and the next launch gets it.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;  // the build's files, beside this one
const CACHE = 'tavin-' + VERSION;

self.addEventListener('install', (event) => {
  // Past the HTTP cache: a name that is not content-hashed may hold an older copy there.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('tavin-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page under any query (?trace, ?script=NAME) is the one page.
  const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href
                                          : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, {ignoreSearch: request.mode === 'navigate'}))
    .then((cached) => cached || fetch(request)));
});
