#include "common/log/log.h"

#include <cstdio>
#include <ctime>
#include <fstream>

#include "common/toolkit/sptools.h"
#include "platform/app/platform.h"

namespace sluice {
namespace {

// The source file's name: the part after the last "/", or after the last "\" when it has no "/".
std::string baseName(std::string_view path) {
    auto cut = path.rfind('/');
    if (cut == std::string_view::npos) cut = path.rfind('\\');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The date and time in the locale's representation, as strftime's %c gives it.
std::string now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[128];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%c", &local);
    return std::string(buffer, n);
}

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
}

// One open, write and close per line; a file that cannot be opened drops the line. Line ends
// inside the text become CR LF too, so every line of the file ends the same way.
void appendLine(const std::optional<std::filesystem::path>& file, std::string_view text,
                bool truncate = false) {
    if (!file) return;
    std::string line;
    line.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '\n') line += '\r';
        line += c;
    }
    line += "\r\n";
    std::ofstream out(*file, std::ios::binary | (truncate ? std::ios::trunc : std::ios::app));
    if (!out) return;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

std::optional<std::filesystem::path> logPath(std::string_view kind) {
    if (!platform::hasCurrent()) return std::nullopt;
    auto& p = platform::current();
    if (p.device().os == platform::OperatingSystem::Android) {
        return std::filesystem::path("/sdcard/Download") /
               (cfg.text("appName") + "." + std::string(kind) + ".log");
    }
    return p.files().pathFor(platform::FileArea::Documents, std::string(kind) + ".log");
}

}  // namespace

std::optional<std::filesystem::path> Log::debugLogPath() const { return logPath("debug"); }

std::optional<std::filesystem::path> Log::errorLogPath() const { return logPath("error"); }

std::vector<std::string> Log::Split(std::string_view text, std::string_view separator) {
    return sptools.splitString(text, separator);
}

void Log::initInFileEnd() {
    if (!debugWanted()) return;
    appendLine(debugLogPath(), "logstart:" + now(), /*truncate=*/true);
}

void Log::write(Channel channel, const SourceLocation& where, std::initializer_list<LogValue> values) {
    const bool debug = channel == Channel::Debug;
    const bool toConsole = cfg.flag(debug ? ConfigKey("debugprint") : ConfigKey("errorprint"));
    const bool toFile = cfg.flag(debug ? ConfigKey("debuglog") : ConfigKey("errorlog"));
    const std::string message = logMessage(std::span<const LogValue>(values.begin(), values.size()));
    const std::string line = std::to_string(where.line());

    std::optional<std::string> newFile;
    if (toConsole) {
        if (execFileName_ != where.file_name()) {
            execFileName_ = where.file_name();
            newFile = baseName(execFileName_);
            printLine("\n" + *newFile);
        }
        printLine("Line" + line + ": " + message);
    }
    if (toFile) {
        const auto file = debug ? debugLogPath() : errorLogPath();
        if (newFile) appendLine(file, "\n" + *newFile);
        appendLine(file, now() + " Line:" + line + ": " + message);
    }
}

}  // namespace sluice
