/*
 * Parses the text form of a font descriptor into plain data, refusing input that contradicts
 * itself. The main loop cuts the source into lines; Parser splits a line into a tag and fields and
 * converts numbers, and the branch for that tag stores the result. Records may come in any order,
 * so page lines met early wait for the common line, and glyph boxes are checked only after the
 * last line. The first failure ends the parse and leaves its message in the caller's error string.
 * During the parse, keys and values are views into the source, and what the description keeps is
 * copied out.
 */
#include "platform/bmfont/bitmap_font_format.h"

#include <charconv>
#include <set>
#include <utility>

namespace sluice::platform {
namespace {

// Values outside this range are never meaningful in a font and would overflow sums later.
constexpr long long kMaxMagnitude = 1 << 20;

// Both views point into the source text, a quoted value without its quotes.
struct Field {
    std::string_view key;
    std::string_view value;
};

// One split line; its number is kept so that a page line handled later can still be reported where
// it stood.
struct Record {
    int line = 0;
    std::string_view tag;
    std::vector<Field> fields;

    const Field* find(std::string_view key) const {
        // The last occurrence wins, as a later value is the tool's correction.
        for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
            if (it->key == key) return &*it;
        }
        return nullptr;
    }
};

// Carriage returns count as blanks, so files with Windows line endings parse like others.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

class Parser {
public:
    explicit Parser(std::string& error) : error_(error) {}

    bool fail(int line, const std::string& message) {
        error_ = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
        return false;
    }

    // Splits one line into its tag and fields.
    bool split(std::string_view text, int line, Record& out) {
        // The caller reuses one record for all lines, so the fields of the line before must go
        // first.
        out = Record{};
        out.line = line;
        size_t i = 0;
        auto skipBlanks = [&] {
            while (i < text.size() && isBlank(text[i])) ++i;
        };
        skipBlanks();
        const size_t tagStart = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        out.tag = text.substr(tagStart, i - tagStart);
        // Each round takes one field, and running out of text after blanks is the only successful
        // way out. A blank line thus succeeds with an empty tag and no fields.
        while (true) {
            skipBlanks();
            if (i >= text.size()) return true;
            const size_t keyStart = i;
            while (i < text.size() && text[i] != '=' && !isBlank(text[i])) ++i;
            // Blanks around '=' are not accepted: "x = 5" fails at the key "x". This holds for
            // unknown tags as well, since lines are split before their tag is looked at.
            if (i >= text.size() || text[i] != '=') {
                return fail(line, "expected key=value, found \"" + std::string(text.substr(keyStart, i - keyStart)) + "\"");
            }
            Field f;
            f.key = text.substr(keyStart, i - keyStart);
            ++i;  // '='
            // Quotes let a value hold blanks, as in face="Open Sans". There is no escape
            // character, so the next quote ends the value.
            if (i < text.size() && text[i] == '"') {
                const size_t close = text.find('"', i + 1);
                if (close == std::string_view::npos) return fail(line, "unterminated quoted value of \"" + std::string(f.key) + "\"");
                f.value = text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const size_t valueStart = i;
                while (i < text.size() && !isBlank(text[i])) ++i;
                f.value = text.substr(valueStart, i - valueStart);
            }
            out.fields.push_back(f);
        }
    }

    // A whole number of the record; fallback when the key is absent and one is given.
    bool number(const Record& r, std::string_view key, int& out, std::optional<int> fallback = std::nullopt) {
        // The fallback covers only an absent key. One that is present but malformed fails even
        // where a fallback is given, and out is then left unchanged.
        const Field* f = r.find(key);
        if (!f) {
            if (fallback) {
                out = *fallback;
                return true;
            }
            return fail(r.line, std::string(r.tag) + " has no \"" + std::string(key) + "\"");
        }
        long long v = 0;
        const char* begin = f->value.data();
        const char* end = begin + f->value.size();
        const auto [ptr, ec] = std::from_chars(begin, end, v);
        if (ec == std::errc::result_out_of_range) {
            return fail(r.line, "\"" + std::string(key) + "\" is out of range: " + std::string(f->value));
        }
        // from_chars stops at the first character it cannot use, so "12px" parses as 12 with ptr
        // short of end; comparing the two refuses it.
        if (f->value.empty() || ec != std::errc() || ptr != end) {
            return fail(r.line, "\"" + std::string(key) + "\" is not a whole number: \"" + std::string(f->value) + "\"");
        }
        // Keeps every accepted number within plus or minus 1048576, so it fits an int and the sum
        // of two, such as x + width, cannot overflow.
        if (v < -kMaxMagnitude || v > kMaxMagnitude) {
            return fail(r.line, "\"" + std::string(key) + "\" is out of range: " + std::string(f->value));
        }
        out = static_cast<int>(v);
        return true;
    }

    // Reads through number, so a missing or malformed code is reported there; the check here turns
    // away negative values.
    bool code(const Record& r, std::string_view key, char32_t& out) {
        int v = 0;
        if (!number(r, key, v)) return false;
        if (v < 0 || v > 0x10FFFF) return fail(r.line, "\"" + std::string(key) + "\" is not a character code: " + std::to_string(v));
        out = static_cast<char32_t>(v);
        return true;
    }

private:
    std::string& error_;
};

}  // namespace

// Works on the text alone and does not touch the file system. Both slash kinds count as separators
// on any platform, so a name gets the same answer everywhere.
bool isContainedPagePath(std::string_view file) {
    if (file.empty() || file.front() == '/' || file.front() == '\\') return false;
    if (file.size() >= 2 && file[1] == ':') return false;  // a drive letter
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = file.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = file.size();
        const std::string_view part = file.substr(start, end - start);
        // Only a whole part of ".." is refused: "a/../b.png" fails at its second part, while
        // "a..b.png" passes. An empty part in the middle, as in "a//b.png", fails too; one at the
        // very end gets through here and is caught by the last return.
        if (part == ".." || (part.empty() && end != file.size())) return false;
        start = end + 1;
    }
    for (const char c : file) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return file.back() != '/' && file.back() != '\\';
}

std::optional<BitmapFontDescription> parseBitmapFont(std::string_view source, std::string& error) {
    error.clear();
    Parser p(error);
    auto reject = [&](int line, const std::string& message) -> std::optional<BitmapFontDescription> {
        p.fail(line, message);
        return std::nullopt;
    };
    // The two foreign formats are recognised by their first characters to give a useful message
    // instead of a field error. The byte order mark is removed before the "<" test, as it would
    // otherwise hide an XML file.
    if (source.substr(0, 3) == "BMF") return reject(0, "a binary BMFont file; export the font in the text format");
    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
    if (source.substr(0, 1) == "<") return reject(0, "an XML BMFont file; export the font in the text format");

    BitmapFontDescription font;
    bool haveCommon = false;
    int pageCount = 0;
    std::optional<int> declaredChars, declaredKernings;
    // Line numbers start at 1, which leaves 0 free to mean undefined.
    std::vector<int> pageLine;  // where each page was defined, 0 while undefined
    // Runs parallel to font.glyphs, so that a glyph refused after the loop can still be reported
    // with its line.
    std::vector<int> glyphLine;
    std::set<char32_t> seen;
    std::vector<Record> pending;  // page lines met before the common line

    Record r;
    int line = 0;
    size_t pos = 0;
    // Needs pageCount, pageLine and font.pageFiles set up by the common line, so it must not run
    // before that. Page lines may come in any order because the id picks the slot.
    auto handlePage = [&](const Record& rec) -> bool {
        int id = 0;
        if (!p.number(rec, "id", id)) return false;
        if (id < 0 || id >= pageCount) {
            return p.fail(rec.line, "page id " + std::to_string(id) + " is outside the " + std::to_string(pageCount) + " pages");
        }
        if (pageLine[static_cast<size_t>(id)] != 0) return p.fail(rec.line, "page " + std::to_string(id) + " is defined twice");
        const Field* file = rec.find("file");
        if (!file || file->value.empty()) return p.fail(rec.line, "page " + std::to_string(id) + " has no file");
        if (!isContainedPagePath(file->value)) {
            return p.fail(rec.line, "page file \"" + std::string(file->value) + "\" is outside the font's folder");
        }
        font.pageFiles[static_cast<size_t>(id)] = std::string(file->value);
        pageLine[static_cast<size_t>(id)] = rec.line;
        return true;
    };

    while (pos < source.size()) {
        size_t end = source.find('\n', pos);
        // A last line without a newline runs to the end of the source; pos then passes the end and
        // stops the loop.
        if (end == std::string_view::npos) end = source.size();
        const std::string_view text = source.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        if (!p.split(text, line, r)) return std::nullopt;
        // Blank lines are skipped after being counted, so that reported numbers match the file.
        if (r.tag.empty()) continue;

        if (r.tag == "info") {
            if (const Field* face = r.find("face")) font.face = std::string(face->value);
        } else if (r.tag == "common") {
            if (haveCommon) return reject(line, "a second common line");
            haveCommon = true;
            if (!p.number(r, "lineHeight", font.lineHeight) || !p.number(r, "base", font.base) ||
                !p.number(r, "scaleW", font.scaleW) || !p.number(r, "scaleH", font.scaleH) ||
                !p.number(r, "pages", pageCount, 1)) {
                return std::nullopt;
            }
            if (font.lineHeight <= 0) return reject(line, "lineHeight must be above 0");
            if (font.scaleW <= 0 || font.scaleH <= 0 || font.scaleW > kMaxBitmapFontPageSide || font.scaleH > kMaxBitmapFontPageSide) {
                return reject(line, "page size " + std::to_string(font.scaleW) + " by " + std::to_string(font.scaleH) +
                                        " is outside 1.." + std::to_string(kMaxBitmapFontPageSide));
            }
            if (pageCount < 1 || pageCount > kMaxBitmapFontPages) {
                return reject(line, "pages must be 1.." + std::to_string(kMaxBitmapFontPages) + ", not " + std::to_string(pageCount));
            }
            // The slots must exist before the waiting page lines are handled, since handlePage
            // indexes both lists by page id.
            font.pageFiles.assign(static_cast<size_t>(pageCount), {});
            pageLine.assign(static_cast<size_t>(pageCount), 0);
            for (const Record& rec : pending) {
                if (!handlePage(rec)) return std::nullopt;
            }
            pending.clear();
        } else if (r.tag == "page") {
            if (!haveCommon) {
                // Values point into source, which outlives the parse.
                if (pending.size() >= static_cast<size_t>(kMaxBitmapFontPages)) return reject(line, "too many pages");
                pending.push_back(r);
            } else if (!handlePage(r)) {
                return std::nullopt;
            }
        } else if (r.tag == "chars" || r.tag == "kernings") {
            // The count is only noted here and compared after the loop, because the records it
            // counts usually follow. If such a line is repeated, its last count holds.
            const bool chars = r.tag == "chars";
            int count = 0;
            if (!p.number(r, "count", count)) return std::nullopt;
            const int limit = chars ? kMaxBitmapFontGlyphs : kMaxBitmapFontKernings;
            if (count < 0 || count > limit) {
                return reject(line, std::string(r.tag) + " count " + std::to_string(count) + " is outside 0.." + std::to_string(limit));
            }
            (chars ? declaredChars : declaredKernings) = count;
        } else if (r.tag == "char") {
            // Checked before the record is stored, so the list cannot grow past the limit whatever
            // count the file declares.
            if (font.glyphs.size() >= static_cast<size_t>(kMaxBitmapFontGlyphs)) return reject(line, "too many characters");
            BitmapGlyph g;
            if (!p.code(r, "id", g.id) || !p.number(r, "x", g.x) || !p.number(r, "y", g.y) ||
                !p.number(r, "width", g.width) || !p.number(r, "height", g.height) ||
                !p.number(r, "xoffset", g.xoffset, 0) || !p.number(r, "yoffset", g.yoffset, 0) ||
                !p.number(r, "xadvance", g.xadvance) || !p.number(r, "page", g.page, 0)) {
                return std::nullopt;
            }
            // A size of 0 is allowed, as a space needs an advance but no picture.
            if (g.width < 0 || g.height < 0) return reject(line, "character " + std::to_string(g.id) + " has a negative size");
            if (!seen.insert(g.id).second) return reject(line, "character " + std::to_string(g.id) + " is defined twice");
            font.glyphs.push_back(g);
            glyphLine.push_back(line);
        } else if (r.tag == "kerning") {
            if (font.kernings.size() >= static_cast<size_t>(kMaxBitmapFontKernings)) return reject(line, "too many kerning pairs");
            BitmapKerning k;
            if (!p.code(r, "first", k.first) || !p.code(r, "second", k.second) || !p.number(r, "amount", k.amount)) {
                return std::nullopt;
            }
            // Repeated pairs are kept and count towards the declared total, unlike repeated
            // characters, which are refused.
            font.kernings.push_back(k);
        }
    }

    if (!haveCommon) return reject(0, "no common line (lineHeight, base, page size)");
    if (font.glyphs.empty()) return reject(0, "defines no characters");
    // With pages=3 and lines for ids 0 and 2 only, slot 1 still holds 0 and the font is refused as
    // having no page 1.
    for (size_t i = 0; i < pageLine.size(); ++i) {
        if (pageLine[i] == 0) return reject(0, "page " + std::to_string(i) + " has no page line");
    }
    // A count that disagrees with the records means the file was cut short or edited badly.
    if (declaredChars && static_cast<size_t>(*declaredChars) != font.glyphs.size()) {
        return reject(0, "declares " + std::to_string(*declaredChars) + " characters but defines " +
                             std::to_string(font.glyphs.size()));
    }
    if (declaredKernings && static_cast<size_t>(*declaredKernings) != font.kernings.size()) {
        return reject(0, "declares " + std::to_string(*declaredKernings) + " kerning pairs but defines " +
                             std::to_string(font.kernings.size()));
    }
    // Has to wait until here because a char line may come before the common line, when page count
    // and page size are not yet known.
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const BitmapGlyph& g = font.glyphs[i];
        if (g.page < 0 || g.page >= pageCount) {
            return reject(glyphLine[i], "character " + std::to_string(g.id) + " is on page " + std::to_string(g.page) +
                                            " of " + std::to_string(pageCount));
        }
        // Tests against the size the descriptor claims, with edges allowed to touch: x 500 and
        // width 12 fit a scaleW of 512, x 501 does not.
        if (g.x < 0 || g.y < 0 || g.x + g.width > font.scaleW || g.y + g.height > font.scaleH) {
            return reject(glyphLine[i], "character " + std::to_string(g.id) + " lies outside its page of " +
                                            std::to_string(font.scaleW) + " by " + std::to_string(font.scaleH));
        }
    }
    return font;
}

}  // namespace sluice::platform
