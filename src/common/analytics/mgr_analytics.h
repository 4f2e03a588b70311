#pragma once
// Game events kept on this device for the maker to look at: one JSON object a line in
// analytics.jsonl in the documents area. Nothing is sent anywhere.
//
//   mgr_analytics.logEvent("share", Json{{"platform", "email"}});
//   // {"time":1700000000,"event":"share","params":{"platform":"email"}}

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/json.h"

namespace sluice {

class MgrAnalytics {
public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";

    // Appends the event with the clock time in whole seconds and its parameters (anything but
    // an object is stored as an empty object), flushed to disk. False, with an error entry,
    // when it cannot be written; the caller goes on either way.
    bool logEvent(std::string_view event, const Json& params = Json::object());

    // The file in the documents area; nothing without a platform.
    std::optional<std::filesystem::path> filePath() const;
};

inline MgrAnalytics mgr_analytics;

}  // namespace sluice
