// The game's calls into its page. The page's own script (web/loader.js) does the work; these
// only carry strings across.
mergeInto(LibraryManager.library, {
  trainspin_page_languages: function (buffer, size) {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    stringToUTF8(list.join(','), buffer, size);
  },
  trainspin_page_started: function () {
    if (Module['trainspinStarted']) Module['trainspinStarted']();
  },
  trainspin_page_request: function (path) {
    if (Module['trainspinRequest']) Module['trainspinRequest'](UTF8ToString(path));
  },
  trainspin_page_take_arrival: function (buffer, size) {
    var queue = Module['trainspinArrivals'];
    if (!queue || !queue.length) return 0;
    stringToUTF8(queue.shift(), buffer, size);
    return 1;
  },
  // The safe area's insets in CSS pixels (left, bottom, right, top), as the page's
  // env(safe-area-inset-*) gives them (the page covers the whole screen: viewport-fit=cover).
  trainspin_page_safe_insets: function (out) {
    var probe = document.getElementById('trainspin-safe-area');
    if (!probe) {
      probe = document.createElement('div');
      probe.id = 'trainspin-safe-area';
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    var v = [s.paddingLeft, s.paddingBottom, s.paddingRight, s.paddingTop];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(v[i]) || 0;
  },
  trainspin_page_failed: function (why) {
    if (Module['trainspinFailed']) Module['trainspinFailed'](UTF8ToString(why));
  },
  trainspin_page_sync_settings: function (file) {
    if (Module['trainspinSyncSettings']) Module['trainspinSyncSettings'](UTF8ToString(file));
  },
});
