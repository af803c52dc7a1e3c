#include "tests/content/PackFixture.h"

#include "engine/scene/Node.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The piece lift is put onto the piece drop; both are ids from the stage's piece table. dyeProp is
// passed on to Picture::move, and of the moves listed just the one in stage 17 sets it.
struct GuidedMove {
    const char* lift;
    const char* drop;
    bool dyeProp;
};

// What one tutorial expects of its stage. The texts are node names and must match the layout
// letter for letter: stage 1 has BaicruleText where stage 2 has BasicruleText.
struct Tutorial {
    int sid;
    std::vector<const char*> texts;
    // Played in order on one picture, so each move starts from what the previous one left.
    std::vector<GuidedMove> moves;
    // The guided moves finish the picture.
    bool wins;
};

// An entry without moves still has its nodes checked, and its untouched picture must not count as
// won. In stage 2 it takes both moves to win: C_1_1 onto C_1_2, then C_1_4 onto C_1_1.
const std::vector<Tutorial> kTutorials = {
    {1, {"BaicruleText", "Stage1Step1Text", "Stage1Step2Text"}, {{"C_1_2", "C_1_1", false}}, true},
    {2, {"BasicruleText"}, {{"C_1_1", "C_1_2", false}, {"C_1_4", "C_1_1", false}}, true},
    {3, {"BasicruleText"}, {}, false},
    {4, {"StartText"}, {{"C_1_1", "C_1_6", false}}, false},
    {7, {"StartText"}, {{"C_1_3", "C_1_5", false}}, false},
    {13, {"PrimaryText1", "PrimaryText2", "PrimaryText3", "PrimaryText4"}, {{"C_1_12", "C_1_9", false}}, false},
    {17, {"DyeingText1", "DyeingText2"}, {{"C_1_5", "C_1_8", true}}, false},
    {18, {"TwogameText1"}, {}, false},
    {22, {"PuzzlegameText1", "PuzzlegameText2", "PuzzlegameText3", "PuzzlegameText5"}, {}, false},
    {23, {"StageGuideText"}, {}, false},
};

} // namespace

// Each tutorial finds its text nodes, its panels and its blocks in the stage, and the moves it
// guides the player through are moves the stage accepts.
TEST_F(PackTest, TutorialStagesCarryTheirNodesAndValidMoves)
{
    const ColourRules rules = colours();
    for (const Tutorial& tutorial : kTutorials) {
        SCOPED_TRACE("stage " + std::to_string(tutorial.sid));
        // stages() has to return the same container on each call, since the iterators of separate
        // calls are compared here and cfg refers into it.
        const auto found = std::find_if(stages().begin(), stages().end(),
                                        [&](const StageCfg& cfg) { return cfg.Sid == tutorial.sid; });
        ASSERT_NE(found, stages().end());
        const StageCfg& cfg = *found;
        std::vector<std::string> lists = sharedFrameLists();
        lists.push_back(cfg.ResGroup + ".plist");
        engine::Node* root = layout("stage_" + stageKey(cfg) + ".csb", lists);
        ASSERT_NE(root, nullptr);
        for (const char* name : {"GuidePanel", "GuideParent", "TextAnimationNode"})
            EXPECT_NE(UIHelper::getChild(root, name), nullptr) << name;
        // A missing group has already failed above; the condition keeps a null parent out of the
        // next lookup.
        if (engine::Node* bubbleGroup = UIHelper::getChild(root, "TextAnimationNode")) {
            EXPECT_NE(dynamic_cast<engine::ImageView*>(UIHelper::getChild(bubbleGroup, "TextBgImage")), nullptr);
        }
        // A cast of null gives null, so a missing node and a node of another type fail alike.
        for (const char* text : tutorial.texts)
            EXPECT_NE(dynamic_cast<engine::Text*>(UIHelper::getChild(root, text)), nullptr) << text;

        Picture picture(pieces(cfg), cfg.Parts, rules);
        for (const GuidedMove& move : tutorial.moves) {
            const int lift = picture.find(move.lift), drop = picture.find(move.drop);
            // A negative index means that the piece is not in the picture, so it must not reach
            // move().
            ASSERT_GE(lift, 0) << move.lift;
            ASSERT_GE(drop, 0) << move.drop;
            // move() both judges the move and carries it out, which the win check after the loop
            // relies on.
            EXPECT_TRUE(picture.move(lift, drop, move.dyeProp)) << move.lift << " onto " << move.drop << " is refused";
        }
        EXPECT_EQ(picture.isWon(), tutorial.wins);
    }
}

// The rules each tutorial explains are there to see: primary colours that mix in stage 13,
// two parts in stage 18, and in stage 22 a jigsaw piece apart from the block shown before it.
TEST_F(PackTest, TutorialStagesShowWhatTheyExplain)
{
    const ColourRules rules = colours();
    auto picture = [&](int sid) {
        const auto cfg =
            std::find_if(stages().begin(), stages().end(), [&](const StageCfg& c) { return c.Sid == sid; });
        return Picture(pieces(*cfg), cfg->Parts, rules);
    };
    const Picture primaries = picture(13);
    const std::string lifted = primaries.colour(primaries.find("C_1_12"));
    const std::string dropped = primaries.colour(primaries.find("C_1_9"));
    EXPECT_TRUE(rules.isPrimary(lifted) && rules.isPrimary(dropped));
    EXPECT_FALSE(rules.mix(lifted, dropped).empty());

    const Picture twoParts = picture(18);
    EXPECT_EQ(twoParts.part(0), 1);
    EXPECT_EQ(twoParts.part(int(twoParts.size()) - 1), 2);

    const auto jigsaw = std::find_if(stages().begin(), stages().end(), [](const StageCfg& c) { return c.Sid == 22; });
    ASSERT_TRUE(jigsaw->HavePuzzle);
    const TableReader t = table("StageObj_" + stageKey(*jigsaw) + ".csv");
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t.cell(3, "ID"), "C_1_3");
    EXPECT_FALSE(t.cell(3, "PuzzleName").empty());
    EXPECT_TRUE(t.cell(4, "PuzzleName").empty());
    const Picture pieces22 = picture(22);
    const std::vector<int> region = pieces22.region(pieces22.find("C_1_4"));
    EXPECT_EQ(std::count(region.begin(), region.end(), pieces22.find("C_1_3")), 0);
}
