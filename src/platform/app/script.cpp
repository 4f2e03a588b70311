/*
 * Turns script text into a list of steps without running any of them. Each line that is not blank
 * or a comment is split into words; the first word picks a branch that checks the arguments and
 * fills the fields of one step. Branches whose text may hold spaces take it from the raw line
 * instead of from the words. The first malformed line ends the parse with an empty result, so a
 * caller never receives part of a script.
 */
#include "platform/app/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "base/number_text.h"

namespace sluice::platform {
namespace {

// The whole word must be one finite number: "12" passes, while "12ms" fails because ptr stops at
// the m. The last test refuses infinity and NaN. out may have been written even when the result is
// false.
bool number(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = sluice::fromChars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Everything after the first word, with its own spacing.
std::string rest(const std::string& line) {
    // Leading blanks are skipped first, so that indentation is not taken for the gap after the
    // command. For "type  a b " the command starts at 0, the gap at 4 and the text at 6, giving "a
    // b " with its last blank kept.
    const auto start = line.find_first_not_of(" \t");
    const auto gap = line.find_first_of(" \t", start);
    if (gap == std::string::npos) return {};
    const auto text = line.find_first_not_of(" \t", gap);
    return text == std::string::npos ? std::string() : line.substr(text);
}

// The same without blanks at the end (file names).
std::string restTrimmed(const std::string& line) {
    std::string r = rest(line);
    while (!r.empty() && (r.back() == ' ' || r.back() == '\t')) r.pop_back();
    return r;
}

}  // namespace

// error is written only on failure and otherwise keeps what it held. A source without steps gives
// an empty list, which counts as success and differs from nullopt.
std::optional<std::vector<ScriptStep>> parseScript(const std::string& source, std::string& error) {
    std::vector<ScriptStep> steps;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline splits at \n alone, so a file with CRLF line ends leaves a \r that would
        // otherwise end up in typed text taken from raw.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const auto w = words(raw);
        // The empty test must come first, since w[0] exists only when the line has a word. A #
        // matters only at the start of the first word: "type #1" types "#1".
        if (w.empty() || w[0][0] == '#') continue;
        ScriptStep s;
        s.line = lineNo;
        // Returning nullopt from the lambda lets each branch leave parseScript with a plain return
        // fail(...).
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
            return std::nullopt;
        };
        // Reads the words from index from to the end of the line as numbers, exactly one for each
        // pointer. The count test refuses missing and extra words alike and keeps w[i++] in range:
        // with from 2 and two outputs the line must have four words. A failure may leave the first
        // outputs set, which does no harm because the step is then dropped.
        auto nums = [&](size_t from, std::initializer_list<double*> outs) {
            if (w.size() != from + outs.size()) return false;
            size_t i = from;
            for (double* o : outs) {
                if (!number(w[i++], *o)) return false;
            }
            return true;
        };
        const std::string& cmd = w[0];
        if (cmd == "wait" || cmd == "listen") {
            s.kind = cmd == "wait" ? ScriptStep::Kind::Wait : ScriptStep::Kind::Listen;
            // A negative time is refused because the runner adds a wait to its due time, which
            // must not move backwards.
            if (!nums(1, {&s.ms}) || s.ms < 0) return fail("expected " + cmd + " MS");
        } else if (cmd == "touch") {
            s.kind = ScriptStep::Kind::Touch;
            // Checked before w[1] is read; nums below then only has to judge the two coordinates.
            if (w.size() != 4) return fail("expected touch PHASE X Y");
            const std::string& p = w[1];
            if (p == "began") s.phase = TouchPhase::Began;
            else if (p == "moved") s.phase = TouchPhase::Moved;
            else if (p == "ended") s.phase = TouchPhase::Ended;
            else if (p == "cancelled") s.phase = TouchPhase::Cancelled;
            else return fail("unknown touch phase '" + p + "'");
            if (!nums(2, {&s.x1, &s.y1})) return fail("expected touch PHASE X Y");
        } else if (cmd == "tap") {
            s.kind = ScriptStep::Kind::Tap;
            if (!nums(1, {&s.x1, &s.y1})) return fail("expected tap X Y");
        } else if (cmd == "drag") {
            s.kind = ScriptStep::Kind::Drag;
            // A drag of 0 ms is allowed: the runner then releases it on its next update, with no
            // moves between.
            if (!nums(1, {&s.x1, &s.y1, &s.x2, &s.y2, &s.ms}) || s.ms < 0) return fail("expected drag X1 Y1 X2 Y2 MS");
        } else if (cmd == "press") {
            s.kind = ScriptStep::Kind::Press;
            if (w.size() != 2) return fail("expected press ID");
            s.text = w[1];
        } else if (cmd == "type") {
            s.kind = ScriptStep::Kind::Type;
            // Taken from raw because joining the words again would lose the spacing between them
            // and at the end.
            s.text = rest(raw);
            if (s.text.empty()) return fail("expected type TEXT");
        } else if (cmd == "clipboard") {
            s.kind = ScriptStep::Kind::Clipboard;
            s.text = rest(raw);
            if (s.text.empty()) return fail("expected clipboard TEXT");
        } else if (cmd == "key") {
            s.kind = ScriptStep::Kind::Key;
            if (w.size() != 2) return fail("expected key NAME");
            s.text = w[1];
            // The name is resolved while parsing, so a misspelt key stops the script before its
            // first step has run.
            const auto key = parseKeyEvent(s.text);
            if (!key) return fail("unknown key '" + s.text + "' (a name such as escape, r, f11 or left, after ctrl+, shift+, alt+ or gui+)");
            s.key = *key;
        } else if (cmd == "hover") {
            s.kind = ScriptStep::Kind::Hover;
            if (!nums(1, {&s.x1, &s.y1})) return fail("expected hover X Y");
        } else if (cmd == "wheel") {
            s.kind = ScriptStep::Kind::Wheel;
            // The wheel's DX and DY travel in x2 and y2, which are an end point only for a drag.
            if (!nums(1, {&s.x1, &s.y1, &s.x2, &s.y2})) return fail("expected wheel X Y DX DY");
        } else if (cmd == "pad") {
            s.kind = ScriptStep::Kind::Pad;
            // A bare "pad" leaves text empty and falls through to the last error. The runner
            // compares this same text, and treats an action it does not test for as a button tap,
            // so a new action has to be added in both places.
            s.text = w.size() > 1 ? w[1] : std::string();
            if (s.text == "attach" || s.text == "detach") {
                if (w.size() != 2) return fail("'pad " + s.text + "' takes no more arguments");
            } else if (s.text == "press" || s.text == "down" || s.text == "up") {
                if (w.size() != 3) return fail("expected pad " + s.text + " BUTTON");
                s.button = w[2];
            } else if (s.text == "stick") {
                if (!nums(2, {&s.x1, &s.y1}) || std::abs(s.x1) > 1 || std::abs(s.y1) > 1) {
                    return fail("expected pad stick X Y (each from -1 to 1)");
                }
            } else {
                return fail("expected pad attach, detach, press, down, up or stick");
            }
        } else if (cmd == "alert") {
            s.kind = ScriptStep::Kind::Alert;
            double n = 0;
            // Range first: a double beyond int's range has no defined conversion.
            if (!nums(1, {&n}) || n < 1 || n > 1e6 || n != std::floor(n)) return fail("expected alert N (from 1)");
            s.number = static_cast<int>(n);
        } else if (cmd == "suspend" || cmd == "resume" || cmd == "settle" || cmd == "quit") {
            if (w.size() != 1) return fail("'" + cmd + "' takes no arguments");
            s.kind = cmd == "suspend" ? ScriptStep::Kind::Suspend
                   : cmd == "resume"  ? ScriptStep::Kind::Resume
                   : cmd == "settle"  ? ScriptStep::Kind::Settle
                                      : ScriptStep::Kind::Quit;
        } else if (cmd == "screenshot" || cmd == "dump" || cmd == "memory" || cmd == "frames") {
            s.kind = cmd == "screenshot" ? ScriptStep::Kind::Screenshot
                   : cmd == "dump"       ? ScriptStep::Kind::Dump
                   : cmd == "memory"     ? ScriptStep::Kind::Memory
                                         : ScriptStep::Kind::Frames;
            // The file name is the rest of the line, so it may contain blanks inside.
            s.text = restTrimmed(raw);
            if (s.text.empty()) return fail("expected " + cmd + " FILE");
        } else {
            return fail("unknown step '" + cmd + "'");
        }
        steps.push_back(s);
    }
    return steps;
}

}  // namespace sluice::platform
