// sluice-enc scramble IN OUT    writes IN in the scrambled form ("nz" + scrambled bytes)
// sluice-enc unscramble IN OUT  writes the plain text of IN (a plain IN is copied unchanged)
//
// The key phrase and the addend are the game's (base/enc), so files written here are the files
// the game reads. Scrambling checks that IN is JSON, so a broken data file fails the build
// instead of failing in the game.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/data_file.h"
#include "base/durable_write.h"
#include "base/file_bytes.h"

namespace {

int usage() {
    std::fputs(
        "usage: sluice-enc scramble IN OUT\n"
        "       sluice-enc unscramble IN OUT\n",
        stderr);
    return 2;
}

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "sluice-enc: %s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::string_view command = argv[1];
    const std::string in = argv[2];
    const std::string out = argv[3];
    if (command != "scramble" && command != "unscramble") return usage();

    auto bytes = sluice::readFileBytes(in);
    if (!bytes) return fail("cannot read " + in, 1);

    std::string result;
    if (command == "scramble") {
        if (sluice::isScrambled(*bytes)) {
            result = std::move(*bytes);  // already in the scrambled form
        } else {
            std::string error;
            const sluice::FailureSink keep = [&error](std::string_view, std::string_view message) {
                error = message;
            };
            if (!sluice::decodeJsonText(*bytes, keep)) return fail(in + " is not valid JSON: " + error, 1);
            result = sluice::wrapDataFile(*bytes);
        }
    } else {
        result = sluice::unwrapDataFile(std::move(*bytes));
    }

    std::error_code ec;
    const auto folder = std::filesystem::path(out).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (!sluice::writeFileDurably(out, result)) return fail("cannot write " + out, 1);
    return 0;
}
