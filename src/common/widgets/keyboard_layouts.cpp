/*
 * Holds the two key tables the keyboard is built from, letters and symbols, each made on first use
 * and then kept for the life of the program. Callers get references to them and may keep pointers
 * to single keys. Widths are percentages, so a row fills the key area when its shares add up to
 * 100.
 */
#include "common/widgets/keyboard.h"

namespace sluice {
namespace {

KeyDef letter(const char* label, double wp = 10) { return KeyDef{label, KeyKind::Input, KeyAction::None, "", wp}; }

KeyDef backspaceKey(double wp) { return KeyDef{"\xE2\x86\x90", KeyKind::Control, KeyAction::Backspace, "", wp}; }  // ←

KeyDef spaceKey(bool lowerCase) { return KeyDef{"space", KeyKind::Input, KeyAction::None, " ", 52, 12, lowerCase}; }

KeyDef enterKey(bool lowerCase) { return KeyDef{"enter", KeyKind::Special, KeyAction::Enter, "", 24, 12, lowerCase}; }

std::vector<KeyDef> letters(const char* chars, double wp = 10) {
    std::vector<KeyDef> row;
    // The temporary string lives only until the call ends, which is enough because KeyDef copies
    // the label into its own string.
    for (const char* c = chars; *c; ++c) row.push_back(letter(std::string(1, *c).c_str(), wp));
    return row;
}

}  // namespace

const KeyRows& lettersLayout() {
    static const KeyRows rows = [] {
        KeyRows r;
        r.push_back(letters("qwertyuiop"));
        // Nine keys of 10 percent make 90; buildLayout centres the row.
        r.push_back(letters("asdfghjkl"));
        std::vector<KeyDef> third;
        third.push_back(KeyDef{"\xE2\x86\x91", KeyKind::Modifier, KeyAction::Shift, "", 15});  // ↑
        for (KeyDef& k : letters("zxcvbnm")) third.push_back(k);
        third.push_back(backspaceKey(15));
        r.push_back(third);
        r.push_back({KeyDef{".?123", KeyKind::Control, KeyAction::Symbols, "", 24, 12, true}, spaceKey(true),
                     enterKey(true)});
        return r;
    }();
    return rows;
}

const KeyRows& symbolsLayout() {
    static const KeyRows rows = [] {
        KeyRows r;
        r.push_back(letters("1234567890"));
        r.push_back(letters("-/:;()$&@\""));
        // Six keys of 14 and a backspace of 16 make 100.
        std::vector<KeyDef> third = letters("#.,?!'", 14);
        third.push_back(backspaceKey(16));
        r.push_back(third);
        r.push_back({KeyDef{"ABC", KeyKind::Control, KeyAction::Letters, "", 24, 12, false}, spaceKey(false),
                     enterKey(false)});
        return r;
    }();
    return rows;
}

}  // namespace sluice
