// Drives the browser build of Zandrolux in Debian's chromium through playwright-core: starts the
// browser (headless, WebGL2 on SwiftShader), opens the page and waits for the menu, picks and
// starts games with the keyboard and reads where the game is through Module.zxStatus().
// Shared by the browser test (browser_test.js) and the benchmark (bench/web/bench.js).
'use strict';
const { chromium } = require('playwright-core');

const CHROMIUM = process.env.ZX_CHROMIUM || '/usr/bin/chromium';

// Playing screens: 10 playing, 11 preparing; 1 is the menu.
const MENU = 1;

async function launch() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--use-angle=swiftshader', '--use-gl=angle', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--no-sandbox', '--disable-dev-shm-usage'],
  });
}

// A page of 640 x 480 that reports its console lines and errors as they come.
async function newPage(browser, options = {}) {
  const context = await browser.newContext({
    viewport: { width: 640, height: 480 }, deviceScaleFactor: 1, acceptDownloads: true, ...options,
  });
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (m) => {
    if (process.env.ZX_VERBOSE || m.type() === 'error') console.log(`   [page ${m.type()}] ${m.text()}`);
  });
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

async function status(page) {
  return page.evaluate(() => (window.Module && Module.zxStatus ? Module.zxStatus() : null));
}

// Waits until `test(status)` holds; fails with `what` after `seconds`.
async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const s = await status(page).catch(() => null);
    if (s && test(s)) return s;
    if (page.errors.length) throw new Error(`${what}: the page failed: ${page.errors.join('; ')}`);
    if (Date.now() > until) throw new Error(`${what}: not within ${seconds} s (last status ${JSON.stringify(s)})`);
    await page.waitForTimeout(50);
  }
}

// Opens (or reloads) the page and waits for the menu with everything loaded and drawn; returns the
// milliseconds from the start of the navigation to that point, as the page's own clock tells.
async function openMenu(page, url) {
  if (url) await page.goto(url);
  else await page.reload();
  await waitFor(page, 'the menu', (s) => s.screen === MENU && !s.loading && s.frames > 2, 60);
  return page.evaluate(() => performance.now());
}

// Moves the menu's highlight to game `game` (1..26) with the arrow keys.
async function highlight(page, game) {
  for (let i = 0; i < 30; i++) {
    const s = await status(page);
    if (s.game === game) return;
    await page.keyboard.press(s.game < game ? 'ArrowRight' : 'ArrowLeft');
    await page.waitForTimeout(60);
  }
  throw new Error(`could not highlight game ${game}`);
}

// From the menu: highlights game `game`, starts it with Space and waits until it plays. A press
// the menu lets pass (while its strip still slides) is repeated.
async function startGame(page, game) {
  await highlight(page, game);
  for (let attempt = 0; attempt < 5; attempt++) {
    await page.keyboard.press('Space');
    const s = await waitFor(page, 'the menu', (t) => t.screen !== MENU || t.game !== game, 2).catch(() => null);
    if (s) break;
  }
  return waitFor(page, `game ${letter(game)} starting`, (s) => s.screen === 10 && !s.loading, 30);
}

function letter(game) {
  return String.fromCharCode(64 + game);
}

// Frames drawn and updates run per second over the next `seconds`.
async function rates(page, seconds) {
  const a = await status(page);
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b = await status(page);
  const dt = (Date.now() - t0) / 1000;
  return { fps: (b.frames - a.frames) / dt, ups: (b.updates - a.updates) / dt };
}

module.exports = { launch, newPage, status, waitFor, openMenu, highlight, startGame, letter, rates, MENU };
