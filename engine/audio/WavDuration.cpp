/*
 * Works out a WAV's length from its headers without decoding it, walking the chunks until the data
 * chunk is found. The format chunk must come first, since it supplies the byte rate; a walk that
 * ends without data gives 0.
 */
#include "engine/audio/WavDuration.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

uint32_t le32(const char* bytes)
{
    // Read as unsigned, so bytes from 0x80 up are not sign-extended into the higher ones.
    const auto* b = reinterpret_cast<const uint8_t*>(bytes);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

} // namespace

double wavDurationSeconds(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        return 0;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);

    char header[12];
    if (!in.read(header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return 0;
    }
    uint32_t byteRate = 0;
    char chunk[8];
    while (in.read(chunk, sizeof chunk)) {
        const uint32_t size = le32(chunk + 4);
        // The skip to the next chunk counts from here, so the unread rest of a format chunk longer
        // than 16 bytes is passed over too.
        const std::streamoff start = in.tellg();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            char format[16];
            if (size < sizeof format || !in.read(format, sizeof format)) {
                return 0;
            }
            byteRate = le32(format + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Covers data ahead of the format as well as a stated rate of 0, and so prevents a
            // division by zero.
            if (byteRate == 0) {
                return 0;
            }
            // A header may claim more data than the file holds (streamed or cut files).
            const std::streamoff available = std::max<std::streamoff>(0, fileSize - start);
            const std::streamoff bytes = std::min<std::streamoff>(size, available);
            // For example, 88200 bytes at 176400 bytes per second is 0.5 s.
            return static_cast<double>(bytes) / static_cast<double>(byteRate);
        }
        // Chunks are padded to an even size.
        in.seekg(start + std::streamoff(size) + std::streamoff(size & 1u), std::ios::beg);
    }
    return 0;
}

} // namespace engine
