#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// How each row of a picture splits into runs of clear pixels (every channel zero: laid over
// anything they change nothing), opaque ones (alpha 255: they replace what lies under them)
// and the rest, which blend; so that laying the picture over a target can pass the clear by,
// copy the opaque and blend only the rest. Runs of clear or opaque pixels too short to pay
// for themselves count as blending.
class AlphaRuns {
public:
    enum class Kind : uint8_t { CLEAR, OPAQUE, BLEND };
    struct Run {
        uint16_t begin, end; // x, begin <= x < end
        Kind kind;
    };

    // No rows.
    AlphaRuns() = default;
    // Premultiplied a8r8g8b8 rows, top first, stride in bytes. Pictures wider than a run can
    // count are left without runs (rows() is 0).
    AlphaRuns(const uint32_t* pixels, int width, int height, int stride);

    int rows() const { return static_cast<int>(m_rowStarts.size()) - 1; }
    std::span<const Run> row(int y) const
    {
        return {m_runs.data() + m_rowStarts[static_cast<std::size_t>(y)],
                m_runs.data() + m_rowStarts[static_cast<std::size_t>(y) + 1]};
    }
    // Every pixel opaque (false for an empty picture).
    bool isOpaque() const { return m_opaque; }
    // Whether laying the picture over by its runs is cheaper than blending it whole: few of
    // its pixels blend.
    bool pays() const { return m_pays; }
    std::size_t bytes() const { return m_runs.size() * sizeof(Run) + m_rowStarts.size() * sizeof(uint32_t); }

private:
    std::vector<Run> m_runs;
    std::vector<uint32_t> m_rowStarts{0};
    bool m_opaque = false;
    bool m_pays = false;
};

} // namespace engine
