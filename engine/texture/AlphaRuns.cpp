#include "engine/texture/AlphaRuns.h"

#include <limits>

namespace engine {

namespace {

// Shorter clear or opaque runs are blended with their neighbours: a run costs more than
// blending a few pixels.
constexpr int SHORTEST_RUN = 4;
// Blending by runs costs several times a blend of the whole picture per pixel blended.
constexpr long BLEND_SHARE = 8;

AlphaRuns::Kind kindOf(uint32_t pixel)
{
    if (pixel == 0) {
        return AlphaRuns::Kind::CLEAR;
    }
    return (pixel >> 24) == 0xff ? AlphaRuns::Kind::OPAQUE : AlphaRuns::Kind::BLEND;
}

// Appends [begin, end) of kind to a row's runs, merging it into a blending run before it.
void append(std::vector<AlphaRuns::Run>& runs, std::size_t rowStart, int begin, int end, AlphaRuns::Kind kind)
{
    if (kind != AlphaRuns::Kind::BLEND && end - begin < SHORTEST_RUN) {
        kind = AlphaRuns::Kind::BLEND;
    }
    if (runs.size() > rowStart && runs.back().kind == kind) {
        runs.back().end = static_cast<uint16_t>(end);
        return;
    }
    runs.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(end), kind});
}

} // namespace

AlphaRuns::AlphaRuns(const uint32_t* pixels, int width, int height, int stride)
{
    if (!pixels || width <= 0 || height <= 0 || width > std::numeric_limits<uint16_t>::max()) {
        return;
    }
    m_rowStarts.reserve(static_cast<std::size_t>(height) + 1);
    long blended = 0;
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                                static_cast<std::ptrdiff_t>(y) * stride);
        const std::size_t rowStart = m_runs.size();
        for (int begin = 0; begin < width;) {
            const Kind kind = kindOf(row[begin]);
            int end = begin + 1;
            while (end < width && kindOf(row[end]) == kind) {
                ++end;
            }
            opaque = opaque && kind == Kind::OPAQUE;
            append(m_runs, rowStart, begin, end, kind);
            begin = end;
        }
        for (std::size_t i = rowStart; i < m_runs.size(); ++i) {
            blended += m_runs[i].kind == Kind::BLEND ? m_runs[i].end - m_runs[i].begin : 0;
        }
        m_rowStarts.push_back(static_cast<uint32_t>(m_runs.size()));
    }
    m_opaque = opaque;
    m_pays = blended * BLEND_SHARE <= static_cast<long>(width) * height;
}

} // namespace engine
