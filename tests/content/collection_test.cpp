/*
 * Checks that the collection's table, picture sheets, layouts and sounds in the built pack fit
 * together. The table test ties each row to a place, a stage, a frame and a text; the solution
 * test replays each stage's stored moves through Picture and compares the final colour with the
 * pixels of the card. The layout tests look up the nodes, animations and events of the book and of
 * the picture screen by name and type. Picture sheets go into the shared SpriteFrameCache, so each
 * test adds a chapter's sheet before it asks for that chapter's frames.
 */
#include "tests/content/PackFixture.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "game/data/EncryptUtil.h"
#include "game/data/StageMgr.h"
#include "game/map/CollectMgr.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/stage/GameColorMgr.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace {

// Chapters and places both count from 1, so the valid places run from 1_1 to 5_4, 20 in all.
constexpr int CHAPTERS = 5;
constexpr int PICTURES_PER_CHAPTER = 4;

// The chapter is padded to two digits: 3 gives "picture_03.plist".
std::string sheetOf(int chapt)
{
    char name[32];
    std::snprintf(name, sizeof name, "picture_%02d.plist", chapt);
    return name;
}

// Unlike the sheet names, the numbers are not padded: "Picture", 2, 3 gives "Picture_2_3".
std::string cardName(const char* kind, int chapt, int nums)
{
    return std::string(kind) + "_" + std::to_string(chapt) + "_" + std::to_string(nums);
}

// Each channel may be off by one, so 200 matches 199 to 201. The pixel must be fully opaque, which
// keeps see-through edges out of the count.
bool near(const engine::Color4B& pixel, const engine::Color3B& colour)
{
    return std::abs(pixel.r - colour.r) <= 1 && std::abs(pixel.g - colour.g) <= 1 &&
           std::abs(pixel.b - colour.b) <= 1 && pixel.a == 255;
}

// Pixels of the frame in each display colour of the colour table, by colour id.
std::map<std::string, int> colourCounts(const engine::SpriteFrame* frame, const TableReader& colours)
{
    // An id gets an entry only with its first matching pixel, so a missing key means that the
    // colour does not occur at all.
    std::map<std::string, int> counts;
    // The rectangle lies within the whole sheet's texture, so the scan starts at its origin and
    // not at 0.
    const engine::Rect& r = frame->getRect();
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y) {
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) {
            const engine::Color4B pixel = frame->getTexture()->getPixelAt(x, y);
            // Starts at row 1, as the other table loops here do. There is no break after a match:
            // a pixel counts for every id whose colour it is near, so ids that share one display
            // colour get equal counts.
            for (unsigned row = 1; row < colours.size(); ++row) {
                const std::string id = colours.cell(row, "ID");
                if (near(pixel, GameColorMgr::getInstance()->getRGB(id)))
                    ++counts[id];
            }
        }
    }
    return counts;
}

} // namespace

// Twenty pictures, one per place of the book, each won by its own stage of the pack, named in
// its chapter's sheet and told in at least one line of text.
TEST_F(PackTest, CollectionTableFillsTheBookWithPackStages)
{
    const std::vector<CollectCfg>& rows = CollectMgr::getInstance()->getRows();
    // Together with the range and uniqueness checks below, this proves the book full: 20 rows in
    // 20 different places out of 20 leave none empty.
    EXPECT_EQ(rows.size(), std::size_t(CHAPTERS * PICTURES_PER_CHAPTER));
    std::set<std::pair<int, int>> places;
    std::set<int> sids;
    for (const CollectCfg& row : rows) {
        SCOPED_TRACE("picture " + std::to_string(row.Chapt) + "_" + std::to_string(row.Nums));
        EXPECT_TRUE(row.Chapt >= 1 && row.Chapt <= CHAPTERS && row.Nums >= 1 && row.Nums <= PICTURES_PER_CHAPTER);
        EXPECT_TRUE(places.emplace(row.Chapt, row.Nums).second) << "two pictures in one place";
        // A second row of a stage would never be found by its stage.
        EXPECT_TRUE(sids.insert(row.Sid).second) << "stage " << row.Sid << " wins two pictures";
        // The configuration that comes back must carry the Sid asked for; getting some
        // configuration is not enough.
        EXPECT_EQ(StageMgr::getInstance()->getCFG(row.Sid).Sid, row.Sid) << "no stage " << row.Sid;
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetOf(row.Chapt));
        EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(row.PictureRes), nullptr)
            << row.PictureRes << " is not in " << sheetOf(row.Chapt);
        // The key is built from the stage and not from the place: stage 12 needs
        // "PICTURE_TEXT_GAME_12_0".
        EXPECT_FALSE(TextMgr::VALUE("PICTURE_TEXT_GAME_" + std::to_string(row.Sid) + "_0").empty());
        EXPECT_NE(row.colour, engine::Color3B(250, 244, 230)) << "text in the colour of the paper";
    }
}

// A collected card shows the picture the player finished: its stage in the one colour that the
// stage's stored solution ends in.
TEST_F(PackTest, CollectionPicturesShowTheirStagesSolved)
{
    const TableReader colourTable = table("GameColor.csv");
    // The rules drive the replay, while the table above supplies the ids for the pixel count.
    // Picture keeps a pointer to its rules, so they must outlive every picture made in the loop.
    const ColourRules rules = colours();
    for (const CollectCfg& row : CollectMgr::getInstance()->getRows()) {
        const StageCfg cfg = StageMgr::getInstance()->getCFG(row.Sid);
        SCOPED_TRACE("stage " + std::to_string(row.Sid) + ", " + row.PictureRes);
        Picture picture(pieces(cfg), cfg.Parts, rules);
        Json::Value moves;
        const std::string hints = engine::FileSystem::getInstance().fullPathForFilename("tips_" + stageKey(cfg));
        ASSERT_FALSE(hints.empty()) << "no hint file";
        EncryptUtil::parseJson(engine::FileSystem::getInstance().getStringFromFile(hints), moves);
        // The dyer is the block lifted and the dyed one the block tapped. The dye prop is left
        // off, so a stored move between two parts is refused and fails the test.
        for (const Json::Value& move : moves)
            ASSERT_TRUE(picture.move(picture.find(move["dyerID"].asString()), picture.find(move["dyedID"].asString())));
        ASSERT_TRUE(picture.isWon());
        // A won picture has one colour throughout, so block 0 speaks for all of them.
        const std::string solved = picture.colour(0);

        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetOf(row.Chapt));
        const engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(row.PictureRes);
        ASSERT_NE(frame, nullptr);
        // The limits are shares of the whole frame, transparent pixels included. A frame of 200 by
        // 300 has 60000 pixels: the solved colour needs more than 3000, and any other colour of
        // the table must stay under 600.
        const float area = frame->getRect().size.width * frame->getRect().size.height;
        const std::map<std::string, int> counts = colourCounts(frame, colourTable);
        const engine::Color3B solvedRgb = GameColorMgr::getInstance()->getRGB(solved);
        for (const auto& [id, count] : counts) {
            // Compares display colours and not ids, because another id with the same RGB is
            // counted on the same pixels and would otherwise fail as a foreign colour.
            if (GameColorMgr::getInstance()->getRGB(id) == solvedRgb)
                EXPECT_GT(count, 0.05f * area) << "too little of the solved colour " << id;
            else
                EXPECT_LT(count, 0.01f * area) << "the picture shows " << id << ", the stage ends in " << solved;
        }
        // The loop judges only colours that were found, so a solved colour without a single pixel
        // would pass it unnoticed.
        EXPECT_TRUE(counts.count(solved)) << "the picture does not show " << solved;
    }
}

// The book: a page per chapter, each holding its four cards in their holders with their
// shadows, a page point per page, the background and the back button, all in the book's own
// sheet; a card is as large as its picture, so the flipped card and the picture screen agree.
TEST_F(PackTest, CollectionBookLayoutHoldsWhatTheBookLooksUp)
{
    engine::Node* book = layout("collection_ui.csb", {"collection.plist"});
    ASSERT_NE(book, nullptr);
    // The cast checks the type along with the name: a node of another type under this name gives
    // null, just as a missing node does. The other lookups of this kind work the same way.
    auto* pages = dynamic_cast<engine::PageView*>(UIHelper::getChild(book, "CollectPageView"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageCount(), std::size_t(CHAPTERS));
    EXPECT_EQ(pages->getContentSize(), engine::Size(640, 1136));
    EXPECT_EQ(pages->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_NE(dynamic_cast<engine::Sprite*>(UIHelper::getChild(book, "CollectBg")), nullptr);
    EXPECT_NE(dynamic_cast<engine::Button*>(UIHelper::getChild(book, "BackBT")), nullptr);
    for (int chapt = 1; chapt <= CHAPTERS; ++chapt) {
        EXPECT_NE(dynamic_cast<engine::Sprite*>(UIHelper::getChild(book, "PagePoint_" + std::to_string(chapt))),
                  nullptr);
        // Must come before the inner loop, which takes the size of each card's picture from this
        // sheet.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetOf(chapt));
        for (int nums = 1; nums <= PICTURES_PER_CHAPTER; ++nums) {
            SCOPED_TRACE(cardName("Picture", chapt, nums));
            auto* card = dynamic_cast<engine::Sprite*>(UIHelper::getChild(book, cardName("Picture", chapt, nums)));
            ASSERT_NE(card, nullptr);
            auto* holder = dynamic_cast<engine::Layout*>(card->getParent());
            ASSERT_NE(holder, nullptr) << "the card's holder is a panel";
            // Pages count from 0 and chapters from 1, so chapter 1 belongs on page 0.
            EXPECT_EQ(holder->getParent(), pages->getPage(chapt - 1)) << "the card is not on its chapter's page";
            engine::Node* shadow = UIHelper::getChild(book, cardName("Shadow", chapt, nums));
            ASSERT_NE(shadow, nullptr);
            EXPECT_EQ(shadow->getParent(), holder);
            // Equal orders pass: with the card at 3, a shadow at 3 is accepted and one at 4 is
            // not.
            EXPECT_LT(shadow->getLocalZOrder(), card->getLocalZOrder() + 1);
            // The card sits at the middle of its holder: a holder of 150 by 200 puts it at (75,
            // 100).
            EXPECT_EQ(card->getPosition(),
                      engine::Vec2(holder->getContentSize().width / 2, holder->getContentSize().height / 2));
            // Goes from the place to the picture through the collection table, so a layout card
            // and a table row that disagree about the size show up here.
            const CollectCfg row = CollectMgr::getInstance()->getCollectCfg(chapt, nums);
            const engine::SpriteFrame* picture =
                engine::SpriteFrameCache::getInstance().getSpriteFrameByName(row.PictureRes);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(card->getContentSize(), picture->getOriginalSize());
        }
    }
    // The points must stop at the last chapter: a PagePoint_6 would stand for a page that does not
    // exist.
    EXPECT_EQ(UIHelper::getChild(book, "PagePoint_" + std::to_string(CHAPTERS + 1)), nullptr);

    // The animations are loaded separately from the nodes, from the same layout file.
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline("collection_ui.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isAnimationInfoExists("In"));
    EXPECT_TRUE(timeline->isAnimationInfoExists("Out"));
    const TableReader sounds = table("GameSound.csv");
    // Every event of the timeline must appear in the Event column of some sound row. A timeline
    // without events passes.
    for (const auto& event : timeline->getData().events) {
        bool bound = false;
        for (unsigned r = 1; r < sounds.size(); ++r)
            bound = bound || sounds.cell(r, "Event") == event.name;
        EXPECT_TRUE(bound) << "event " << event.name << " plays no sound";
    }
}

// The picture screen: its picture, particles and share button, its two animations and the
// event that starts the button's loop; everything it draws resolves whatever sheets are in.
TEST_F(PackTest, PictureScreenLayoutHoldsWhatTheScreenLooksUp)
{
    // No frame lists are named for this layout, so it cannot lean on a sheet that the test brought
    // in for it.
    engine::Node* screen = layout("picture_ui.csb", {});
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(UIHelper::getChild(screen, "PictureSprite")), nullptr);
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(UIHelper::getChild(screen, "OverParticle")), nullptr);
    // The particle file must name its texture as a file of its own that the search paths can find,
    // not as a frame of a sheet.
    const Json::Value particle = layoutJson("picture_over.plist");
    EXPECT_FALSE(particle.isMember("frame")) << "a frame would need a sheet the story page may not have";
    EXPECT_FALSE(engine::FileSystem::getInstance().fullPathForFilename(particle["texture"].asString()).empty());
    auto* share = dynamic_cast<engine::Sprite*>(UIHelper::getChild(screen, "ShareSprite"));
    ASSERT_NE(share, nullptr);
    EXPECT_GT(share->getContentSize().width, 0) << "the share button's picture is missing";

    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline("picture_ui.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isAnimationInfoExists("In"));
    EXPECT_TRUE(timeline->isAnimationInfoExists("Run"));
    // One event of this name is enough, and other events are allowed; unlike the book's events,
    // they are not matched against the sound table.
    bool shareIn = false;
    for (const auto& event : timeline->getData().events)
        shareIn = shareIn || event.name == "ShareBTInOverCallBack";
    EXPECT_TRUE(shareIn);
}

// The book's own sheet holds the card back the flip shows, and the sounds of the two screens
// are there.
TEST_F(PackTest, CollectionSheetAndSoundsResolve)
{
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("collection.plist");
    EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("common_collection_back.png"), nullptr);
    // Expectations and not assertions, so a single run names every sound id that has no
    // definition.
    for (const char* id : {"TID_SOUND_COLLECTION_BGM", "TID_SOUND_COLLECTION_BOOK", "TID_SOUND_WORD_OVER",
                           "TID_SOUND_FLIP1", "TID_SOUND_FLIP2", "TID_SOUND_FLIP3", "TID_SOUND_FLIP4"})
        EXPECT_NE(GameSound::getInstance()->getDef(id), nullptr) << id;
}
