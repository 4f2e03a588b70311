// The web version in a real browser: Debian's Chromium, headless, on the page as a player gets
// it, with real pointer input. The desktop build (same code, software renderer) is the
// reference for where things are and how they look.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  cellCentre, click, clickShown, colourDistance, decodePng, findAll, launchBrowser, MAPPING, meanColour,
  newPage, playSolution, runDesktop, shown, shownNode, solution, startSite, tap, tree, waitForSettled,
  waitForFrames, waitForShown, waitForStoredFiles, waitForTree, watchProblems,
} from "./support.mjs";

let site, browser;
const figures = {};

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  site?.server.close();
  if (Object.keys(figures).length) console.log(`web figures: ${JSON.stringify(figures)}`);
});

function assertNoProblems(page) {
  assert.deepEqual(page.problems, [], "the page logged errors");
}

// From the main menu to level 1-1 of stage 1, through the stage screen and the level picker.
async function openLevelPicker(page) {
  await clickShown(page, "btnPlay");
  await clickShown(page, "btnStage");
  await waitForSettled(page, (t) => levelButton(levelItem(t, "1")), "the level picker");
  return tree(page);
}

function levelButton(item) {
  return item ? findAll(item, "btnLevel").find(shown) : null;
}

// The level picker's item for a level number, with its star sprites.
function levelItem(dump, number) {
  for (const item of findAll(dump, "root")) {
    const label = findAll(item, "lblLevel").find(shown);
    if (label && label.text === number && findAll(item, "btnLevel").some(shown)) return item;
  }
  return null;
}

test("the splash screen, then the main menu with its buttons where the desktop lays them out", async () => {
  const page = await newPage(browser);
  const loadStart = Date.now();
  await page.goto(site.url);
  await waitForTree(page, (t) => shownNode(t, "sprLogo"), "the splash screen's logo");
  figures.loadToSplashMs = Date.now() - loadStart;
  const menu = await waitForShown(page, "btnPlay");
  figures.loadToMenuMs = Date.now() - loadStart;
  assert.equal(shownNode(await tree(page), "sprLogo"), null, "the splash screen is still up");

  // The same screen size on the desktop, at the same moment of the menu (its entrance over).
  const reference = runDesktop(["wait 3500", "dump {home}/menu.json", "screenshot {home}/menu.png"],
                               ["menu.json", "menu.png"]);
  const desktopTree = JSON.parse(reference["menu.json"]);
  const desktopShot = decodePng(reference["menu.png"]);
  const browserTree = await tree(page);
  const browserShot = decodePng(await page.screenshot());
  const background = meanColour(browserShot, { x: 0, y: 0, width: 640, height: 120 });
  for (const id of ["btnPlay", "btnSettings", "btnGamecenter", "sprTitle"]) {
    const mine = shownNode(browserTree, id), theirs = shownNode(desktopTree, id);
    assert.ok(mine && theirs, `${id} is on both menus`);
    assert.deepEqual(mine.bounds, theirs.bounds, `${id} lies where the desktop puts it`);
    // In kind, not pixel for pixel: the two renderers draw the same colours in the same place.
    const seen = meanColour(browserShot, mine.bounds), expected = meanColour(desktopShot, theirs.bounds);
    assert.ok(colourDistance(seen, expected) < 16, `${id} looks as on the desktop: ${seen} vs ${expected}`);
    assert.ok(colourDistance(seen, background) > 24, `${id} stands out from the sky: ${seen} vs ${background}`);
  }
  assert.ok(menu.bounds.width > 0);
  assertNoProblems(page);
  await page.context().close();
});

test("level 1-1 cleared with a real pointer drag; its star is still there after a reload", async () => {
  const page = await newPage(browser);
  await page.goto(site.url);
  const picker = await openLevelPicker(page);
  assert.ok(!findAll(picker, "sprStar").some(shown), "a fresh page starts with no star");
  await click(page, levelButton(levelItem(picker, "1")));

  await waitForTree(page, (t) => shownNode(t, "lblTitle")?.text === "1 - 1", "level 1-1");
  // The board takes touches once the start signal has gone.
  await waitForTree(page, (t) => !shownNode(t, "spr_go"), "the start signal to end");
  await page.evaluate(() => window.Module.sluice.frameTimes(true));
  await waitForFrames(page, 60);  // frames of the screen at rest, for the figures
  const level = solution(1);
  assert.ok(level.drags.length > 0, "the solver solves level 1");
  await playSolution(page, level);
  const frames = await page.evaluate(() => window.Module.sluice.frameTimes());
  figures.levelFrameMedianMs = Number(frames.medianMs.toFixed(2));
  figures.levelFrameP95Ms = Number(frames.p95Ms.toFixed(2));
  figures.levelFrames = frames.kept;

  const popup = await waitForShown(page, "sprStar");
  assert.ok(shown(popup), "the clear popup shows the star");
  assert.equal(shownNode(await tree(page), "lblLevel")?.text, "1 - 1");
  await waitForStoredFiles(page);

  await page.reload();
  const again = await openLevelPicker(page);
  const item = levelItem(again, "1");
  assert.ok(findAll(item, "sprStar").some(shown), "level 1's star was kept across the reload");
  assertNoProblems(page);
  await page.context().close();
});

test("music turned off in the settings stays off after a reload (by touch and the Escape key)", async () => {
  const page = await newPage(browser, { hasTouch: true });
  await page.goto(site.url);
  await tap(page, await waitForShown(page, "btnSettings"));
  // The popup shows, for each switch, the button that turns it the other way.
  await tap(page, await waitForShown(page, "btnMusicOff"));
  await waitForShown(page, "btnMusicOn");
  assert.ok(shownNode(await tree(page), "btnSoundOff"), "the sound stays on");
  await page.keyboard.press("Escape");
  await waitForTree(page, (t) => !shownNode(t, "btnMusicOn"), "the popup to close on Escape");
  await waitForStoredFiles(page);

  await page.reload();
  await tap(page, await waitForShown(page, "btnSettings"));
  const dump = await waitForTree(page, (t) => shownNode(t, "btnMusicOn") || shownNode(t, "btnMusicOff") ? t : null,
                                 "the settings popup");
  assert.ok(shownNode(dump, "btnMusicOn"), "music is off after the reload");
  assert.equal(shownNode(dump, "btnMusicOff"), null);
  assertNoProblems(page);
  await page.context().close();
});

test("audio held by the browser starts again on the next key or touch", async () => {
  const page = await newPage(browser, { hasTouch: true });
  await page.goto(site.url);
  await waitForShown(page, "btnPlay");
  const state = () => page.evaluate(() => window.Module.SDL2.audioContext.state);
  const hold = () => page.evaluate(() => window.Module.SDL2.audioContext.suspend());
  const running = () => page.waitForFunction(() => window.Module.SDL2.audioContext.state === "running", null,
                                             { timeout: 30000 });
  // Every time, not only the first: the browser may hold the audio again later.
  for (const gesture of [() => page.keyboard.press("Shift"), () => page.keyboard.press("Shift"),
                         () => page.touchscreen.tap(5, 5)]) {
    await hold();
    assert.equal(await state(), "suspended");
    await gesture();
    await running();
  }
  assertNoProblems(page);
  await page.context().close();
});

test("a browser that refuses the page its storage still plays, keeping nothing", async () => {
  const page = await newPage(browser);
  // As some private windows do.
  await page.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
  await page.goto(site.url);
  await clickShown(page, "btnSettings");
  await clickShown(page, "btnMusicOff");
  await waitForShown(page, "btnMusicOn");
  assert.equal(await page.evaluate(() => window.Module.sluiceStoredFiles.settled()), false);
  await page.reload();
  await clickShown(page, "btnSettings");
  await waitForShown(page, "btnMusicOff");
  assertNoProblems(page);
  await page.context().close();
});

test("a second tab of the game keeps nothing, so it cannot write over the first one's progress", async () => {
  const first = await newPage(browser);
  await first.goto(site.url);
  await waitForShown(first, "btnPlay");
  const second = watchProblems(await first.context().newPage());
  await second.goto(site.url);
  await clickShown(second, "btnSettings");
  assert.ok(await second.evaluate(() => window.Module.sluiceStoredFiles.shared()), "the second tab knows");
  assert.ok(await second.isVisible("#notice"), "and tells the player");
  await clickShown(second, "btnMusicOff");
  await waitForShown(second, "btnMusicOn");
  await second.close();

  await first.reload();
  await clickShown(first, "btnSettings");
  await waitForShown(first, "btnMusicOff");  // music still on: the second tab's change was not kept
  assert.equal(await first.evaluate(() => window.Module.sluiceStoredFiles.shared()), false);
  assert.equal(await first.isVisible("#notice"), false);
  assertNoProblems(first);
  assert.deepEqual(second.problems, []);
  await first.context().close();
});

// The page has no threads: a hint's search too big to run at once runs on the event thread at a
// later frame, and still shows the first drag of the solver's solution.
test("a hint on a stage-3 level, found without threads, shows the solver's first drag", async () => {
  const page = await newPage(browser);
  await page.goto(site.url);
  await clickShown(page, "btnPlay");
  await waitForShown(page, "btnStage");
  // The page on the screen, once it has come to rest.
  const onScreen = (node) => node.bounds.x >= 0 && node.bounds.x + node.bounds.width <= MAPPING.width;
  const stagePage = (stage) => waitForSettled(
    page, (t) => findAll(t, "lblStage").filter(shown).find((l) => onScreen(l) && l.text === `Stage - ${stage}`),
    `stage ${stage}'s page`);
  await stagePage(1);
  for (const stage of [2, 3]) {
    await page.keyboard.press("ArrowRight");
    await stagePage(stage);
  }
  await click(page, findAll(await tree(page), "btnStage").filter(shown).find(onScreen));
  const picker = await waitForSettled(page, (t) => levelButton(levelItem(t, "16")), "the level picker");
  await click(page, picker);
  await waitForTree(page, (t) => shownNode(t, "lblTitle")?.text === "3 - 16", "level 3-16");
  await waitForTree(page, (t) => !shownNode(t, "spr_go"), "the start signal to end");

  await page.keyboard.press("h");
  const hint = await waitForTree(page, (t) => shownNode(t, "sprHintFrom") && t, "the hint");
  const level = solution(56);
  const first = level.drags[0];
  const from = cellCentre(level, first[0].x, first[0].y);
  const to = cellCentre(level, first[first.length - 1].x, first[first.length - 1].y);
  assert.deepEqual(shownNode(hint, "sprHintFrom").anchor, from, "the hint starts on the drag's first cell");
  assert.deepEqual(shownNode(hint, "sprHintTo").anchor, to, "and ends where that cell lands");
  assert.equal(shownNode(hint, "sprHintThinking"), null, "the search is over");
  assertNoProblems(page);
  await page.context().close();
});
