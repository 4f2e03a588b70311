/*
 * Turns a board into one line of checked text and back. Encoding packs the size and cell codes
 * into bytes, appends a CRC and spells the result in base64url; decoding undoes these steps in
 * reverse and stops at the first one that fails. Both directions walk the used cells column by
 * column, and takeCode must stay the exact inverse of putCode, since the bytes carry no positions.
 * Nothing is kept between calls except a constant lookup table.
 */
#include "rules/levels/level_code.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sluice::game {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::uint8_t kPathByte = 101;
constexpr std::uint8_t kFirstWallByte = 102;  // wall -1; wall -29 is 130
constexpr std::uint8_t kEscapeByte = 255;

std::uint16_t crc16(const Bytes& bytes) {
    // CRC-16/CCITT-FALSE: polynomial 0x1021, initial value 0xFFFF.
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes) {
        crc ^= static_cast<std::uint16_t>(b << 8);
        // The shift is done in int, so the cast is what drops the bit pushed out at the top.
        for (int i = 0; i < 8; ++i) crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// Collects bytes in bits and emits six at a time. Bits already written are not cleared: the mask
// hides them and later shifts push them off the top of the unsigned word.
std::string base64url(const Bytes& bytes) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::uint8_t b : bytes) {
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 0x3F];
        }
    }
    // One or two leftover bytes leave 2 or 4 bits, which are filled with zeros on the right. A
    // single byte thus gives two characters, the second holding its low 2 bits and four zeros.
    if (count > 0) out += kAlphabet[(bits << (6 - count)) & 0x3F];
    return out;
}

std::optional<Bytes> fromBase64url(std::string_view text) {
    static const std::array<int, 256> value = [] {
        std::array<int, 256> v{};
        v.fill(-1);
        for (std::size_t i = 0; i < kAlphabet.size(); ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
        return v;
    }();
    // A lone last character holds too few bits for a byte: no encoder writes one.
    if (text.size() % 4 == 1) return std::nullopt;
    Bytes out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        // The cast matters where char is signed: a non-ASCII character would otherwise be a
        // negative index.
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
        }
    }
    // The bits left over are padding, and an encoder writes them as zeros.
    if ((bits & ((1u << count) - 1)) != 0) return std::nullopt;
    return out;
}

void putCode(Bytes& out, int code) {
    if (code >= 0 && code <= RulesConstant::MAP_ITEM_DOOR) {
        out.push_back(static_cast<std::uint8_t>(code));
    } else if (code == RulesConstant::MAP_ITEM_PATH) {
        out.push_back(kPathByte);
    } else if (code < 0) {
        // Walls count upwards from 102 as their codes fall: -1 gives 102 - 1 + 1 = 102, and -29
        // gives 130.
        out.push_back(static_cast<std::uint8_t>(kFirstWallByte - 1 - code));
    } else {
        out.push_back(kEscapeByte);
        out.push_back(static_cast<std::uint8_t>(code >> 8));
        out.push_back(static_cast<std::uint8_t>(code & 0xFF));
    }
}

// The code at bytes[at] (moving at past it); nothing for a byte no encoder writes, an escaped
// code that has a short form or is unknown, or bytes that end too early.
std::optional<int> takeCode(const Bytes& bytes, std::size_t& at, std::size_t end) {
    if (at >= end) return std::nullopt;
    const std::uint8_t b = bytes[at++];
    if (b <= RulesConstant::MAP_ITEM_DOOR) return b;
    if (b == kPathByte) return RulesConstant::MAP_ITEM_PATH;
    if (b >= kFirstWallByte && b < kFirstWallByte + RulesConstant::MAP_WALL_COUNT) return kFirstWallByte - 1 - b;
    // Both bytes after the escape must lie before end, or the read below would run past the body.
    if (b != kEscapeByte || at + 2 > end) return std::nullopt;
    const int code = (bytes[at] << 8) | bytes[at + 1];
    at += 2;
    // Each code has one spelling, so an escaped door or path is refused. Walls need no test, as
    // two bytes never make a negative number.
    const bool shortForm = code <= RulesConstant::MAP_ITEM_DOOR || code == RulesConstant::MAP_ITEM_PATH;
    if (shortForm || !isKnownCode(code)) return std::nullopt;
    return code;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

Grid levelCodeBoard(const Grid& grid) {
    Grid out;
    out.setWidth(grid.width());
    out.setHeight(grid.height());
    for (int x = 1; x <= Grid::COLUMNS; ++x)
        for (int y = 1; y <= Grid::ROWS; ++y) out.set(x, y, grid.inUsedArea(x, y) ? grid.get(x, y).value_or(0) : 0);
    return out;
}

std::variant<std::string, LevelCodeError> encodeLevelCode(const Grid& grid) {
    if (grid.width() < 1 || grid.height() < 1) return LevelCodeError::NothingToShare;
    // Each size needs to fit in four bits. A board 5 wide and 5 high starts with 0x55.
    Bytes bytes{static_cast<std::uint8_t>((grid.width() << 4) | grid.height())};
    for (int x = 1; x <= grid.width(); ++x)
        for (int y = 1; y <= grid.height(); ++y) putCode(bytes, grid.get(x, y).value_or(0));
    const std::uint16_t crc = crc16(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    // A 5 by 5 board without escaped codes takes 1 + 25 + 2 = 28 bytes, so 38 characters after the
    // four of the prefix.
    return std::string(LEVEL_CODE_PREFIX) + std::to_string(LEVEL_CODE_VERSION) + "-" + base64url(bytes);
}

std::variant<Grid, LevelCodeError> decodeLevelCode(std::string_view text) {
    // Measured before anything is copied, so a huge paste costs nothing.
    std::size_t length = 0;
    for (char c : text) length += isBlank(c) ? 0 : 1;
    std::string code;
    if (length <= LEVEL_CODE_MAX_LENGTH) {
        code.reserve(length);
        for (char c : text) {
            if (!isBlank(c)) code += c;
        }
    } else {
        // Enough of it to tell the version by.
        for (char c : text) {
            // Sixteen characters cover the prefix, up to six version digits and the dash.
            if (code.size() >= 16) break;
            if (!isBlank(c)) code += c;
        }
    }

    if (!code.starts_with(LEVEL_CODE_PREFIX)) return LevelCodeError::Broken;
    std::size_t at = LEVEL_CODE_PREFIX.size();
    int version = 0;
    const std::size_t digits = at;
    while (at < code.size() && code[at] >= '0' && code[at] <= '9' && at - digits < 6) version = version * 10 + (code[at++] - '0');
    if (at == digits || at >= code.size() || code[at] != '-') return LevelCodeError::Broken;
    if (version != LEVEL_CODE_VERSION) return LevelCodeError::UnknownVersion;
    // Tested after the version, so an overlong code of another version is reported as
    // UnknownVersion, not TooLong.
    if (length > LEVEL_CODE_MAX_LENGTH) return LevelCodeError::TooLong;

    const auto bytes = fromBase64url(std::string_view(code).substr(at + 1));
    // The smallest body is the size byte, followed by two CRC bytes; this also makes body[0] valid
    // below.
    if (!bytes || bytes->size() < 3) return LevelCodeError::Broken;
    const std::size_t end = bytes->size() - 2;
    const Bytes body(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(end));
    const std::uint16_t crc = static_cast<std::uint16_t>(((*bytes)[end] << 8) | (*bytes)[end + 1]);
    if (crc16(body) != crc) return LevelCodeError::Broken;

    const int width = body[0] >> 4, height = body[0] & 0x0F;
    if (width < 1 || width > Grid::COLUMNS || height < 1 || height > Grid::ROWS) return LevelCodeError::Impossible;
    // Gives every cell a code first, so those beyond the used size are not left absent.
    Grid grid = levelCodeBoard(Grid{});
    grid.setWidth(width);
    grid.setHeight(height);
    std::size_t pos = 1;
    for (int x = 1; x <= width; ++x) {
        for (int y = 1; y <= height; ++y) {
            const auto cell = takeCode(body, pos, end);
            if (!cell) return LevelCodeError::Impossible;
            grid.set(x, y, *cell);
        }
    }
    // Bytes left after the last cell mean the size and the cells disagree, even though the CRC
    // matched.
    if (pos != end) return LevelCodeError::Impossible;
    return grid;
}

}  // namespace sluice::game
