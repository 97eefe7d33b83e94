// Checks made on the options before a run starts, on what the command line alone cannot tell:
// the files the run writes go into folders that exist (the game creates no folder the player
// did not name), and every screenshot falls within the run.
//
//   if (auto error = checkOutputFolders(o)) return fail(*error);
//   if (auto error = checkShotTimes(o.shots, until)) return fail(*error);
#pragma once

#include "app/options.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// The folders of --settings and of each --shot; the message names the option and the folder.
std::optional<std::string> checkOutputFolders(const Options& o);

// A shot later than `until` seconds would never be taken.
std::optional<std::string> checkShotTimes(const std::vector<Shot>& shots, double until);

} // namespace app
