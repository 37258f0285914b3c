// Fetches that check what came, for the page's loader and the offline worker alike (web/package.py
// and web/offline.py put this file in front of each): the status, and for a name that carries its
// content's hash (NAME.<hex>.EXT) the bytes against that hash. A copy that fails is asked for
// once more past the HTTP cache and the worker's copy, either of which may hold a bad one for
// good: an error page, a file cut short by a deploy caught mid-copy, a truncated cache entry.
var HASHED_NAME = /\.([0-9a-f]{8,})\.[A-Za-z0-9]+$/;

// Resolves true when `response` is a success and, for a hashed name, holds the bytes the name
// hashes. Outside a secure context the browser offers no digest: the status alone is checked.
function isIntact(url, response) {
  if (!response.ok) return Promise.resolve(false);
  var hashed = HASHED_NAME.exec(new URL(url, self.location.href).pathname);
  if (!hashed || !(self.crypto && self.crypto.subtle)) return Promise.resolve(true);
  return sha256Of(response).then(function (hex) { return hex.indexOf(hashed[1]) === 0; });
}

// The SHA-256 of a response's bytes, in hex (the response itself left to be read).
function sha256Of(response) {
  return response.clone().arrayBuffer().then(function (bytes) {
    return self.crypto.subtle.digest('SHA-256', bytes);
  }).then(function (digest) {
    return Array.from(new Uint8Array(digest), function (b) {
      return (b < 16 ? '0' : '') + b.toString(16);
    }).join('');
  });
}

// `url` again past every cache; rejects unless it is intact.
function refetchPastCaches(url) {
  return fetch(url, {cache: 'reload'}).then(function (response) {
    return isIntact(url, response).then(function (intact) {
      if (intact) return response;
      throw new Error(url + ': ' + (response.ok ? 'not the bytes its name hashes'
                                                : 'HTTP ' + response.status));
    });
  });
}

function fetchIntact(url) {
  return fetch(url).then(function (response) {
    return isIntact(url, response).then(function (intact) {
      return intact ? response : refetchPastCaches(url);
    });
  }, function () { return refetchPastCaches(url); });
}
