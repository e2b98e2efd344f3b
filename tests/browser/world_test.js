// The page served by the score server itself (zandrolux-server --site), played in a real browser:
// the page finds its server on its own, a game of N ends in the best ten and the player, asked
// once, shares it under a typed name; the run waits in the outbox while uploads cannot get
// through, a reload keeps it, it arrives once they can, the server accepts it and the verdict is
// shown once; the score panel's world view shows it with the player's rank, and the world run is
// watched to its score. Then the page's fetch itself: the key and ETag go out, a 304 comes back,
// and an answer too large, one too late or an address of another kind fail in one line.
// usage: node world_test.js SERVER_EXECUTABLE SITE_FOLDER WORK_FOLDER
'use strict';
const { spawn } = require('child_process');
const net = require('net');
const path = require('path');
const { launch, newPage, status, waitFor, openMenu, highlight, startGame, MENU } = require('./driver.js');

const GAME_N = 14;
const NAME = 'Tester';

let failures = 0;
function check(ok, what) {
  console.log(`   ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// The score server on 127.0.0.1: a free port the first time, the same one when started again.
class ScoreServer {
  constructor(exe, site, db) {
    this.exe = exe;
    this.site = site;
    this.db = db;
    this.port = 0;
    this.child = null;
  }

  async start() {
    const child = spawn(this.exe, ['--site', this.site, '--listen', `127.0.0.1:${this.port}`, '--db', this.db],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    this.child = child;
    let said = '';
    const port = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`the score server did not start: ${said}`)), 20000);
      const hear = (chunk) => {
        said += chunk;
        const m = said.match(/serving http:\/\/127\.0\.0\.1:(\d+)\//);
        if (m) {
          clearTimeout(timer);
          resolve(Number(m[1]));
        }
      };
      child.stdout.on('data', hear);
      child.stderr.on('data', hear);
      child.on('exit', (code) => reject(new Error(`the score server ended (${code}): ${said}`)));
    });
    this.port = port;
    return `http://127.0.0.1:${port}`;
  }

  async stop() {
    if (!this.child) return;
    const child = this.child;
    this.child = null;
    if (child.exitCode !== null) return;
    const ended = new Promise((resolve) => child.on('exit', resolve));
    child.kill('SIGTERM');
    await ended;
  }

  async get(what) {
    const r = await fetch(`http://127.0.0.1:${this.port}${what}`);
    return { status: r.status, json: r.ok ? await r.json() : null };
  }
}

// The world board's files as the page keeps them (the outbox's line files by name).
async function world(page) {
  return page.evaluate(() => Module.zxWorld());
}

// The fields of an outbox line file.
function fields(text) {
  const out = {};
  for (const line of (text || '').split('\n')) {
    const eq = line.indexOf('=');
    if (eq > 0) out[line.slice(0, eq)] = line.slice(eq + 1);
  }
  return out;
}

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// Plays N with its zoom held until it ends on its own; returns the menu's status after it.
async function playN(page) {
  await startGame(page, GAME_N);
  await page.keyboard.down('Space');
  const last = await waitFor(page, 'the end of game N', (s) => s.screen === MENU, 150);
  await page.keyboard.up('Space');
  return last;
}

async function run(exe, site, work) {
  const server = new ScoreServer(exe, site, path.join(work, 'scores.sqlite'));
  const base = await server.start();
  const browser = await launch();
  try {
    const page = await newPage(browser);
    await openMenu(page, `${base}/`);
    const first = await waitFor(page, 'the page finding its score server', (s) => s.world, 10);
    const files = await world(page);
    check(first.world && files.server === base && files.settings === null,
      `the page served by the score server uses it (${files.server}), without writing it down`);
    check(!first.sharing && first.outbox === 0, 'nothing is shared before the player says so');

    // The server takes no runs for a while (the page blocks its uploads, so the page itself can
    // still be reloaded from it): the run the player shares waits in the outbox.
    const block = (route) => route.abort('connectionrefused');
    await page.route('**/api/runs**', block);
    const played = await playN(page);
    check(played.score > 0 && played.best === played.score, `game N ends with a best of ${played.score}`);
    const runs = await page.evaluate(() => Module.zxRuns());
    const kept = runs.find((name) => name.startsWith(`N-${played.score}-`));
    check(!!kept, `its run is kept (${kept})`);

    // The first score in a best ten asks, once, whether to share, under which name.
    await waitFor(page, 'the question to share', (s) => s.asking === 1, 20);
    await page.keyboard.type(NAME, { delay: 40 });
    await page.keyboard.press('Enter');
    const answered = await waitFor(page, 'the question answered', (s) => s.asking === 0, 5);
    check(answered.sharing, `the player says yes and names themselves ${NAME}`);
    const waiting = await until('an upload tried and failed', async () => {
      const w = await world(page);
      const entry = Object.values(w.outbox).map(fields).find((f) => Number(f.attempts) >= 2);
      return entry ? { w, entry } : null;
    }, 30);
    const sharing = await status(page);
    check(sharing.outbox === 1 && waiting.entry.state === 'waiting',
      `with no way to the server the run waits in the outbox (${waiting.entry.attempts} tries, state ${waiting.entry.state})`);
    await page.evaluate(() => Module.zxSaved());

    // A reload finds the run still waiting; the server, stopped and started meanwhile, then takes it.
    await openMenu(page, null);
    const reloaded = await world(page);
    const names = Object.keys(reloaded.outbox);
    const entry = fields(reloaded.outbox[names[0]]);
    check(names.length === 1 && names[0] === kept.replace(/\.zxrun$/, '.txt') && entry.state === 'waiting' &&
          Number(entry.attempts) >= 2,
      `a reload keeps the outbox (${names.join(', ')}: ${entry.state}, ${entry.attempts} tries)`);
    check(/(^|\n)share=on(\n|$)/.test(reloaded.settings) && /(^|\n)asked=yes(\n|$)/.test(reloaded.settings) &&
          reloaded.settings.includes(`name=${NAME}`),
      'and the player\'s choice to share, with their name');
    await server.stop();
    await server.start();
    await page.unroute('**/api/runs**', block);
    // The player stays at the menu meanwhile (the pointer moves, so attract mode does not start).
    let noticed = 0;
    let wiggle = 0;
    await until('the run accepted and its verdict shown', async () => {
      await page.mouse.move(200 + (wiggle++ % 2) * 4, 120);
      // The outbox first: its entry leaves in the update that puts up the verdict for 4 s.
      const empty = Object.keys((await world(page)).outbox).length === 0;
      const s = await status(page);
      noticed = Math.max(noticed, s.notices);
      return empty && s.outbox === 0;
    }, 60);
    const board = await server.get('/api/boards/N');
    const rows = board.json ? board.json.rows : [];
    check(noticed === 1 && rows.length === 1 && rows[0].name === NAME && rows[0].score === played.score,
      `once the server is back the run arrives once, is accepted and told (${rows.map((r) => `${r.name} ${r.score}`).join(', ')}; ` +
      `${noticed} notice)`);

    // The score panel's world view: the best ten with the player's run, and their rank.
    await highlight(page, GAME_N);
    await page.keyboard.press('q');
    const panel = await waitFor(page, 'the world board of N', (s) => s.view === 1 && s.board === 2 && s.rank > 0, 20);
    check(panel.rows === 1 && panel.rank === 1, `Q shows the world board of N: ${panel.rows} row, the player ranks ${panel.rank}`);

    // A world row picked and watched to its score.
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(200);
    await page.keyboard.press('Space');
    await waitFor(page, 'the world run playing', (s) => s.watching === 2, 20);
    const watched = await waitFor(page, 'the world run to its end', (s) => s.watching === 0 && s.screen === MENU, 150);
    check(watched.watched === played.score, `the world run of N is watched to its score (${watched.watched})`);
    await transport(page, base, rows[0].run);
    check(page.errors.length === 0, `no errors on the page${page.errors.length ? ': ' + page.errors.join('; ') : ''}`);
  } catch (e) {
    // Where the page stood, for the failure's reader.
    const page = browser.contexts()[0] && browser.contexts()[0].pages()[0];
    if (page) {
      console.log(`   status ${JSON.stringify(await status(page).catch(() => null))}`);
      console.log(`   world ${JSON.stringify(await world(page).catch(() => null))}`);
    }
    throw e;
  } finally {
    await browser.close();
    await server.stop();
  }
}

// The page's fetch as the world board's client uses it (Module.zxFetch): the player's key and a
// board's ETag go with the request, the ETag and a 304 come back, and an answer too large, one
// too late or an address of another kind fail in one line.
async function transport(page, base, run) {
  const exchange = (method, url, headers, timeoutMs, cap) => page.evaluate(async ([m, u, h, t, c]) => {
    const e = Module.zxFetch(m, u, h, new Uint8Array(0), t, c);
    while (!e.done) await new Promise((r) => setTimeout(r, 20));
    const head = {};
    const lines = e.headers.split('\n');
    for (let i = 0; i + 1 < lines.length; i += 2) head[lines[i]] = lines[i + 1];
    return { status: e.status, error: e.error, headers: head, body: new TextDecoder().decode(e.body) };
  }, [method, url, headers, timeoutMs, cap]);
  const key = await page.evaluate(() => FS.readFile('/saves/zandrolux/player.key', { encoding: 'utf8' }).trim());
  const mine = [['Authorization', `Bearer ${key}`]];
  const board = await exchange('GET', `${base}/api/boards/N`, mine, 10000, 8 << 20);
  const you = board.status === 200 ? JSON.parse(board.body).you : null;
  check(you && you.name === NAME && you.rank === 1 && /^"[^"]+"$/.test(board.headers.etag || ''),
    `fetch carries the player's key: the board names them (${you && you.name}, rank ${you && you.rank}), with its ETag`);
  const again = await exchange('GET', `${base}/api/boards/N`, [...mine, ['If-None-Match', board.headers.etag]], 10000, 8 << 20);
  check(again.status === 304 && again.body === '', `the same board asked with its ETag is not sent again (${again.status})`);
  const big = await exchange('GET', `${base}/api/runs/${run}/file`, [], 10000, 100);
  check(big.status === 0 && big.error === "the server's answer is larger than 100 bytes",
    `an answer over the size cap fails (${big.error})`);
  // A server that takes the connection and never answers.
  const silent = net.createServer(() => {});
  await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve));
  const late = await exchange('GET', `http://127.0.0.1:${silent.address().port}/api/boards`, [], 500, 8 << 20);
  silent.close();
  check(late.status === 0 && late.error === 'the server did not answer in time',
    `a server that does not answer fails in time (${late.status} ${late.error})`);
  const other = await exchange('GET', 'file:///etc/hostname', [], 10000, 8 << 20);
  check(other.status === 0 && other.error === 'only http and https addresses are used', `another kind of address fails (${other.error})`);
}

run(process.argv[2], process.argv[3], process.argv[4]).then(
  () => {
    if (failures) {
      console.log(`world board browser test: ${failures} check(s) failed`);
      process.exit(1);
    }
    console.log('world board browser test: passed');
  },
  (e) => {
    console.log(`world board browser test: ${e.message}`);
    process.exit(1);
  });
