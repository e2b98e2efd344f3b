// Runs before the game starts: keeps the save folder in IndexedDB (read in before main, written
// through after every save), and gives the page and its tests a few read-only hooks.
// The game decodes its own PNG and WAV files: the browser must not decode every preloaded one
// first (that costs the start a second or more).
Module.noImageDecoding = true;
Module.noAudioDecoding = true;

// Started as soon as the script has run, so reading IndexedDB overlaps the download and the
// compilation of the game instead of following them.
Module.preInit = Module.preInit || [];
Module.preInit.push(function () {
  mendRename();
  // XDG_DATA_HOME points here (web/main.cpp): the state file is /saves/zandrolux/state.
  FS.mkdir('/saves');
  FS.mount(FS.filesystems.IDBFS, {}, '/saves');
  addRunDependency('zx-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saved games could not be read from this browser: ' + err);
    watchSaves();
    removeRunDependency('zx-saves');
  });
});

// A file renamed over another (every save: a temporary file, then the rename) leaves the file it
// replaced in the file system's name table, and once the new one is removed the old one shows
// again under its name: an outbox entry sent and removed would come back. The replaced file is
// dropped from the table here (a no-op where the file system does so itself).
function mendRename() {
  const rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    let replaced = null;
    try {
      replaced = FS.lookupPath(newPath).node;
    } catch (e) {
    }
    const result = rename.apply(this, arguments);
    if (replaced && !FS.isDir(replaced.mode)) {
      let now = null;
      try {
        now = FS.lookupPath(newPath).node;
      } catch (e) {
      }
      if (now !== replaced) FS.hashRemoveNode(replaced);
    }
    return result;
  };
}

// Anything written, renamed or removed in the save folder (the state, kept runs, the world board's
// settings, player key and outbox) is written to IndexedDB once the code that wrote it has
// returned to the browser: after the frame or the page event, so a save's temporary file and its
// rename go together.
function watchSaves() {
  const inSaves = (path) => typeof path === 'string' && path.startsWith('/saves/');
  const touched = () => {
    if (!Module.zxSyncSoon) Module.zxSyncSoon = setTimeout(Module.zxSync, 0);
  };
  const watch = (name, paths) => {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      if (paths(arguments)) touched();
      return result;
    };
  };
  watch('write', (a) => a[0] && inSaves(a[0].path));
  watch('rename', (a) => inSaves(a[0]) || inSaves(a[1]));
  watch('unlink', (a) => inSaves(a[0]));
  watch('rmdir', (a) => inSaves(a[0]));
  watch('mkdir', (a) => inSaves(a[0]));
  watch('chmod', (a) => inSaves(a[0]));
  // A tab closed right after a save still gets the chance to write it.
  addEventListener('pagehide', () => {
    if (Module.zxSyncSoon) Module.zxSync();
  });
}

// Writes the save folder to IndexedDB; a save made while one is being written is written after it.
(function () {
  let busy = false, again = false;
  const idle = [];
  Module.zxSync = function () {
    clearTimeout(Module.zxSyncSoon);
    Module.zxSyncSoon = 0;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('the game could not be saved in this browser: ' + err);
      busy = false;
      if (again) {
        again = false;
        Module.zxSync();
      } else {
        while (idle.length) idle.shift()();
      }
    });
  };
  // Resolves once everything saved so far is in IndexedDB.
  Module.zxSaved = function () {
    return new Promise(function (resolve) {
      if (busy || Module.zxSyncSoon) idle.push(resolve);
      else resolve();
    });
  };
})();

// One HTTP exchange for the world board's client (online/http_fetch.cpp), which polls the object
// returned until `done`: then `status` (0 when the server was not reached, `error` saying why),
// `headers` ("name\nvalue\n" pairs, names in lower case) and `body` (bytes). Header names and
// values are bytes, one character each, as HTTP carries them. An answer larger than `cap` bytes
// fails as it arrives; so does one that takes longer than `timeoutMs`. No redirect is followed
// (an upload would turn into a GET), and only http and https addresses are used.
Module.zxFetch = function (method, url, headerPairs, body, timeoutMs, cap) {
  const entry = { done: false, status: 0, error: '', headers: '', body: new Uint8Array(0) };
  const finish = (status, error, head, chunks, size) => {
    if (entry.done) return;
    entry.done = true;
    entry.status = status;
    entry.error = error;
    entry.headers = head;
    const whole = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      whole.set(c, at);
      at += c.length;
    }
    entry.body = whole;
  };
  const scheme = url.slice(0, 8).toLowerCase();
  if (!scheme.startsWith('http://') && !scheme.startsWith('https://')) {
    finish(0, 'only http and https addresses are used', '', [], 0);
    return entry;
  }
  const sent = new Headers();
  try {
    for (const pair of headerPairs) sent.append(pair[0], pair[1]);
  } catch (e) {
    finish(0, 'the request cannot be sent: a header is not valid', '', [], 0);
    return entry;
  }
  const controller = new AbortController();
  const init = {
    method: method, headers: sent, cache: 'no-store', credentials: 'omit', redirect: 'manual',
    signal: controller.signal,
  };
  if (method !== 'GET' && method !== 'HEAD') init.body = body;
  let why = '';
  const timer = setTimeout(() => {
    why = 'the server did not answer in time';
    controller.abort();
  }, timeoutMs);
  const tooLarge = "the server's answer is larger than " +
                   (cap >= 1048576 ? (cap / 1048576).toFixed(0) + ' MiB' : cap + ' bytes');
  const fail = (line) => {
    why = line;
    controller.abort();
    throw new Error(line);
  };
  (async () => {
    const response = await fetch(url, init);
    if (response.type === 'opaqueredirect') fail('the server sent the request elsewhere (a redirect): set its final address');
    let head = '';
    response.headers.forEach((value, name) => {
      head += name.toLowerCase() + '\n' + value + '\n';
    });
    if (Number(response.headers.get('content-length') || '0') > cap) fail(tooLarge);
    const chunks = [];
    let size = 0;
    if (response.body) {
      const reader = response.body.getReader();
      for (;;) {
        const part = await reader.read();
        if (part.done) break;
        size += part.value.length;
        if (size > cap) fail(tooLarge);
        chunks.push(part.value);
      }
    }
    finish(response.status, '', head, chunks, size);
  })()
    .catch(() => finish(0, why || 'the server could not be reached', '', [], 0))
    .finally(() => clearTimeout(timer));
  return entry;
};

// A hidden tab gets no frames: the world board's network is pumped once a second meanwhile.
(function () {
  let timer = 0;
  document.addEventListener('visibilitychange', function () {
    clearInterval(timer);
    timer = 0;
    if (document.hidden && Module.calledRun) timer = setInterval(() => Module._zx_hidden_chores(), 1000);
  });
})();

// Whether the page comes from a score server (zandrolux-server --site), whose world board the page
// then uses unless the player named another: such a server answers /api/boards beside the page
// with one line per game. Asked once, while the game loads; a plain web server answers no.
// Module.zxPageServer: null while asking, then the server's address or "".
(function () {
  Module.zxPageServer = null;
  const base = location.href.replace(/[?#].*$/, '').replace(/\/[^/]*$/, '');
  if (location.protocol !== 'http:' && location.protocol !== 'https:') {
    Module.zxPageServer = '';
    return;
  }
  fetch(base + '/api/boards', { cache: 'no-store', credentials: 'omit' })
    .then((r) => (r.ok && (r.headers.get('content-type') || '').includes('json') ? r.json() : null))
    .then((j) => {
      Module.zxPageServer = j && Array.isArray(j.games) && j.games.length === 26 ? base : '';
    })
    .catch(() => {
      Module.zxPageServer = '';
    });
})();

// The world board's files in the save folder, for the page's tests: world.txt and the outbox's
// line files (name -> text); the player key is left out.
Module.zxWorld = function () {
  const read = (path) => {
    try {
      return FS.readFile(path, { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  };
  const outbox = {};
  try {
    for (const name of FS.readdir('/saves/zandrolux/outbox')) {
      if (name.endsWith('.txt')) outbox[name] = read('/saves/zandrolux/outbox/' + name);
    }
  } catch (e) {
  }
  return { settings: read('/saves/zandrolux/world.txt'), outbox: outbox, server: Module.zxPageServer };
};

// The saved state string as the game last wrote it ("" before the first save).
Module.zxState = function () {
  try {
    return FS.readFile('/saves/zandrolux/state', {encoding: 'utf8'});
  } catch (e) {
    return '';
  }
};

// The names of the kept runs (one file each, beside the state).
Module.zxRuns = function () {
  try {
    return FS.readdir('/saves/zandrolux/runs').filter((name) => name.endsWith('.zxrun'));
  } catch (e) {
    return [];
  }
};

// Where the game is, for the page's tests and benchmark: screen (1 menu, 10 playing), game (1..26),
// loading (true while the loader works), score, best and recent (that game's recorded scores),
// fingers (touches the game sees down), frames drawn, updates run and sprite sheets decoded so
// far, and the world board (world: a server is set, sharing: the player shares, outbox: runs
// waiting for their verdict, board: the game's world board as held, 0 none 1 loading 2 shown
// 3 out of reach, rows: its rows, rank: the player's world rank or 0, asking: the name box, 1 the
// question to share, view: the score panel's, 1 world, watching: 1 a run of the player's or a
// demo, 2 a world run, watched: the score the last watched run ended on, notices: verdicts
// waiting to be shown); null until the game has started.
Module.zxStatus = function () {
  if (!Module.calledRun) return null;  // the game has not started yet
  const s = Module._zx_status;
  return {
    screen: s(0), game: s(1), loading: s(2) !== 0, score: s(3), best: s(4), recent: s(5), fingers: s(6),
    frames: Module._zx_frames_shown(), updates: Module._zx_updates_run(), sheets: Module._zx_sheets_decoded(),
    world: s(7) !== 0, sharing: s(8) !== 0, outbox: s(9), board: s(10), rows: s(11), rank: s(12),
    asking: s(13), view: s(14), watching: s(15), watched: s(16), notices: s(17),
  };
};
