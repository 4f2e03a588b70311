// Data files through the resource manager: the bytes as they are, and the same bytes in the
// scrambled form, must decode alike (or not at all), and a decoded value must survive being
// written as JSON and read back.

#include <cstdio>
#include <cstdlib>

#include "base/data_file.h"
#include "base/enc.h"
#include "common/data/mgr_res.h"
#include "support/fuzz_home.h"

using namespace sluice;

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "data_file_fuzz: %s\n", what);
    std::abort();
}

std::optional<Json> readAsResource(std::string_view bytes) {
    auto& home = fuzz::FuzzHome::instance();
    fuzz::FuzzHome::write(home.res("dat/fuzz.jsn"), bytes);
    return mgr_res.readObjfromFile("dat/fuzz.jsn");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    auto& home = fuzz::FuzzHome::instance();

    if (enc.decode(enc.encode(bytes)) != bytes) fault("decode(encode(x)) differs from x");

    const auto plain = readAsResource(bytes);
    if (!isScrambled(bytes)) {
        // A byte-order mark in front of "nz" defeats the tag, so only bytes that are not
        // scrambled already are wrapped.
        const auto scrambled = readAsResource(wrapDataFile(bytes));
        if (plain.has_value() != scrambled.has_value() || (plain && *plain != *scrambled))
            fault("plain and scrambled forms decode differently");
    }
    if (plain) {
        const std::string text = plain->dump();
        const auto again = decodeJsonText(text, nullptr);
        if (!again || *again != *plain) fault("a decoded value does not read back from its JSON text");
    }
    home.clearWritableAreas();
    return 0;
}
