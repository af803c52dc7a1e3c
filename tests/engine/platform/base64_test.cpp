/*
 * Checks base64Encode and base64Decode against fixed pairs, on irregular input and by a round
 * trip. The two helpers convert between strings and bytes so that the tables can hold plain
 * literals.
 */
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

namespace {

std::string decodeText(const std::string& text)
{
    const std::vector<uint8_t> bytes = engine::base64Decode(text);
    return std::string(bytes.begin(), bytes.end());
}

std::string encodeText(const std::string& text)
{
    return engine::base64Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Base64, Rfc4648VectorsBothWays)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(encodeText(plain), encoded) << plain;
        EXPECT_EQ(decodeText(encoded), plain) << encoded;
    }
}

TEST(Base64, DecoderSkipsForeignBytesAndStopsAtFirstPad)
{
    // "Zm9vY" has five sextets, 30 bits: three whole bytes, with 6 bits left that cannot fill a
    // fourth.
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v\r\nYmFy", "foobar"},                                   // line breaks are skipped
        {"Zm 9v*Ym\tFy!", "foobar"},                                  // as is anything outside the alphabet
        {"Zg==Zm9v", "f"},                                            // nothing after the first "=" counts
        {"Zm8=Zm9v", "fo"},          {"=Zm9v", ""}, {"Zm9vY", "foo"}, // a lone trailing sextet makes no byte
    };
    for (const auto& [encoded, plain] : cases) {
        EXPECT_EQ(decodeText(encoded), plain) << encoded;
    }
}

TEST(Base64, EveryByteValueRoundTrips)
{
    // 769 bytes is one more than a multiple of three, so the end needs padding.
    std::vector<uint8_t> bytes(256 * 3 + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 7 is odd, so any 256 consecutive bytes hold every value once. Over three such runs each
        // value lands on all three positions of a 3-byte group.
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    const std::string encoded = engine::base64Encode(bytes.data(), bytes.size());
    // The 1028 characters come as one line, without wrapping.
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(engine::base64Decode(encoded), bytes);
}

} // namespace
