// The service worker: keeps every file of one version of the game, so that it plays with
// no network after the first visit. The cache's name carries the version (make_site.py
// writes it from the files' contents): a new build installs beside the old one, then the
// old cache is removed.
"use strict";
const CACHE = "valomir-@VERSION@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("valomir-") && n !== CACHE)
                                         .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// This version's files from the cache; anything else from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(event.request)));
});
