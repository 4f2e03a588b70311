#pragma once
// Reading the fields of one layout node. A field that is absent takes its default; a field
// that is present but has the wrong JSON type (a text for a list, a list that is too short, a
// number that is not finite) fails the read with a message naming the field, and the node is
// then skipped.

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "common/tui/layout_math.h"
#include "platform/core/geometry.h"

namespace sluice {

class NodeFields {
public:
    explicit NodeFields(const Json& node) : node_(node) {}

    // The field, or nullptr when absent (a null value counts as absent).
    const Json* get(const char* key) const;
    bool has(const char* key) const { return get(key) != nullptr; }

    // Each returns false, with error() set, when the field is present but malformed; when it
    // is absent the output keeps its value.
    bool text(const char* key, std::string& out);
    // A text, or a number in its text form.
    bool textOrNumber(const char* key, std::string& out);
    bool number(const char* key, double& out);
    bool boolean(const char* key, bool& out);
    // A list of at least min finite numbers (the first min are read, extra ones are kept).
    bool numbers(const char* key, size_t min, std::vector<double>& out);
    // A list of at least min booleans.
    bool booleans(const char* key, size_t min, std::vector<bool>& out);
    // [w, h] or [w, h, mode]; withMode demands the mode.
    bool size(const char* key, bool withMode, std::optional<LayoutSize>& out);
    // [r, g, b] or [r, g, b, a] on 0..255, held to that range; alpha 255 when not given.
    bool color(const char* key, platform::Color& out);
    // A field that must be present.
    bool require(const char* key);

    // Fails the read with a message of the caller's.
    bool fail(const std::string& message);
    const std::string& error() const { return error_; }

private:
    bool wrongType(const char* key, const char* expected);

    const Json& node_;
    std::string error_;
};

}  // namespace sluice
