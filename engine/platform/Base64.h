#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// RFC 4648 standard alphabet with "=" padding, no line breaks.
std::string base64Encode(const uint8_t* bytes, std::size_t size);
// Skips bytes outside the alphabet and stops at the first "=".
std::vector<uint8_t> base64Decode(const uint8_t* text, std::size_t size);
std::vector<uint8_t> base64Decode(const std::string& text);

} // namespace engine
