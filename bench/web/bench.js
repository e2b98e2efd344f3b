// Benchmark of the browser build in headless chromium (scripts/browser-test --bench): the download
// (wasm and JavaScript as a server would send them gzip-compressed, and the data), the time from
// opening the page to its first frame and to the menu on 127.0.0.1, and the frames drawn and
// updates run per second at 640 x 480 on the menu and in every game (or the letters given).
// Targets: wasm + JavaScript under 1 MB compressed, data under 8 MB, the menu within 2 s, and 60
// updates a second everywhere.
// usage: node bench.js URL SITE_FOLDER [LETTERS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, newPage, openMenu, startGame, letter, rates } = require('../../tests/browser/driver.js');

const [url, site, letters] = process.argv.slice(2);
const MB = 1 << 20;

function sizes() {
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  const raw = (f) => fs.statSync(path.join(site, f)).size;
  const code = gz('zandrolux.wasm') + gz('zandrolux.js') + gz('index.html');
  console.log(`download: wasm ${(raw('zandrolux.wasm') / 1024).toFixed(0)} KB, js ${(raw('zandrolux.js') / 1024).toFixed(0)} KB;` +
              ` page + js + wasm gzip-compressed ${(code / 1024).toFixed(0)} KB (target < 1024 KB);` +
              ` data ${(raw('zandrolux.data') / MB).toFixed(2)} MB (target < 8 MB)`);
}

// Page-clock times of the first frame and of the menu, loaded and drawn, in a fresh browser.
async function startTimes(browser) {
  const page = await newPage(browser);
  await page.addInitScript(() => {
    window.zxFirstFrame = 0;
    const watch = () => {
      const s = window.Module && Module.zxStatus && Module.zxStatus();
      if (s && s.frames > 0) {
        window.zxFirstFrame = performance.now();
      } else {
        requestAnimationFrame(watch);
      }
    };
    requestAnimationFrame(watch);
  });
  const menu = await openMenu(page, url);
  const first = await page.evaluate(() => window.zxFirstFrame);
  await page.context().close();
  return { first, menu };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  sizes();
  const browser = await launch();
  try {
    const starts = [];
    for (let i = 0; i < 3; i++) starts.push(await startTimes(browser));
    console.log(`start: first frame ${starts.map((s) => Math.round(s.first)).join(' / ')} ms, ` +
                `menu on screen ${starts.map((s) => Math.round(s.menu)).join(' / ')} ms ` +
                `(median ${Math.round(median(starts.map((s) => s.menu)))} ms, target < 2000 ms)`);

    const page = await newPage(browser);
    await openMenu(page, url);
    const menu = await rates(page, 5);
    console.log(`menu: ${menu.fps.toFixed(1)} frames/s, ${menu.ups.toFixed(1)} updates/s`);

    const games = letters ? [...letters.toUpperCase()].map((c) => c.charCodeAt(0) - 64) : [...Array(26).keys()].map((i) => i + 1);
    let worst = { ups: Infinity };
    for (const game of games) {
      await openMenu(page, null);
      try {
        await startGame(page, game);
      } catch (e) {
        console.log(`game ${letter(game)}: not measured (${e.message})`);
        continue;
      }
      // Held right and the main button keep most games busy without ending them at once.
      await page.keyboard.down('ArrowRight');
      await page.keyboard.down('Space');
      const r = await rates(page, 4);
      await page.keyboard.up('ArrowRight');
      await page.keyboard.up('Space');
      console.log(`game ${letter(game)}: ${r.fps.toFixed(1)} frames/s, ${r.ups.toFixed(1)} updates/s`);
      if (r.ups < worst.ups) worst = { ...r, game };
    }
    if (worst.game) console.log(`slowest: game ${letter(worst.game)} at ${worst.ups.toFixed(1)} updates/s`);
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.log(`benchmark: ${e.message}`);
  process.exit(1);
});
