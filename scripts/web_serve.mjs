// A static file server for the web version, on the loopback address only. The browser tests
// start it in-process (startServer); `node scripts/web_serve.mjs FOLDER [PORT]` serves a folder
// for a player (PORT 0 picks a free port). Only GET and HEAD, only files inside the folder.
import { createReadStream, promises as fs } from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
};

// The file a request path names inside root, or null for one that leaves it.
function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split("?")[0]);
  } catch {
    return null;
  }
  if (decoded.includes("\0")) return null;
  if (decoded.endsWith("/")) decoded += "index.html";
  const file = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

export function startServer(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer(async (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const file = fileFor(root, request.url || "/");
    const stat = file ? await fs.stat(file).catch(() => null) : null;
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      // A rebuilt page must not mix with files of the old one.
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    // A file gone between the look and the read ends this answer, not the server.
    createReadStream(file).on("error", () => response.destroy()).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || "").href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node scripts/web_serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await startServer(folder, Number(port || 8080));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
