// String tables: the fuzzed table is lang/lang.jsn beside the shipped English and German
// tables; its first text also picks the language (as a setting could), and every key is looked
// up with positional and named values, alone and in a list of keys.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/lang/mgr_lang.h"
#include "support/fuzz_home.h"

using namespace sluice;

namespace {

constexpr size_t kMaxLookedUpKeys = 256;

std::string languageFrom(std::string_view bytes) {
    // Whatever follows the first quote, up to the next: often a key or a value of the table.
    const size_t open = bytes.find('"');
    if (open == std::string_view::npos) return "en";
    const size_t close = bytes.find('"', open + 1);
    return std::string(bytes.substr(open + 1, close == std::string_view::npos ? 8 : close - open - 1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& home = fuzz::FuzzHome::instance();
    home.linkTestResources({"lang/lang_en.jsn", "lang/lang_de.jsn"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& home = fuzz::FuzzHome::instance();
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::FuzzHome::write(home.res("lang/lang.jsn"), bytes);

    mgr_lang.useLanguage(languageFrom(bytes));
    const std::string& language = mgr_lang.getLang();
    if (language.empty() || language.size() > 16 || language.find_first_of("./\\") != std::string::npos) {
        std::fprintf(stderr, "lang_fuzz: language \"%s\" would name a file outside lang/\n", language.c_str());
        std::abort();
    }

    const Json named = {{"app_name", "Sluice"}, {"1", 7}, {"name", Json::array({1, 2})}, {"", nullptr}};
    size_t looked = 0;
    for (const std::string& file : mgr_lang.files()) (void)mgr_lang.stringExists(file);
    for (size_t at = 0; at < bytes.size() && looked < kMaxLookedUpKeys; ++looked) {
        const size_t open = bytes.find('"', at);
        if (open == std::string_view::npos) break;
        const size_t close = bytes.find('"', open + 1);
        const std::string key(bytes.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1));
        at = close == std::string_view::npos ? bytes.size() : close + 1;
        (void)mgr_lang.getString(key, 1, "two", 3.5, true, std::nullopt, "{1}");
        (void)mgr_lang.getString(key, named);
        (void)mgr_lang.getString(LangKeys{"no such key", key}, Json(-1));
    }
    home.clearWritableAreas();
    return 0;
}
