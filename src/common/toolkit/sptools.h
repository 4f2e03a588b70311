#pragma once
// The toolkit: file and JSON helpers, device tests, and path and text operations shared by the
// game's modules. Paths here are full filesystem paths, not resource names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace sluice {

struct FileNameParts {
    std::string folder;
    std::string file;
    bool operator==(const FileNameParts&) const = default;
};

class SpTools {
public:
    // --- files and JSON (plain files only; scrambled data files go through mgr_res) ---
    // The whole file byte for byte; nothing when path is empty or the file cannot be opened.
    std::optional<std::string> loadStringfromFile(const std::filesystem::path& path) const;
    // Replaces the file's content with text (written durably); false when path is empty or the
    // write fails, and then the old content is untouched.
    bool saveStringtoFile(const std::filesystem::path& path, std::string_view text) const;
    // Decodes JSON text after dropping a leading byte-order mark, under safe_call
    // "safeJsnDecode"; nothing (and two error entries) when it does not decode.
    std::optional<Json> safeJsnDecode(std::string_view text) const;
    // loadStringfromFile then safeJsnDecode; nothing when the file cannot be read.
    std::optional<Json> loadJsnfromFile(const std::filesystem::path& path) const;
    // value as JSON text, written with saveStringtoFile; false on failure.
    bool saveJsntoFile(const std::filesystem::path& path, const Json& value) const;
    // True when the file can be opened for reading.
    bool fileExists(const std::filesystem::path& path) const;
    // Copies source to destination unchanged; false when the source cannot be read or the
    // destination not written (the destination is then left as it was).
    bool copyFile(const std::filesystem::path& source, const std::filesystem::path& destination) const;

    // --- device tests (asked afresh on every call; false without a platform) ---
    bool isSimulator() const;
    // iOS, or the desktop simulator with the configuration switch simulatorpretendios on.
    bool isiOS() const;
    bool isRealiOS() const;
    bool isApple() const;  // the same test as isRealiOS
    bool isAndroid() const;

    // --- paths and text ---
    // Folder and file name of path (one trailing "/" ignored); nothing without a "/" or when no
    // file name follows it.
    std::optional<FileNameParts> splitFileName(std::string_view path) const;
    // A dotted version as one number: "5.1.2" with base 10 gives 5.12. Letters, "-", "_", blanks
    // and parentheses are ignored; nothing left gives 0, so does an empty or unreadable piece.
    double dotVertoNumber(std::optional<std::string_view> version, double base = 10) const;
    // True when text starts with prefix.
    bool beginWith(std::string_view text, std::string_view prefix) const;
    // The pieces of text between matches of separator, at most max of them (no limit when max is
    // absent or below 1); an empty separator splits into single bytes.
    std::vector<std::string> splitString(std::string_view text, std::string_view separator,
                                         std::optional<int> max = std::nullopt) const;
};

inline SpTools sptools;

}  // namespace sluice
