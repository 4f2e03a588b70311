#pragma once
// MD5 digests as text, used to name cached files after the URL they came from. Not for security.

#include <string>
#include <string_view>

namespace sluice::platform {

// MD5 of the bytes of text as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view text);

}  // namespace sluice::platform
