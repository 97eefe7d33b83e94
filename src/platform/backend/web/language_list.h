// The device language from the browser's list of preferred languages ("sv-SE,en-US"): the
// first entry that names a language the platform knows; English when none does.
//
//   std::string code = preferredLanguageCode("de-CH,sv-SE");   // "de_ch": German is known
//
// The code comes back lower-case with '_' for '-', as the command line's --device-language
// takes it.
#pragma once

#include <string>
#include <string_view>

namespace platform::web {

std::string preferredLanguageCode(std::string_view commaSeparated);

} // namespace platform::web
