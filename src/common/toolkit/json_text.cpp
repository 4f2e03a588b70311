/*
 * Picks the text form by JSON type; integers, booleans, lists and objects share the serializer.
 */
#include "common/toolkit/json_text.h"

#include <cstdio>

namespace sluice {

std::string jsonPlainText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get<std::string>();
        case Json::value_t::null:
            return {};
        case Json::value_t::number_float: {
            char buffer[32];
            // Drops binary rounding noise: 0.1 + 0.2 shows as "0.3" and 3.0 as "3".
            std::snprintf(buffer, sizeof buffer, "%.14g", value.get<double>());
            return buffer;
        }
        default:
            return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace sluice
