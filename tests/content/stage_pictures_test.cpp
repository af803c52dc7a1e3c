/*
 * Checks that the stage tables agree with themselves, with the stage layouts and with the step
 * limits. The first test follows the links between rows of the stage table in both directions. The
 * second reads each stage's object table beside its layout, gathering neighbours, parts and jigsaw
 * pieces row by row and judging them once the table has been read. The last builds a Picture for
 * each stage and searches for a win within the allowed steps. No test depends on another having
 * run.
 */
#include "tests/content/PackFixture.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/Texture.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// Walks up the parents, starting at the node itself, so a node counts as its own descendant. A
// null node or a null ancestor gives false.
bool isDescendant(engine::Node* node, engine::Node* ancestor)
{
    for (engine::Node* n = node; n != nullptr; n = n->getParent())
        if (n == ancestor)
            return true;
    return false;
}

// Whether the frame's picture has both opaque and transparent pixels inside its rectangle.
void alphaKinds(const engine::SpriteFrame* frame, bool& opaque, bool& clear)
{
    // The rectangle is in texture pixels and its far edges are left out: an origin x of 10 with a
    // width of 4 reads columns 10 to 13.
    const engine::Rect& r = frame->getRect();
    opaque = clear = false;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y)
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) {
            const uint8_t a = frame->getTexture()->getAlphaAt(x, y);
            // Only the two extremes count. A half-transparent edge pixel, say alpha 128, sets
            // neither flag.
            opaque = opaque || a == 255;
            clear = clear || a == 0;
        }
}

} // namespace

// The story of the map: forks, endings, a stage to be continued, the solver's stage 51.
TEST_F(PackTest, StageTableHoldsTheStory)
{
    const std::vector<StageCfg>& rows = stages();
    ASSERT_GE(rows.size(), 30u);
    std::map<int, StageCfg> bySid;
    for (const StageCfg& cfg : rows)
        EXPECT_TRUE(bySid.emplace(cfg.Sid, cfg).second) << "Sid " << cfg.Sid << " twice";
    int forks = 0, endings = 0, continued = 0, jigsaws = 0, twoParts = 0;
    for (const StageCfg& cfg : rows) {
        forks += cfg.IsForks;
        endings += cfg.IsStoryEnd;
        // A stage to be continued has no next stage and yet is no ending. Stage 51 is left out of
        // this count.
        continued += !cfg.IsStoryEnd && cfg.Next.empty() && cfg.Sid != 51;
        jigsaws += cfg.HavePuzzle;
        twoParts += cfg.Parts == 2;
        EXPECT_GE(cfg.SpecifiedStep, 1) << cfg.Sid;
        EXPECT_GE(cfg.Parts, 1) << cfg.Sid;
        // The flag and the list have to agree both ways: two roads without the flag fail, and so
        // does the flag with one road.
        EXPECT_EQ(cfg.IsForks, cfg.Next.size() == 2) << "Sid " << cfg.Sid << ": a fork offers two roads";
        EXPECT_FALSE(cfg.IsStoryEnd && !cfg.Next.empty()) << "ending " << cfg.Sid << " leads on";
        for (int next : cfg.Next) {
            // Has to come before bySid[next], which would otherwise insert a default row for a
            // missing stage.
            ASSERT_TRUE(bySid.count(next)) << cfg.Sid << " leads to missing " << next;
            // A stage has a single LastStage, so two different stages cannot both lead to the same
            // next one without one of them failing here.
            EXPECT_EQ(bySid[next].LastStage, cfg.Sid) << next << " does not come back to " << cfg.Sid;
        }
        // Every stage's way back reaches stage 1.
        int s = cfg.Sid, hops = 0;
        // The hop limit ends a circular way back, such as 5 to 6 to 5, which then fails for not
        // being at 1. The count test comes before the body so that the lookup there never adds a
        // row.
        while (s != 1 && hops++ < 100 && bySid.count(s))
            s = bySid[s].LastStage;
        EXPECT_EQ(s, 1) << "the way back from " << cfg.Sid << " ends at " << s;
    }
    EXPECT_GE(forks, 2);
    EXPECT_GE(endings, 3);
    EXPECT_GE(continued, 1);
    EXPECT_GE(jigsaws, 1);
    EXPECT_GE(twoParts, 1);
    EXPECT_TRUE(bySid.count(1));
    EXPECT_TRUE(bySid.count(51));
}

// Every row of every object table names a block sprite of the stage layout, and every
// adjacency a block; adjacency from shared borders runs both ways; parts and jigsaw slots fit
// the stage's row.
TEST_F(PackTest, ObjectTablesResolveAgainstTheirLayouts)
{
    bool wide = false, narrow = false, exchange = false, primary = false;
    const ColourRules rules = colours();
    ASSERT_FALSE(stages().empty());
    for (const StageCfg& cfg : stages()) {
        const std::string key = stageKey(cfg);
        SCOPED_TRACE("stage " + key);
        // A fresh copy for each stage, so one stage's own sheet is not carried over into the list
        // of the next.
        std::vector<std::string> lists = sharedFrameLists();
        lists.push_back(cfg.ResGroup + ".plist");
        engine::Node* root = layout("stage_" + key + ".csb", lists);
        ASSERT_NE(root, nullptr);
        engine::Node* panel = UIHelper::getChild(root, "Panel_1");
        ASSERT_NE(panel, nullptr);

        const TableReader t = table("StageObj_" + key + ".csv");
        ASSERT_GE(t.size(), 3u);
        int adjacentColumns = 0;
        // Counts Adjacent1, Adjacent2 and so on up to the first gap. With six such columns a row
        // may list at most five neighbours, as the check below wants fewer entries than columns.
        while (t.hasColumn("Adjacent" + std::to_string(adjacentColumns + 1)))
            ++adjacentColumns;
        std::map<std::string, std::set<std::string>> links;
        std::set<int> partsSeen;
        int pieces = 0;
        float left = 0, right = 0;
        for (unsigned r = 1; r < t.size(); ++r) {
            const std::string id = t.cell(r, "ID");
            const std::vector<std::string> adjacents = t.numberedRun(r, "Adjacent%d");
            EXPECT_LT(int(adjacents.size()), adjacentColumns) << id << ": its list is not ended by an empty cell";
            links[id].insert(adjacents.begin(), adjacents.end());
            // The set drops repeats and the run keeps them: a row listing B twice gives 1 against
            // 2.
            EXPECT_EQ(links[id].size(), adjacents.size()) << id << " lists a neighbour twice";
            const int part = t.intCell(r, "InPart");
            EXPECT_TRUE(part >= 1 && part <= cfg.Parts) << id << " in part " << part;
            partsSeen.insert(part);
            exchange = exchange || t.flagCell(r, "IsExchg");
            primary = primary || rules.isPrimary(t.cell(r, "ColorID"));

            // The cast gives null both for a missing node and for a node that is no sprite, so one
            // check covers both.
            auto* sprite = dynamic_cast<engine::Sprite*>(UIHelper::getChild(root, t.cell(r, "NameInCsb")));
            ASSERT_NE(sprite, nullptr) << id << ": no sprite " << t.cell(r, "NameInCsb");
            EXPECT_TRUE(isDescendant(sprite, panel)) << id << " is not under Panel_1";
            ASSERT_NE(sprite->getSpriteFrame(), nullptr) << id;
            const engine::Size size = sprite->getContentSize();
            EXPECT_EQ(size.width, std::floor(size.width)) << id;
            EXPECT_EQ(size.height, std::floor(size.height)) << id;
            EXPECT_EQ(sprite->getScaleX(), 1.0f) << id;
            EXPECT_EQ(sprite->getScaleY(), 1.0f) << id;
            bool opaque = false, clear = false;
            alphaKinds(sprite->getSpriteFrame(), opaque, clear);
            EXPECT_TRUE(opaque && clear) << id << ": an irregular shape has opaque and clear pixels in its box";
            // Half a width either side of the position gives the edges of a sprite anchored at its
            // middle. Both bounds start at 0: blocks 100 wide at -200 and 250 give -250 and 300, a
            // span of 550.
            left = std::min(left, sprite->getPositionX() - size.width / 2);
            right = std::max(right, sprite->getPositionX() + size.width / 2);

            const std::string slot = t.cell(r, "PuzzleName");
            if (!slot.empty()) {
                ++pieces;
                EXPECT_TRUE(cfg.HavePuzzle) << id << " is a jigsaw piece of a stage without a jigsaw";
                EXPECT_NE(UIHelper::getChild(root, slot), nullptr) << id << ": no slot node " << slot;
            }
        }
        // Together with the range check on each row, this means that every part from 1 to Parts
        // has at least one block.
        EXPECT_EQ(int(partsSeen.size()), cfg.Parts);
        EXPECT_EQ(cfg.HavePuzzle, pieces > 0);
        // Runs after the last row is read, since a block may list a neighbour that comes later in
        // the table.
        for (const auto& [id, neighbours] : links)
            for (const std::string& n : neighbours) {
                ASSERT_TRUE(links.count(n)) << id << " lists " << n << ", which is no block";
                EXPECT_TRUE(links[n].count(id)) << id << " touches " << n << " but not the other way";
            }
        (right - left > 576 ? wide : narrow) = true;
    }
    // The limit of 576 is 0.9 of a width of 640. These four flags gather over all stages, so one
    // stage of each kind is enough.
    EXPECT_TRUE(wide) << "no picture is wider than 0.9 of the screen";
    EXPECT_TRUE(narrow);
    EXPECT_TRUE(exchange) << "no stage has an exchange mark";
    EXPECT_TRUE(primary) << "no stage has primary colours";
}

// Played with ordinary moves only (no props), every stage can be won within its steps.
TEST_F(PackTest, EveryStageCanBeWonWithinItsSteps)
{
    const ColourRules rules = colours();
    // Without this, an empty stage table would skip the loop and pass.
    ASSERT_FALSE(stages().empty());
    for (const StageCfg& cfg : stages()) {
        const Picture picture(pieces(cfg), cfg.Parts, rules);
        EXPECT_TRUE(canWinWithin(picture, cfg.SpecifiedStep))
            << "stage " << cfg.Sid << " cannot be won in " << cfg.SpecifiedStep << " moves";
    }
}
