/*
 * Checks that key names and modifier combinations survive the trip from text to key event and
 * back, and that malformed text is refused.
 */
#include "platform/input/keys.h"

#include <gtest/gtest.h>

namespace sluice::platform {
namespace {

TEST(Keys, EveryKeyNameReadsBackAndModifiersComeInAnyOrderAndCase) {
    // Walks the enumerators by number, so a key outside the range Backspace to Pause goes
    // unchecked.
    for (int i = static_cast<int>(Key::Backspace); i <= static_cast<int>(Key::Pause); ++i) {
        const Key key = static_cast<Key>(i);
        const auto parsed = parseKeyEvent(keyName(key));
        ASSERT_TRUE(parsed) << keyName(key);
        EXPECT_TRUE(parsed->is(key)) << keyName(key);
    }
    const auto redo = parseKeyEvent("SHIFT+Ctrl+z");
    ASSERT_TRUE(redo);
    EXPECT_TRUE(redo->is(Key::Z, {.ctrl = true, .shift = true}));
    EXPECT_FALSE(redo->is(Key::Z, {.ctrl = true})) << "modifiers must match exactly";
    // "SHIFT+Ctrl+z" comes back in lower case, with ctrl before shift.
    EXPECT_EQ(keyEventText(*redo), "ctrl+shift+z");
    EXPECT_TRUE(parseKeyEvent("alt+gui+f11")->is(Key::F11, {.alt = true, .gui = true}));
    for (const char* bad : {"", "+", "ctrl+", "ctrl", "z+ctrl", "shift+shift+a", "ctrl+zz", "f13", "meta+a"}) {
        EXPECT_FALSE(parseKeyEvent(bad)) << bad;
    }
}

}  // namespace
}  // namespace sluice::platform
