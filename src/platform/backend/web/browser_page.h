// The few things the game asks of its web page (browser_page.js, loader.js): plain C calls.
#pragma once

#include <array>
#include <string>

namespace platform::web {

// The page's preferred languages, comma-separated ("sv-SE,en-US").
std::string browserLanguages();
// The first frame is on screen: the page takes its loading picture away.
void pageStarted();
// An asset that was not found (path without extension): the page fetches the group of files
// it belongs to, if any, once the game shows.
void requestAsset(const std::string& assetPath);
// The next file (asset path without extension) that arrived since the last call, or "".
std::string takeArrival();
// The safe area's insets in CSS pixels: left, bottom, right, top (a notch, rounded corners).
std::array<float, 4> safeInsets();
// Copies the settings file to the page's storage when it changed since the last call.
void syncSettings(const std::string& file);
// The game cannot start (why: for the console; one that names WebGL is told as such): the page
// shows the player a message instead of its loading picture.
void pageFailed(const std::string& why);

} // namespace platform::web
