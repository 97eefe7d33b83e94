// Starts the game in the page: registers the service worker, fetches the asset index and the
// files the game needs before its first frame, puts them and the stored settings into the
// game's file system, turns the query into command-line words and runs the game. Later it
// fetches what the game asks for (a language's voice lines, the font) and keeps the settings.
// Once the game shows, the other languages' lines follow one by one at low priority, so that
// an installed game speaks every language without network. Where the game cannot start (no
// WebGL, a file that cannot be had), the page says so in the device's language.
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
  // With ?trace=1 the trace lines are also kept here, for drivers that cannot read the console.
  var tracing = new URLSearchParams(location.search).get('trace') === '1';
  if (tracing) window.trainspinTrace = [];

  function stripExtension(path) {
    var dot = path.lastIndexOf('.');
    return dot > path.lastIndexOf('/') ? path.slice(0, dot) : path;
  }

  function fetchBytes(url, low) {
    return fetch(url, low ? { priority: 'low' } : undefined).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    });
  }

  function writeFile(path, bytes) {
    var dir = path.slice(0, path.lastIndexOf('/'));
    if (dir) FS.mkdirTree(dir);
    FS.writeFile(path, new Uint8Array(bytes));
  }

  function fetchGroup(group, low) {
    var files = index.filter(function (f) { return f.group === group; });
    return Promise.all(files.map(function (f) {
      return fetchBytes('assets/' + f.path, low).then(function (bytes) { return [f.path, bytes]; });
    }));
  }

  function loadGroup(group, low) {
    groups[group] = 'loading';
    return fetchGroup(group, low).then(function (loaded) {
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

  // Every language's lines, one language at a time and after anything the game asked for, so
  // that they never hold up what the player hears now. The service worker keeps them.
  function loadOtherLanguages() {
    var busy = Object.keys(groups).filter(function (g) { return groups[g] === 'loading'; });
    if (busy.length) {
      setTimeout(loadOtherLanguages, 500);
      return;
    }
    var next = index.map(function (f) { return f.group; }).find(function (g) {
      return g.indexOf('voice/') === 0 && !groups[g];
    });
    if (!next) {
      times.languages = performance.now();
      return;
    }
    loadGroup(next, true).then(function () { setTimeout(loadOtherLanguages, 0); });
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
    if (!groups.later) { groups.later = 'queued'; loadGroup('later', true); }
    setTimeout(loadOtherLanguages, 1000);
  }

  // ---- When the game cannot start: a word to the player, in the device's language.

  var PROBLEMS = {
    en: ['This browser cannot draw the game. Try another browser, or turn on hardware acceleration in its settings.',
      'The game could not start. Reload the page to try again.'],
    sv: ['Den här webbläsaren kan inte rita spelet. Prova en annan webbläsare, eller slå på hårdvaruacceleration i dess inställningar.',
      'Spelet kunde inte starta. Ladda om sidan för att försöka igen.'],
    fi: ['Tämä selain ei pysty piirtämään peliä. Kokeile toista selainta tai ota laitteistokiihdytys käyttöön sen asetuksista.',
      'Peli ei käynnistynyt. Lataa sivu uudelleen ja yritä uudestaan.'],
    fr: ['Ce navigateur ne peut pas afficher le jeu. Essayez un autre navigateur, ou activez l\u2019accélération matérielle dans ses réglages.',
      'Le jeu n\u2019a pas pu démarrer. Rechargez la page pour réessayer.'],
    pl: ['Ta przeglądarka nie może wyświetlić gry. Spróbuj innej przeglądarki albo włącz akcelerację sprzętową w jej ustawieniach.',
      'Nie udało się uruchomić gry. Odśwież stronę, aby spróbować ponownie.'],
    da: ['Denne browser kan ikke vise spillet. Prøv en anden browser, eller slå hardwareacceleration til i dens indstillinger.',
      'Spillet kunne ikke starte. Genindlæs siden for at prøve igen.'],
    nb: ['Denne nettleseren kan ikke vise spillet. Prøv en annen nettleser, eller slå på maskinvareakselerasjon i innstillingene.',
      'Spillet kunne ikke starte. Last inn siden på nytt for å prøve igjen.'],
  };
  PROBLEMS.no = PROBLEMS.nn = PROBLEMS.nb;

  function deviceLanguage() {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    for (var i = 0; i < list.length; i++) {
      var code = String(list[i]).toLowerCase().split(/[-_]/)[0];
      if (PROBLEMS[code]) return code;
    }
    return 'en';
  }

  // kind: 'webgl' (nothing to draw with) or 'start' (anything else); the first one said stays.
  var problemShown = false;
  function showProblem(kind) {
    if (problemShown || started) return;
    problemShown = true;
    var lang = deviceLanguage();
    var box = document.createElement('div');
    box.id = 'problem';
    box.setAttribute('role', 'alert');
    box.lang = lang === 'nn' || lang === 'no' ? 'nb' : lang;
    var img = document.createElement('img');
    img.src = 'stopped.svg';
    img.alt = '';
    var text = document.createElement('p');
    text.textContent = PROBLEMS[lang][kind === 'webgl' ? 0 : 1];
    box.appendChild(img);
    box.appendChild(text);
    loading.textContent = '';
    loading.appendChild(box);
    window.trainspinProblem = kind;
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
    console.error('trainspin: ' + (message || 'the game stopped on an error'));
    showProblem('start');
  }
  window.addEventListener('error', function (event) {
    if (typeof event.error === 'number') reportError(event.error);
  });

  // Compiled as it arrives, beside the download of trainspin.js; a server that sends the file
  // under another type than application/wasm gets it compiled once it is all there.
  var wasm = (function () {
    if (typeof WebAssembly !== 'object') return Promise.reject(new Error('no WebAssembly in this browser'));
    var whole = function () {
      return fetchBytes('trainspin.wasm').then(function (bytes) { return WebAssembly.compile(bytes); });
    };
    if (!WebAssembly.compileStreaming) return whole();
    return WebAssembly.compileStreaming(fetch('trainspin.wasm')).catch(whole);
  })();
  wasm.then(function () { times.compiled = performance.now(); }, function () {});

  var runtime = new Promise(function (resolve) {
    window.Module = {
      canvas: document.getElementById('canvas'),
      print: function (text) {
        console.log(text);
        if (tracing && text.charAt(0) === '{') window.trainspinTrace.push(text);
      },
      printErr: function (text) { console.warn(text); },
      onRuntimeInitialized: function () { times.runtime = performance.now(); resolve(); },
      trainspinArrivals: [],
      trainspinStarted: gameStarted,
      trainspinRequest: request,
      trainspinSyncSettings: syncSettings,
      trainspinFailed: function (why) {
        console.error('trainspin: ' + why);
        showProblem(/webgl/i.test(why) ? 'webgl' : 'start');
      },
      // The game's code compiles while it downloads (see below).
      instantiateWasm: function (imports, done) {
        wasm.then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { done(instance, module); });
        }).catch(function (e) {
          console.error('trainspin: trainspin.wasm: ' + (e && e.message));
          showProblem('start');
        });
        return {};
      },
    };
  });

  // The start group comes in one file (assets/start.pack: each entry's bytes from "at" on),
  // asked for at once, beside the index (index.html also names it for preloading).
  var START_PACK = 'start.pack';
  var packBytes = fetchBytes('assets/' + START_PACK);
  packBytes.catch(function () {}); // told when it is needed
  function fetchStart(pack) {
    if (!pack) return fetchGroup('start');
    return (pack === START_PACK ? packBytes : fetchBytes('assets/' + pack)).then(function (bytes) {
      return index.filter(function (f) { return f.group === 'start'; }).map(function (f) {
        if (f.at + f.size > bytes.byteLength) throw new Error('assets/' + pack + ' is cut short');
        return [f.path, bytes.slice(f.at, f.at + f.size)];
      });
    });
  }

  var firstAssets = fetch('assets/index.json')
    .then(function (r) { if (!r.ok) throw new Error('assets/index.json: ' + r.status); return r.json(); })
    .then(function (json) {
      index = json.files;
      return fetchStart(json.pack);
    })
    .then(function (loaded) { times.assets = performance.now(); return loaded; });

  var script = document.createElement('script');
  script.src = 'trainspin.js';
  script.onerror = function () {
    console.error('trainspin: trainspin.js could not be loaded');
    showProblem('start');
  };
  document.body.appendChild(script);

  Promise.all([runtime, firstAssets, inputScript()]).then(function (done) {
    done[1].forEach(function (item) { writeFile(ASSETS + item[0], item[1]); });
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
    showProblem('start');
  });

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('trainspin: no offline play: ' + e.message);
      });
    });
  }
})();
