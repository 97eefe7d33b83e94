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
  trainspin_page_failed: function (why) {
    if (Module['trainspinFailed']) Module['trainspinFailed'](UTF8ToString(why));
  },
  trainspin_page_sync_settings: function (file) {
    if (Module['trainspinSyncSettings']) Module['trainspinSyncSettings'](UTF8ToString(file));
  },
});
