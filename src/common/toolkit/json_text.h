#pragma once
// The plain text form of a dynamic value, as shown to a person: texts without quotes, whole
// numbers without a fraction, other numbers with up to 14 significant digits.

#include <string>

#include "base/json.h"

namespace sluice {

// Texts as they are; null as ""; booleans "true"/"false"; numbers as above; lists and objects
// as compact JSON (invalid UTF-8 replaced).
std::string jsonPlainText(const Json& value);

}  // namespace sluice
