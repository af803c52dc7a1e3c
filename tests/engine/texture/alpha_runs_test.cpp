#include "engine/texture/AlphaRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AlphaRuns;

namespace {

// One row from a picture of it: '.' clear, '#' opaque, 'o' half transparent, 'g' clear alpha
// over colour (not premultiplied: it still adds its colour).
std::vector<uint32_t> rowOf(const std::string& picture)
{
    std::vector<uint32_t> row;
    for (char c : picture) {
        row.push_back(c == '.' ? 0u : c == '#' ? 0xff336699u : c == 'o' ? 0x80102030u : 0x00203040u);
    }
    return row;
}

// The runs again as a picture: '.' clear, '#' copied, 'o' blended.
std::string picture(const AlphaRuns& runs, int y)
{
    std::string out;
    for (const AlphaRuns::Run& run : runs.row(y)) {
        const char c = run.kind == AlphaRuns::Kind::CLEAR ? '.' : run.kind == AlphaRuns::Kind::OPAQUE ? '#' : 'o';
        out.append(static_cast<std::size_t>(run.end - run.begin), c);
    }
    return out;
}

} // namespace

TEST(AlphaRunsTest, RowsSplitIntoClearOpaqueAndBlendedRunsWithShortOnesBlended)
{
    const struct {
        std::string pixels, runs;
    } cases[] = {
        {"......######oo....", "......######oo...."},
        {"##.##..........", "ooooo.........."}, // short opaque and clear runs blend
        {"....g.......", "....o......."},       // colour under zero alpha is not clear
        {"oooo####oooo", "oooo####oooo"},
        {"...", "ooo"}, // a whole row shorter than a run
        {"########", "########"},
    };
    for (const auto& c : cases) {
        const std::vector<uint32_t> row = rowOf(c.pixels);
        const AlphaRuns runs(row.data(), static_cast<int>(row.size()), 1, static_cast<int>(row.size()) * 4);
        ASSERT_EQ(runs.rows(), 1);
        EXPECT_EQ(picture(runs, 0), c.runs) << c.pixels;
        EXPECT_EQ(runs.isOpaque(), c.pixels.find_first_not_of('#') == std::string::npos) << c.pixels;
    }
}

TEST(AlphaRunsTest, RunsPayOnlyWhenFewPixelsBlendAndRowsFollowTheStride)
{
    // 20 x 2 inside a 24-wide buffer: row 0 opaque with a soft end, row 1 clear.
    std::vector<uint32_t> pixels(24 * 2, 0xdeadbeefu);
    const std::vector<uint32_t> top = rowOf("##################oo"), bottom = rowOf("....................");
    std::copy(top.begin(), top.end(), pixels.begin());
    std::copy(bottom.begin(), bottom.end(), pixels.begin() + 24);
    const AlphaRuns mostlyCopied(pixels.data(), 20, 2, 24 * 4);
    EXPECT_EQ(picture(mostlyCopied, 0), "##################oo");
    EXPECT_EQ(picture(mostlyCopied, 1), "....................");
    EXPECT_TRUE(mostlyCopied.pays());

    const std::vector<uint32_t> soft = rowOf("oooooooooooooooooooo");
    EXPECT_FALSE(AlphaRuns(soft.data(), 20, 1, 20 * 4).pays());
    EXPECT_EQ(AlphaRuns(soft.data(), 0, 1, 0).rows(), 0);
}
