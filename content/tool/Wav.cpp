/*
 * Checks the notes and finds the total length in one pass, adds each note into a shared buffer of
 * doubles in a second, then writes the RIFF header and the scaled samples as bytes. Nothing is
 * written to disk until the whole file is assembled in memory.
 */
#include "content/tool/Wav.h"

#include "content/tool/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double ATTACK = 0.005;

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, since RIFF numbers are little-endian.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

void putTag(std::vector<uint8_t>& out, const char* tag)
{
    // Byte by byte: g++ 12 at -O2 misreads a range insert into an empty vector as an overflow.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

} // namespace

bool writeWav(const Json::Value& definition, const std::string& path, std::string& error)
{
    const Json::Value& notes = definition["notes"];
    if (!notes.isArray() || notes.empty()) {
        error = path + ": a sound needs notes";
        return false;
    }
    double length = definition.get("length", 0.0).asDouble();
    for (const Json::Value& note : notes) {
        if (!note.isArray() || note.size() != 3) {
            error = path + ": a note is [hz, start, seconds]";
            return false;
        }
        // The given length is only a minimum: with length 1, a note starting at 1 for 0.5 seconds
        // stretches the sound to 1.5.
        length = std::max(length, note[1].asDouble() + note[2].asDouble());
    }
    const double volume = definition.get("volume", 0.5).asDouble();
    std::vector<double> mix(static_cast<std::size_t>(std::ceil(length * RATE)), 0.0);
    for (const Json::Value& note : notes) {
        const double hz = note[0].asDouble();
        const auto first = static_cast<std::size_t>(note[1].asDouble() * RATE);
        const double seconds = note[2].asDouble();
        const auto count = static_cast<std::size_t>(seconds * RATE);
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double attack = std::min(1.0, t / ATTACK);
            // Halfway through a note the gain is 0.5 squared, 0.25.
            const double fade = std::pow(1.0 - t / seconds, 2.0);
            const double wave = std::sin(2 * M_PI * hz * t) + 0.25 * std::sin(4 * M_PI * hz * t);
            // The two sines peak below 1.25 together, so the factor 0.8 keeps a single note within
            // -1 to 1. Overlapping notes add up and may exceed it.
            mix[first + i] += wave * attack * fade * 0.8;
        }
    }
    std::vector<uint8_t> out;
    const auto dataSize = static_cast<uint32_t>(mix.size() * 2);
    putTag(out, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // header, then the samples.
    put32(out, 36 + dataSize);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, RATE);
    put32(out, RATE * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataSize);
    for (double sample : mix) {
        // Clamped before the conversion, as a louder sum would not fit 16 bits.
        const double v = std::clamp(sample * volume, -1.0, 1.0);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
    }
    return writeBytes(path, out, error);
}
