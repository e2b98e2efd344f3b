// The browser build played in a real browser (scripts/browser-test): the page opens on the menu,
// a resize reloads the art without decoding it again, mouse clicks and finger taps on the
// calendar strip pick games, the first click starts the sound, F11, the page's button and the
// browser's own way out share fullscreen, the keyboard starts game N (night flight), F12 saves a
// picture that shows the game, the bird flies on its own (the held main button zooms it for
// points) to its crash, the score reaches the menu's records, the save file and the kept runs, and
// all survive a reload of the page. Served by a plain web server, the page has no world board
// (world_test.js plays the page served by the score server).
// usage: node browser_test.js URL
'use strict';
const fs = require('fs');
const { launch, newPage, status, waitFor, openMenu, highlight, startGame, MENU } = require('./driver.js');

const GAME_N = 14;  // ends on its own within seconds: the bird flies itself into the tunnel wall

let failures = 0;
function check(ok, what) {
  console.log(`   ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

async function audioState(page) {
  return page.evaluate(() => (window.AL && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'));
}

// Distinct colours in a PNG, decoded by the browser itself.
async function coloursIn(page, png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return { colours: seen.size, width: bitmap.width, height: bitmap.height };
  }, png.toString('base64'));
}

// Points on the calendar strip along the bottom of the 640 x 480 menu. Columns are 17 wide from
// x = 29 with a 2-pixel seam between them that picks nothing, so the taps aim at column middles.
const STRIP_Y = 440;

async function pickWithMouse(page, x) {
  const before = (await status(page)).game;
  await page.mouse.click(x, STRIP_Y);
  await page.waitForTimeout(300);
  return { before, after: (await status(page)).game };
}

async function pickWithFinger(page, x) {
  const before = (await status(page)).game;
  await page.touchscreen.tap(x, STRIP_Y);
  await page.waitForTimeout(300);
  return { before, after: (await status(page)).game };
}

// A pad in the browser's standard layout that the test holds and releases (headless chromium has
// no pads of its own): window.zxTestPad.
function fakePad() {
  const pad = {
    id: 'Zandrolux test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.zxTestPad = pad;
  Object.defineProperty(navigator, 'getGamepads', { value: () => [pad, null, null, null] });
}

async function padHolds(page, what, seconds) {
  await page.evaluate((w) => {
    const pad = window.zxTestPad;
    pad.axes = w.axes || [0, 0, 0, 0];
    pad.buttons.forEach((b, i) => {
      b.pressed = (w.buttons || []).includes(i);
      b.value = b.pressed ? 1 : 0;
    });
    pad.timestamp++;
  }, what);
  await page.waitForTimeout(seconds * 1000);
}

// Fingers put down, moved and lifted on the canvas, as a touch screen sends them (one session
// carries a whole gesture).
async function touches(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function run(url) {
  const browser = await launch();
  try {
    const page = await newPage(browser, { hasTouch: true });
    await page.addInitScript(fakePad);

    const ms = await openMenu(page, url);
    check(true, `the menu is on screen ${Math.round(ms)} ms after the page opened`);
    check((await page.evaluate(() => Module.zxState())) === '', 'a new browser starts without a save');
    // A plain web server is no score server: the page asks once and shows nothing of a world board.
    await page.waitForFunction(() => Module.zxPageServer !== null, null, { timeout: 10000 });
    const plain = await status(page);
    check((await page.evaluate(() => Module.zxPageServer)) === '' && !plain.world && plain.board === 0,
      'a page from a plain web server has no world board');
    // Every save is a temporary file renamed over the old one: removed, the file stays gone.
    const gone = await page.evaluate(() => {
      const path = '/saves/zandrolux/rename-check';
      for (const text of ['old', 'new']) {
        FS.writeFile(path + '.tmp', text);
        FS.rename(path + '.tmp', path);
      }
      const read = FS.readFile(path, { encoding: 'utf8' });
      FS.unlink(path);
      return read === 'new' && !FS.analyzePath(path).exists;
    });
    check(gone, 'a file saved twice and then removed is gone');

    // A new canvas size within the same art resolution loads everything again, but decodes no
    // sprite sheet a second time; the menu comes back.
    const sized = await status(page);
    await page.setViewportSize({ width: 720, height: 540 });
    await waitFor(page, 'the loader after a resize', (s) => s.loading, 5);
    const resized = await waitFor(page, 'the menu after a resize', (s) => s.screen === MENU && !s.loading, 10);
    check(sized.sheets > 10 && resized.sheets === sized.sheets,
      `a resize reloads the art without decoding it again (${sized.sheets} sheets, then ${resized.sheets})`);
    await page.setViewportSize({ width: 640, height: 480 });
    await waitFor(page, 'the loader after the second resize', (s) => s.loading, 5);
    await waitFor(page, 'the menu at 640 x 480 again', (s) => s.screen === MENU && !s.loading && s.frames > 2, 10);

    const audioBefore = await audioState(page);
    const mouse = await pickWithMouse(page, 40);
    check(mouse.after !== mouse.before, `a click on the calendar strip picks a game (${mouse.before} -> ${mouse.after})`);
    const finger = await pickWithFinger(page, 258);
    check(finger.after !== finger.before, `a tap on the calendar strip picks a game (${finger.before} -> ${finger.after})`);

    await highlight(page, GAME_N);
    const audioAfter = await audioState(page);
    check(audioBefore === 'none' && audioAfter === 'running',
      `sound starts with the first click (${audioBefore} -> ${audioAfter})`);

    // F11 and the page's button share fullscreen with the browser's own way out (its Esc): the
    // game keeps track, so one press of F11 always does what it says.
    const fullscreen = async () => {
      await page.waitForTimeout(400);
      await waitFor(page, 'the menu after a change of fullscreen', (s) => s.screen === MENU && !s.loading, 10);
      return page.evaluate(() => document.fullscreenElement !== null);
    };
    await page.keyboard.press('F11');
    const f11 = await fullscreen();
    await page.evaluate(() => document.exitFullscreen());
    const left = !(await fullscreen());
    await page.keyboard.press('F11');
    const again = await fullscreen();
    await page.keyboard.press('F11');
    const windowed = !(await fullscreen());
    await page.mouse.move(300, 20);  // the button shows while the pointer moves
    await page.mouse.move(320, 12);
    await page.click('#fullscreen');
    const button = await fullscreen();
    await page.keyboard.press('F11');
    const out = !(await fullscreen());
    check(f11 && left && again && windowed && button && out,
      `F11 goes fullscreen (${f11}), the browser leaves it (${left}), F11 goes back at once (${again}) and ` +
      `leaves (${windowed}); after the page's button (${button}) F11 leaves at once (${out})`);

    await startGame(page, GAME_N);
    check(true, 'the keyboard starts game N');
    await page.keyboard.down('Space');  // zoom: more points
    await page.waitForTimeout(500);
    const shot = page.waitForEvent('download', { timeout: 10000 });
    await page.keyboard.press('F12');
    const download = await shot;
    const png = fs.readFileSync(await download.path());
    const picture = await coloursIn(page, png);
    check(picture.width === 640 && picture.height === 480 && picture.colours > 16,
      `F12 saves ${download.suggestedFilename()}: ${picture.width} x ${picture.height}, ${picture.colours} colours`);

    let last = await status(page);
    const over = Date.now() + 150000;
    while (last.screen !== MENU && Date.now() < over) {
      await page.waitForTimeout(250);
      last = await status(page);
    }
    await page.keyboard.up('Space');
    check(last.screen === MENU && last.score > 0, `game N ends on its own and returns to the menu (score ${last.score})`);
    check(last.game === GAME_N && last.recent === last.score, `the menu lists the score as N's latest (${last.recent})`);
    await page.evaluate(() => Module.zxSaved());
    const saved = await page.evaluate(() => Module.zxState());
    check(saved.length > 0, `the game is saved in the browser (${saved.length} characters)`);

    await openMenu(page, null);
    const state = await page.evaluate(() => Module.zxState());
    check(state === saved, 'the save survives a reload of the page');
    await highlight(page, GAME_N);
    const back = await status(page);
    check(back.recent === last.score && back.best >= last.score, `after the reload N's records still hold the score (best ${back.best}, latest ${back.recent})`);
    const runs = await page.evaluate(() => Module.zxRuns());
    check(runs.some((name) => name.startsWith(`N-${last.score}-`)), `the run that scored is kept too (${runs.join(', ')})`);

    // Two fingers at once, as the on-screen pad and buttons are played.
    const gesture = await page.context().newCDPSession(page);
    await touches(gesture, 'touchStart', [[100, 200], [500, 200]]);
    await page.waitForTimeout(200);
    const two = (await status(page)).fingers;
    await touches(gesture, 'touchMove', [[110, 210], [490, 190]]);
    await touches(gesture, 'touchEnd', []);
    await gesture.detach();
    await page.waitForTimeout(200);
    const none = (await status(page)).fingers;
    check(two === 2 && none === 0, `two fingers on the screen are two touches for the game (${two}, then ${none})`);

    // A pad: the stick and the d-pad move along the calendar, its A button starts the game.
    const padStart = (await status(page)).game;
    await padHolds(page, { axes: [1, 0, 0, 0] }, 0.3);
    await padHolds(page, {}, 0.3);
    const padStick = (await status(page)).game;
    await padHolds(page, { buttons: [15] }, 0.15);  // d-pad right
    await padHolds(page, {}, 0.3);
    const padDpad = (await status(page)).game;
    check(padStick !== padStart && padDpad !== padStick,
      `a pad's stick and d-pad move along the calendar (${padStart} -> ${padStick} -> ${padDpad})`);
    await padHolds(page, { buttons: [0] }, 0.15);
    await padHolds(page, {}, 0);
    const padGame = await waitFor(page, 'a game started with the pad', (s) => s.screen !== MENU, 5).catch(() => null);
    check(padGame !== null, `the pad's A button starts game ${padDpad}`);
    check(page.errors.length === 0, `no errors on the page${page.errors.length ? ': ' + page.errors.join('; ') : ''}`);
  } finally {
    await browser.close();
  }
}

run(process.argv[2]).then(
  () => {
    if (failures) {
      console.log(`browser test: ${failures} check(s) failed`);
      process.exit(1);
    }
    console.log('browser test: passed');
  },
  (e) => {
    console.log(`browser test: ${e.message}`);
    process.exit(1);
  });
