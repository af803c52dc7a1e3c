// Base64: decoding any bytes is safe, and encoding then decoding gives the bytes back.
#include "engine/platform/Base64.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <algorithm>

namespace {

bool inAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The checks build on each other, as a failed one aborts: the length must be right before the end
// of the text can be split off as padding. Empty input gives empty text and passes.
void checkRoundTrip(const uint8_t* bytes, std::size_t size)
{
    const std::string text = engine::base64Encode(bytes, size);
    fuzz::check(text.size() == (size + 2) / 3 * 4, "encoded length");
    // For 4 bytes the text has (4 + 2) / 3 * 4 = 8 characters, and 3 - 4 % 3 = 2 of them are
    // padding.
    const std::size_t padding = size % 3 == 0 ? 0 : 3 - size % 3;
    fuzz::check(std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), inAlphabet),
                "encoded text is in the alphabet");
    fuzz::check(
        std::all_of(text.end() - static_cast<std::ptrdiff_t>(padding), text.end(), [](char c) { return c == '='; }),
        "padding");
    const std::vector<uint8_t> back = engine::base64Decode(text);
    // Sizes are compared first, so that equal never reads beyond the original bytes.
    fuzz::check(back.size() == size && std::equal(back.begin(), back.end(), bytes), "round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> decoded = engine::base64Decode(data, size);
    fuzz::check(decoded.size() <= size * 3 / 4, "decoding shrinks");
    checkRoundTrip(decoded.data(), decoded.size());
    checkRoundTrip(data, size);
    return 0;
}
