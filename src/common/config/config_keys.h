#pragma once
// Every key of the build configuration, with its kind and the value the game falls back to when
// res/dat/cfgex.jsn lacks it or cannot be read. The shipped cfgex.jsn carries the same keys.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sluice {

enum class ConfigKind {
    Switch,  // "bool" records: true or false
    Text,    // kept as written
    Number,  // a number or a numeric text, kept as written
    Secret,  // a text kept as written, never shown in the printed record
};

struct ConfigKeySpec {
    std::string_view name;
    ConfigKind kind;
    std::string_view fallback;  // written as cfgex.jsn writes a record's default
};

inline constexpr std::array CONFIG_KEYS{
    ConfigKeySpec{"debug", ConfigKind::Switch, "false"},
    ConfigKeySpec{"debugprint", ConfigKind::Switch, "true"},
    ConfigKeySpec{"debuglog", ConfigKind::Switch, "false"},
    ConfigKeySpec{"errorprint", ConfigKind::Switch, "true"},
    ConfigKeySpec{"errorlog", ConfigKind::Switch, "true"},
    ConfigKeySpec{"debugfps", ConfigKind::Switch, "false"},
    ConfigKeySpec{"debugdisabledaudio", ConfigKind::Switch, "false"},
    ConfigKeySpec{"debuglabel", ConfigKind::Switch, "false"},
    ConfigKeySpec{"settings_compressed", ConfigKind::Switch, "true"},
    ConfigKeySpec{"simulatorpretendios", ConfigKind::Switch, "false"},
    ConfigKeySpec{"lang", ConfigKind::Text, ""},
    ConfigKeySpec{"appName", ConfigKind::Text, "Sluice"},
    ConfigKeySpec{"ver", ConfigKind::Number, "1.0"},
    ConfigKeySpec{"productid", ConfigKind::Number, "0"},
    ConfigKeySpec{"supportemail", ConfigKind::Text, ""},
    ConfigKeySpec{"websiteurl", ConfigKind::Text, ""},
    ConfigKeySpec{"facebookurl", ConfigKind::Text, ""},
    ConfigKeySpec{"twitterurl", ConfigKind::Text, ""},
    ConfigKeySpec{"weibourl", ConfigKind::Text, ""},
    // Base address (http or https) of the maker's ad server; empty: no ad requests at all.
    ConfigKeySpec{"adserverurl", ConfigKind::Text, ""},
    ConfigKeySpec{"shareImageUrl", ConfigKind::Text, ""},
    ConfigKeySpec{"shortUrl", ConfigKind::Text, ""},
    ConfigKeySpec{"fbAppID", ConfigKind::Text, ""},
    ConfigKeySpec{"enabledInstagram", ConfigKind::Switch, "false"},
    ConfigKeySpec{"androidAppPackageName", ConfigKind::Text, ""},
    ConfigKeySpec{"iOSAppId", ConfigKind::Text, ""},
    ConfigKeySpec{"PackageName", ConfigKind::Text, ""},
    ConfigKeySpec{"enabledReminderCheck", ConfigKind::Switch, "true"},
    ConfigKeySpec{"gamecenter_leadboard", ConfigKind::Text, "sluice.stars"},
    // Codes of the main menu's hidden admin prompt; an empty code turns its action off.
    ConfigKeySpec{"admincode_debug", ConfigKind::Secret, "tracein"},
    ConfigKeySpec{"admincode_stagemaker_on", ConfigKind::Secret, "qj"},
    ConfigKeySpec{"admincode_stagemaker_off", ConfigKind::Secret, "qjoff"},
};

// Position of a key in CONFIG_KEYS; nothing for a name the code does not know.
constexpr std::optional<std::size_t> findConfigKey(std::string_view name) {
    for (std::size_t i = 0; i < CONFIG_KEYS.size(); ++i) {
        if (CONFIG_KEYS[i].name == name) return i;
    }
    return std::nullopt;
}

// The same at compile time; an unknown name does not compile.
consteval std::size_t configKeyIndex(std::string_view name) {
    if (const auto index = findConfigKey(name)) return *index;
    throw "unknown configuration key";  // reached only in constant evaluation: a compile error
}

// A configuration key checked at compile time: cfg.flag("debug") works, cfg.flag("debgu") does
// not build. Keys known only at run time go through MgrCfg::lookup.
class ConfigKey {
public:
    consteval ConfigKey(const char* name) : index_(configKeyIndex(name)) {}
    static constexpr ConfigKey at(std::size_t index) { return ConfigKey(index, 0); }
    constexpr std::size_t index() const { return index_; }
    constexpr const ConfigKeySpec& spec() const { return CONFIG_KEYS[index_]; }

private:
    constexpr ConfigKey(std::size_t index, int) : index_(index) {}
    std::size_t index_;
};

}  // namespace sluice
