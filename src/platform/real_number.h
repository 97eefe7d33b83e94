// Reading a real number from text the way std::from_chars does (plain decimal or exponent
// form, an optional leading '-', no spaces, no '+', no hexadecimal), also with a standard
// library that has from_chars for integers only (the browser build's).
//
//   double v = 0;
//   if (platform::parseReal("0.25", v)) ...   // the whole text must be the number
#pragma once

#include <string_view>

namespace platform {

// True when all of `text` is one number; `out` holds it (possibly inf or nan, as from_chars
// would give for "inf" or "nan"). Out of range: false.
bool parseReal(std::string_view text, double& out);

// The same through strtod, which parseReal uses where from_chars cannot read reals; open to
// tests so that both agree on every machine.
bool parseRealWithStrtod(std::string_view text, double& out);

} // namespace platform
