// The service worker: keeps one version's files (VERSION and FILES, written above this by
// scripts/web/stage.mjs) so that the game starts without a network after one visit.
// - Install fills a cache of the version's own with all its files; a version is used whole or
//   not at all.
// - A new version waits until no page runs the old one (the browser's own rule), then takes
//   over and deletes the old cache: a running page never gets files of another version.
// - The game's files come from the cache; what is not in it (the world rank, the new-version
//   notice) goes to the network as usual.
'use strict';
const CACHE = 'rummy-' + VERSION;
const scope = new URL(self.registration.scope);
const kept = new Set(FILES.map((file) => new URL(file, scope).pathname));

// The page puts the big files into this cache as they download (page.js): only the others
// are fetched here.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    Promise.all(FILES.map((file) => cache.match(file).then((kept) => kept || cache.add(file))))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name.startsWith('rummy-') && name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin) return;
  // The page under any of its addresses (?new-game, ?autoplay...) is the one page.
  const path = url.pathname === scope.pathname + 'index.html' ? scope.pathname : url.pathname;
  if (!kept.has(path)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(new URL(path, scope).href, { ignoreSearch: true, ignoreVary: true }))
    .then((answer) => answer || fetch(request)));
});
