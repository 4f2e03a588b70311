#pragma once
// The one channel for diagnostics. Debug entries are written only while the configuration switch
// debug is on, to the console (debugprint) and to the debug log file (debuglog); error entries
// follow errorprint and errorlog alone. Each line names the caller's source line, and the
// caller's file name whenever it changes.
//
//   log.debug("init begin");
//   log.error("mgr_x.load failed", path, code);   // up to six values of any kind

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/config/mgr_cfg.h"
#include "common/log/log_value.h"
#include "common/log/source_location.h"

namespace sluice {

// The first value of an entry. It also records where the entry was written: a defaulted
// source_location cannot follow a parameter pack, but it can sit in the constructor of the
// first parameter, which runs at the caller's call site. Holds a reference only, so nothing is
// converted or copied before the entry is known to be wanted.
class LogArg {
public:
    template <class T>
    LogArg(const T& value, SourceLocation where = SourceLocation::current())
        : value_(&value), convert_(&convertAs<T>), where_(where) {}

    LogValue value() const { return convert_(value_); }
    const SourceLocation& where() const { return where_; }

private:
    template <class T>
    static LogValue convertAs(const void* value) {
        return toLogValue(*static_cast<const T*>(value));
    }

    const void* value_;
    LogValue (*convert_)(const void*);
    SourceLocation where_;
};

class Log {
public:
    static constexpr std::size_t MAX_VALUES = 6;

    template <class... Rest>
    void debug(LogArg first, const Rest&... rest) {
        static_assert(sizeof...(Rest) < MAX_VALUES, "an entry takes up to six values");
        if (!debugWanted()) return;
        write(Channel::Debug, first.where(), {first.value(), toLogValue(rest)...});
    }

    template <class... Rest>
    void error(LogArg first, const Rest&... rest) {
        static_assert(sizeof...(Rest) < MAX_VALUES, "an entry takes up to six values");
        if (!cfg.flag("errorprint") && !cfg.flag("errorlog")) return;
        write(Channel::Error, first.where(), {first.value(), toLogValue(rest)...});
    }

    // True when a debug entry would be written anywhere.
    static bool debugWanted() {
        return cfg.flag("debug") && (cfg.flag("debugprint") || cfg.flag("debuglog"));
    }

    // text split at every separator; the last piece is the rest after the last separator.
    static std::vector<std::string> Split(std::string_view text, std::string_view separator);

    // Starts a fresh debug log file ("logstart:" and the time) when debug mode and a debug
    // output are on. Run once when the log is brought up; the error log is never reset.
    void initInFileEnd();

    // The log files: on Android /sdcard/Download/<appName>.debug.log and .error.log, elsewhere
    // debug.log and error.log in the documents area; nothing without a platform.
    std::optional<std::filesystem::path> debugLogPath() const;
    std::optional<std::filesystem::path> errorLogPath() const;

    // The source file that last produced a file-name line.
    const std::string& execFileName() const { return execFileName_; }
    void reset() { execFileName_.clear(); }

private:
    enum class Channel { Debug, Error };
    void write(Channel channel, const SourceLocation& where, std::initializer_list<LogValue> values);

    std::string execFileName_;
};

inline Log log;

}  // namespace sluice
