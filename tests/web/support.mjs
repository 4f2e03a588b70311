// What the browser tests share: the page served on 127.0.0.1 by the test itself, Debian's
// Chromium driven headless through playwright-core, the game's display tree read from the page,
// the desktop build as the reference of layout and looks, and real pointer input at content
// coordinates.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";

import { chromium } from "playwright-core";

import { startServer } from "../../scripts/web_serve.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const SITE = process.env.SLUICE_WEB_SITE || path.join(root, "build/web/site");
export const HOST_BUILD = process.env.SLUICE_WEB_HOST_BUILD || path.join(root, "build/web-host");
const CHROMIUM = process.env.SLUICE_CHROMIUM || "/usr/bin/chromium";

// One window size for every test: taller than the content area's ratio allows, so the page
// letterboxes (bars above and below) and the mapping of content to the page is not trivial.
export const VIEWPORT = { width: 540, height: 1000 };

// The content area a screen of w by h pixels gets, and where it lies letterboxed in the window:
// the rules of the game's device layer, written out here as the independent expectation.
export function contentMapping(w, h) {
  let r = h / w, cw = w, ch = h;
  if (r < 1.3333) { r = 1.3333; cw = ch / r; } else if (r > 1.775) { r = 1.775; ch = cw * r; }
  if (ch > 1136) { ch = 1136; cw = Math.floor(0.5 + ch / r); } else if (ch < 960) { ch = 960; cw = Math.floor(0.5 + ch / r); }
  if (cw > 768) { cw = 768; ch = Math.floor(0.5 + cw * r); } else if (cw < 640) { cw = 640; ch = Math.floor(0.5 + cw * r); }
  const scale = Math.min(w / cw, h / ch);
  return { width: cw, height: ch, scale, offsetX: (w - cw * scale) / 2, offsetY: (h - ch * scale) / 2 };
}
export const MAPPING = contentMapping(VIEWPORT.width, VIEWPORT.height);

export function toPage(x, y) {
  return { x: MAPPING.offsetX + x * MAPPING.scale, y: MAPPING.offsetY + y * MAPPING.scale };
}

// ---- The page and the browser ----

export async function startSite() {
  const server = await startServer(SITE, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    // As root, Chromium only runs without its sandbox. Audio waits for a gesture, as for a player.
    args: ["--no-sandbox", "--autoplay-policy=user-gesture-required"],
  });
}

// A page in a context of its own (one IndexedDB per context, kept across reloads), whose
// console errors and uncaught exceptions are collected in page.problems.
export async function newPage(browser, options = {}) {
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, ...options });
  return watchProblems(await context.newPage());
}

// Collects the page's console errors and uncaught errors in page.problems.
export function watchProblems(page) {
  page.problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") page.problems.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => page.problems.push(`page error: ${error.message}`));
  return page;
}

// The game's display tree, as the desktop's dump step writes it; null while it loads.
export function tree(page) {
  return page.evaluate(() => (window.Module && window.Module.sluice ? window.Module.sluice.tree() : null));
}

// Every node with this id, depth first, each with its opacity as drawn (its alpha times its
// ancestors': a screen fading in fades all it holds).
export function findAll(node, id, out = [], parentOpacity = 1) {
  if (!node) return out;
  const opacity = parentOpacity * (node.alpha ?? 1);
  if (node.id === id) out.push({ ...node, opacity });
  for (const child of node.children || []) findAll(child, id, out, opacity);
  return out;
}
export function find(node, id) {
  return findAll(node, id)[0] || null;
}
export function shown(node) {
  return !!node && node.visible && (node.opacity ?? node.alpha) > 0;
}
export function shownNode(dump, id) {
  return findAll(dump, id).find(shown) || null;
}

// Polls the tree until check(tree) gives something truthy, and returns that.
// The time-outs only bound a failure: they are long enough for a machine under heavy load.
export async function waitForTree(page, check, what, timeoutMs = 60000) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeoutMs) {
    last = await tree(page);
    const found = last && check(last);
    if (found) return found;
    // A page that failed says so at once, not at the time-out.
    if (page.problems.length) throw new Error(`waiting for ${what}: ${page.problems.join("; ")}`);
    await page.waitForTimeout(60);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The first node with this id once it is fully shown and has stopped moving (screens and
// popups slide and fade in), so a click lands where the player would see it.
export function waitForShown(page, id, timeoutMs) {
  return waitForSettled(page, (t) => shownNode(t, id), `${id} to show`, timeoutMs);
}

// Like waitForTree, for a node that must also be opaque and at rest: the same bounds twice in a row.
export async function waitForSettled(page, pick, what, timeoutMs) {
  let previous = null;
  return waitForTree(page, (t) => {
    const node = pick(t);
    const ready = node && (node.opacity ?? node.alpha) >= 0.999 ? node : null;
    const still = ready && previous && JSON.stringify(previous.bounds) === JSON.stringify(ready.bounds);
    previous = ready;
    return still ? ready : null;
  }, what, timeoutMs);
}

// True once every saved change is in IndexedDB.
export function waitForStoredFiles(page) {
  return page.waitForFunction(() => window.Module.sluiceStoredFiles.settled(), null, { timeout: 60000 });
}

// ---- Real pointer input ----

export function centreOf(node) {
  const b = node.bounds;
  return toPage(b.x + b.width / 2, b.y + b.height / 2);
}

export async function click(page, node) {
  const p = centreOf(node);
  await page.mouse.click(p.x, p.y);
}

export async function tap(page, node) {
  const p = centreOf(node);
  await page.touchscreen.tap(p.x, p.y);
}

export async function clickShown(page, id, timeoutMs) {
  const node = await waitForShown(page, id, timeoutMs);
  await click(page, node);
  return node;
}

// ---- The desktop build as the reference ----

function hostProgram(...parts) {
  return path.join(HOST_BUILD, ...parts);
}

// Runs the desktop game headless on a screen of the test's window size with these script steps
// and returns what its dump and screenshot steps wrote (by file name).
export function runDesktop(steps, files) {
  const home = mkdtempSync(path.join(tmpdir(), "sluice-web-ref-"));
  try {
    const script = steps.map((step) => step.replace(/\{home\}/g, home)).join("\n") + "\nquit\n";
    writeFileSync(path.join(home, "script.txt"), script);
    execFileSync(hostProgram("sluice"), [
      "--headless", "--screen", `${VIEWPORT.width}x${VIEWPORT.height}`, "--home", home,
      "--script", path.join(home, "script.txt"),
    ], { stdio: ["ignore", "ignore", "pipe"], env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
    const out = {};
    for (const name of files) out[name] = readFileSync(path.join(home, name));
    return out;
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

// The solver's drags for a level: for each, the cells of the brick's first cell at the start
// and after every slide (1-based), as the desktop's end-to-end tests play them.
export function solution(levelId) {
  const file = hostProgram("res", "dat", "levels", `${levelId}.jsn`);
  const text = execFileSync(hostProgram("tools", "sluice-levels", "sluice-levels"), ["solve", file], { encoding: "utf8" });
  const level = JSON.parse(readFileSync(file, "utf8"));
  const drags = text.split("\n").filter((line) => /^\S+: \(/.test(line)).map((line) =>
    [...line.matchAll(/\((\d+),(\d+)\)/g)].map((m) => ({ x: Number(m[1]), y: Number(m[2]) })));
  return { width: level.width, height: level.height, drags };
}

// The centre of cell (x, y) of a level as the play screen places its board (centred, 40 down),
// in content coordinates.
export function cellCentre(level, x, y) {
  const bx = (MAPPING.width - level.width * 80) / 2;
  const by = (MAPPING.height - level.height * 80) / 2 + 40;
  return { x: bx + x * 80 - 40, y: by + y * 80 - 40 };
}

// Waits until the game has run count more frames. The board moves a dragged brick a step each
// frame, so waiting in frames rather than milliseconds holds on a slow machine too.
export async function waitForFrames(page, count) {
  const frames = () => page.evaluate(() => window.Module.sluice.frameTimes().frames);
  const target = (await frames()) + count;
  await page.waitForFunction((n) => window.Module.sluice.frameTimes().frames >= n, target,
                             { timeout: 60000, polling: 20 });
}

// Plays the drags with the mouse: press on the brick, move through each slide's end in small
// steps, wait while the brick glides after the pointer (30 content units a frame: four cells
// in 12 frames, each further cell in 3 more), release.
export async function playSolution(page, level) {
  for (const cells of level.drags) {
    const first = cellCentre(level, cells[0].x, cells[0].y);
    const start = toPage(first.x, first.y);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await waitForFrames(page, 2);
    for (let i = 1; i < cells.length; i++) {
      const c = cellCentre(level, cells[i].x, cells[i].y);
      const p = toPage(c.x, c.y);
      await page.mouse.move(p.x, p.y, { steps: 12 });
      const slid = Math.abs(cells[i].x - cells[i - 1].x) + Math.abs(cells[i].y - cells[i - 1].y);
      await waitForFrames(page, 14 + 3 * Math.max(0, slid - 4));
    }
    await page.mouse.up();
    await waitForFrames(page, 6);
  }
}

// ---- Pictures ----

// Decodes an 8-bit RGB or RGBA PNG (what Chromium and the game write) into RGBA pixels.
export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced PNG is read");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG colour type ${body[9]} is not read`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let v;
      switch (filter) {
        case 0: v = x; break;
        case 1: v = x + a; break;
        case 2: v = x + b; break;
        case 3: v = x + ((a + b) >> 1); break;
        default: {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
        }
      }
      line[i] = v & 0xff;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 4; k++) pixels[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    }
    line.copy(previous);
  }
  return { width, height, pixels };
}

// The mean colour of a picture inside a rectangle of content coordinates.
export function meanColour(picture, bounds) {
  const a = toPage(bounds.x, bounds.y), b = toPage(bounds.x + bounds.width, bounds.y + bounds.height);
  const x0 = Math.max(0, Math.round(a.x)), y0 = Math.max(0, Math.round(a.y));
  const x1 = Math.min(picture.width, Math.round(b.x)), y1 = Math.min(picture.height, Math.round(b.y));
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      for (let k = 0; k < 3; k++) sum[k] += picture.pixels[(y * picture.width + x) * 4 + k];
      n++;
    }
  }
  return sum.map((s) => (n ? s / n : 0));
}

export function colourDistance(a, b) {
  return Math.max(...a.map((v, k) => Math.abs(v - b[k])));
}
