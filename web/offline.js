// Keeps the page working offline once it has been loaded: every file of the page is kept in the
// browser's cache. Requests go to the network first, so a newer build is always seen while the
// server is there; the cache answers when it is not.
"use strict";

const CACHE = "kubrant";
const FILES = ["./", "index.html", "page.js", "page.css", "kubrant.js", "kubrant.wasm",
  "data/KUBRANT.DT1", "data/KUBRANT.DT2", "data/KUBRANT.HLP", "data/KUBRANT.DOC"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith((async () => {
    try {
      const response = await fetch(event.request);
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then((cache) => cache.put(event.request, copy)));
      }
      return response;
    } catch (offline) {
      const cached = await caches.match(event.request, { ignoreSearch: true });
      if (cached) return cached;
      throw offline;
    }
  })());
});
