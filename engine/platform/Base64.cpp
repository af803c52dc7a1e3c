/*
 * Converts bytes to Base64 text and back. Encoding packs three bytes into a 24-bit group and
 * writes it as four characters of six bits each; decoding gathers six bits per character and emits
 * a byte whenever eight are there. The decode table is computed from kAlphabet at compile time, so
 * both directions share one alphabet.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for bytes outside the alphabet.
constexpr std::array<int8_t, 256> makeDecodeTable()
{
    std::array<int8_t, 256> table{};
    for (auto& entry : table) {
        entry = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

} // namespace

std::string base64Encode(const uint8_t* bytes, std::size_t size)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    const std::size_t rest = size - i;
    // Eight bits fill two characters, the second padded with zero bits: the byte 'M' becomes
    // "TQ==".
    if (rest == 1) {
        const uint32_t group = uint32_t(bytes[i]) << 16;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        // Sixteen bits fill three characters: "Ma" becomes "TWE=".
        const uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<uint8_t> base64Decode(const uint8_t* text, std::size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size / 4 * 3 + 3);
    uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '=') {
            break;
        }
        const int8_t value = kDecode[text[i]];
        if (value < 0) {
            continue;
        }
        // Old bits are not cleared; they shift out at the top, and only the lowest bitCount bits
        // still matter. Four characters take bitCount through 6, 12 to 4, 10 to 2, and 8 to 0.
        bits = (bits << 6) | uint32_t(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xFF));
        }
    }
    // Leftover bits (fewer than 8) belong to no whole byte and are dropped.
    return out;
}

std::vector<uint8_t> base64Decode(const std::string& text)
{
    return base64Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace engine
