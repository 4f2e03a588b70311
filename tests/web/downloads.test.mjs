// The engine's downloads in the browser build: the same size caps, time-outs, http(s)-only rule
// and results on the event thread as on the desktop, through the browser's own requests.
// download_probe.cpp runs the cases against a server of this test on 127.0.0.1.
import assert from "node:assert/strict";
import { createReadStream, existsSync } from "node:fs";
import http from "node:http";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, SITE } from "./support.mjs";

const PROBE = process.env.SLUICE_WEB_PROBE || path.join(SITE, "..", "probe");
const LARGE = 4096;
let server, closedPort, browser;

function routes(request, response) {
  const url = new URL(request.url, "http://127.0.0.1");
  const send = (status, body, headers = {}) => response.writeHead(status, headers).end(body);
  switch (url.pathname) {
    case "/":
      return send(200, `<!doctype html><script>window.probeCases = ${url.searchParams.get("cases")};</script>` +
                       `<script src="sluice_download_probe.js"></script>`, { "Content-Type": "text/html" });
    case "/sluice_download_probe.js":
    case "/sluice_download_probe.wasm": {
      const file = path.join(PROBE, url.pathname.slice(1));
      const type = file.endsWith(".js") ? "text/javascript" : "application/wasm";
      response.writeHead(200, { "Content-Type": type });
      return createReadStream(file).pipe(response);
    }
    case "/ok": return send(200, "hello");
    case "/empty": return send(200, "");
    case "/large": return send(200, "x".repeat(LARGE), { "Content-Length": LARGE });
    case "/large-chunked":  // no length: the body arrives in pieces
      response.writeHead(200);
      for (let i = 0; i < 4; i++) response.write("y".repeat(LARGE / 4));
      return response.end();
    case "/missing": return send(404, "no");
    case "/broken": return send(500, "no");
    case "/redirect-ok": return send(302, "", { Location: "/ok" });
    case "/redirect-file": return send(302, "", { Location: "file:///etc/passwd" });
    case "/slow": {
      const timer = setTimeout(() => send(200, "late"), 5000);
      request.on("close", () => clearTimeout(timer));
      return undefined;
    }
    default: return send(404, "");
  }
}

function listen(handler) {
  return new Promise((resolve) => {
    const s = http.createServer(handler);
    s.listen(0, "127.0.0.1", () => resolve(s));
  });
}

before(async () => {
  assert.ok(existsSync(path.join(PROBE, "sluice_download_probe.js")), `the probe is built in ${PROBE}`);
  server = await listen(routes);
  // A port that refuses connections: opened, then closed again.
  const closed = await listen(() => {});
  closedPort = closed.address().port;
  await new Promise((resolve) => closed.close(resolve));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function runProbe(cases) {
  const page = await browser.newPage();
  const origin = `http://127.0.0.1:${server.address().port}`;
  await page.goto(`${origin}/?cases=${encodeURIComponent(JSON.stringify(cases))}`);
  await page.waitForFunction(() => window.probeResults, null, { timeout: 60000 });
  const results = await page.evaluate(() => window.probeResults);
  await page.close();
  return Object.fromEntries(results.map((r) => [r.name, r]));
}

test("downloads in the browser keep the desktop's rules", async () => {
  const cases = [
    { name: "ok", url: "/ok" },
    { name: "empty", url: "/empty", previous: true },
    { name: "redirected", url: "/redirect-ok" },
    { name: "at the limit", url: "/large", maxBytes: LARGE },
    { name: "at the limit, no length", url: "/large-chunked", maxBytes: LARGE },
    { name: "not found", url: "/missing", previous: true },
    { name: "server error", url: "/broken" },
    { name: "refused", url: `http://127.0.0.1:${closedPort}/x`, previous: true },
    { name: "too slow", url: "/slow", timeoutMs: 300, previous: true },
    { name: "over the limit", url: "/large", maxBytes: 100, previous: true },
    { name: "over, no length", url: "/large-chunked", maxBytes: 100 },
    { name: "one byte over", url: "/large", maxBytes: LARGE - 1 },
    { name: "one byte over, no length", url: "/large-chunked", maxBytes: LARGE - 1, previous: true },
    // The browser follows redirects to http(s) only; any other is a failed request.
    { name: "redirected off the web", url: "/redirect-file", previous: true },
    { name: "another scheme", url: "file:///etc/passwd" },
    { name: "ftp", url: "ftp://127.0.0.1/file" },
    { name: "no host", url: "http:/ok" },
    { name: "its check accepts", url: "/ok", acceptPrefix: "hel" },
    { name: "its check refuses", url: "/ok", acceptPrefix: "png", previous: true },
    { name: "cancelled", url: "/slow", timeoutMs: 10000, cancelAfterMs: 200, previous: true },
  ];
  const origin = `http://127.0.0.1:${server.address().port}`;
  for (const c of cases) if (c.url.startsWith("/")) c.url = origin + c.url;
  const results = await runProbe(cases);

  const expected = {
    "ok": ["none", 200, "hello"],
    "empty": ["none", 200, ""],
    "redirected": ["none", 200, "hello"],
    "at the limit": ["none", 200, "x".repeat(LARGE)],
    "at the limit, no length": ["none", 200, "y".repeat(LARGE)],
    "not found": ["http-status", 404, "previous"],
    "server error": ["http-status", 500, null],
    "refused": ["network", 0, "previous"],
    "too slow": ["timeout", 0, "previous"],
    "over the limit": ["too-large", null, "previous"],
    "over, no length": ["too-large", null, null],
    "one byte over": ["too-large", null, null],
    "one byte over, no length": ["too-large", null, "previous"],
    "redirected off the web": ["network", 0, "previous"],
    "another scheme": ["unsupported-url", 0, null],
    "ftp": ["unsupported-url", 0, null],
    "no host": ["unsupported-url", 0, null],
    "its check accepts": ["none", 200, "hello"],
    "its check refuses": ["rejected", 200, "previous"],
  };
  for (const [name, [failure, status, content]] of Object.entries(expected)) {
    const r = results[name];
    assert.ok(r && r.called, `${name}: called back`);
    assert.equal(r.outcome.failure, failure, `${name}: ${r.outcome.error}`);
    if (status !== null) assert.equal(r.outcome.httpStatus, status, `${name}: the status`);
    assert.equal(r.outcome.failure === "none", r.outcome.error === "", `${name}: an error text with every failure`);
    assert.ok(r.outcome.onEventThread, `${name}: the callback ran from the event thread's queue`);
    if (failure === "none") assert.equal(r.outcome.bytes, content.length, `${name}: the bytes counted`);
    // A failure leaves the destination as it was, and no partial file beside it.
    assert.equal(r.content, content, `${name}: the destination`);
    assert.deepEqual(r.files, content === null ? [] : ["target.bin"], `${name}: the files left`);
  }
  const cancelled = results["cancelled"];
  assert.equal(cancelled.called, false, "a cancelled download never calls back");
  assert.equal(cancelled.content, "previous");
  assert.deepEqual(cancelled.files, ["target.bin"]);
});
