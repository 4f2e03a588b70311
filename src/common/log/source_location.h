#pragma once
// Where a log entry was written. std::source_location where the standard library offers it;
// clang 14 with libstdc++ 12 lacks the builtin behind it, so there the same two facts come from
// the older builtins, which also take the caller's position when used as default arguments.

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
namespace sluice {
using SourceLocation = std::source_location;
}  // namespace sluice
#else
namespace sluice {
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE()) noexcept {
        SourceLocation where;
        where.file_ = file;
        where.line_ = line;
        return where;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
};
}  // namespace sluice
#endif
