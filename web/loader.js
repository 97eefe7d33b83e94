// Starts the game in the page: registers the service worker, fetches the asset index and the
// files the game needs before its first frame, puts them and the stored settings into the
// game's file system, turns the query into command-line words and runs the game. Later it
// fetches what the game asks for (a language's voice lines, the font) and keeps the settings.
//
// Query: ?trace=1 writes the trace to the console, ?seed=N seeds the game, ?input=FILE plays an
// input script from this site's folder.
(function () {
  'use strict';

  var SETTINGS_KEY = 'trainspin.settings';
  var SETTINGS_FILE = '/settings/settings.ini';
  var ASSETS = '/assets/';

  var loading = document.getElementById('loading');
  var index = null;            // the asset index's files
  var groups = {};             // group -> 'queued' | 'loading' | 'done'
  var started = false;         // the first frame is on screen
  var settingsSeen = '';       // the settings file as last copied to storage
  var times = window.trainspinTimes = {}; // milliseconds after the page load began, by step

  function stripExtension(path) {
    var dot = path.lastIndexOf('.');
    return dot > path.lastIndexOf('/') ? path.slice(0, dot) : path;
  }

  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    });
  }

  function writeFile(path, bytes) {
    var dir = path.slice(0, path.lastIndexOf('/'));
    if (dir) FS.mkdirTree(dir);
    FS.writeFile(path, new Uint8Array(bytes));
  }

  function fetchGroup(group) {
    var files = index.filter(function (f) { return f.group === group; });
    return Promise.all(files.map(function (f) {
      return fetchBytes('assets/' + f.path).then(function (bytes) { return [f.path, bytes]; });
    }));
  }

  function loadGroup(group) {
    groups[group] = 'loading';
    fetchGroup(group).then(function (loaded) {
      loaded.forEach(function (item) {
        writeFile(ASSETS + item[0], item[1]);
        Module.trainspinArrivals.push(stripExtension(item[0]));
      });
      groups[group] = 'done';
    }, function (e) {
      console.warn('trainspin: ' + e.message);
      delete groups[group]; // asked again on the next miss
    });
  }

  // The game found no file for an asset path (or asks for a folder, "audio/ENG/"): fetch the
  // group it belongs to. Before the first frame only note it, so that the start screen is not
  // kept waiting.
  function request(path) {
    if (!index) return;
    var folder = path.charAt(path.length - 1) === '/';
    var file = index.find(function (f) {
      return folder ? f.path.indexOf(path) === 0 : stripExtension(f.path) === path;
    });
    if (!file || file.group === 'start' || groups[file.group]) return;
    groups[file.group] = 'queued';
    if (started) loadGroup(file.group);
  }

  function gameStarted() {
    started = true;
    window.trainspinStartMs = performance.now();
    loading.classList.add('gone');
    setTimeout(function () { loading.style.display = 'none'; }, 500);
    Object.keys(groups).forEach(function (g) { if (groups[g] === 'queued') loadGroup(g); });
    if (!groups.later) { groups.later = 'queued'; loadGroup('later'); }
  }

  function syncSettings(file) {
    var text;
    try {
      var st = FS.stat(file);
      var stamp = st.ino + ':' + (st.mtime && st.mtime.getTime ? st.mtime.getTime() : st.mtime);
      if (stamp === settingsSeen) return;
      settingsSeen = stamp;
      text = FS.readFile(file, { encoding: 'utf8' });
    } catch (e) {
      return; // not written yet
    }
    try { localStorage.setItem(SETTINGS_KEY, text); } catch (e) { /* storage off: this visit only */ }
    // A stored text the game could not read whole is kept aside, as the desktop keeps its file.
    try {
      var corrupt = FS.readFile(file + '.corrupt', { encoding: 'utf8' });
      if (localStorage.getItem(SETTINGS_KEY + '.corrupt') !== corrupt) localStorage.setItem(SETTINGS_KEY + '.corrupt', corrupt);
    } catch (e) { /* none, or storage off */ }
  }

  // The query's options as command-line words; anything else in it is ignored.
  function queryArguments() {
    var q = new URLSearchParams(location.search);
    var args = [];
    if (q.get('trace') === '1') args.push('--trace', '-');
    var seed = q.get('seed');
    if (seed !== null) {
      // The game's own range: a seed outside it would stop the game before the start screen.
      if (/^[0-9]{1,10}$/.test(seed) && Number(seed) <= 4294967295) args.push('--seed', seed);
      else console.error('trainspin: ?seed takes a whole number from 0 to 4294967295, got "' + seed + '"');
    }
    return args;
  }

  // ?input=FILE: a file of this site (never another host), fetched into the game's files.
  function inputScript() {
    var name = new URLSearchParams(location.search).get('input');
    if (name === null) return Promise.resolve(null);
    var url;
    try { url = new URL(name, location.href); } catch (e) { url = null; }
    if (!url || url.origin !== location.origin) {
      console.error('trainspin: ?input must name a file of this site, got "' + name + '"');
      return Promise.resolve(null);
    }
    // Under its own name, so that the game's messages name it.
    var file = '/input/' + (url.pathname.split('/').pop().replace(/[^A-Za-z0-9._-]/g, '_') || 'script.input');
    return fetchBytes(url.href).then(function (bytes) { return { file: file, bytes: bytes }; }, function (e) {
      console.error('trainspin: ?input: ' + e.message);
      return null;
    });
  }

  // The game catches no errors: a thrown one (a malformed input script, say) reaches here as
  // the address of the error object, and the game tells its message when it knows the kind.
  function reportError(e) {
    if (e === 'unwind') return;
    var message = '';
    if (typeof e === 'number' && Module.ccall && typeof ExceptionInfo === 'function') {
      try {
        message = Module.ccall('trainspin_error_message', 'string', ['number', 'number'],
          [e, new ExceptionInfo(e).get_type()]);
      } catch (ignored) { /* the game is gone */ }
    } else if (e && e.message) {
      message = e.message;
    }
    console.error('trainspin: ' + (message ||
      'the game stopped on an error (the desktop game names it: trainspin --headless --input FILE)'));
  }
  window.addEventListener('error', function (event) {
    if (typeof event.error === 'number') reportError(event.error);
  });

  var runtime = new Promise(function (resolve) {
    window.Module = {
      canvas: document.getElementById('canvas'),
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onRuntimeInitialized: function () { times.runtime = performance.now(); resolve(); },
      trainspinArrivals: [],
      trainspinStarted: gameStarted,
      trainspinRequest: request,
      trainspinSyncSettings: syncSettings,
    };
  });

  var firstAssets = fetch('assets/index.json')
    .then(function (r) { if (!r.ok) throw new Error('assets/index.json: ' + r.status); return r.json(); })
    .then(function (json) {
      index = json.files;
      return Promise.all(['start'].map(fetchGroup));
    })
    .then(function (loaded) { times.assets = performance.now(); return loaded; });

  var script = document.createElement('script');
  script.src = 'trainspin.js';
  document.body.appendChild(script);

  Promise.all([runtime, firstAssets, inputScript()]).then(function (done) {
    done[1][0].forEach(function (item) { writeFile(ASSETS + item[0], item[1]); });
    groups.start = 'done';
    FS.mkdirTree('/settings');
    var stored = null;
    try { stored = localStorage.getItem(SETTINGS_KEY); } catch (e) { /* no storage */ }
    if (stored !== null) FS.writeFile(SETTINGS_FILE, stored);
    var args = queryArguments();
    if (done[2]) {
      writeFile(done[2].file, done[2].bytes);
      args.push('--input', done[2].file);
    }
    times.main = performance.now();
    try {
      Module.callMain(args);
    } catch (e) {
      reportError(e);
    }
  }, function (e) {
    console.error('trainspin: ' + e.message);
  });

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('trainspin: no offline play: ' + e.message);
      });
    });
  }
})();
