#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GLView.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/data/GameConstants.h"
#include "game/ui/Retained.h"
#include "tests/game/map/BookWorld.h"

#include <cmath>
#include <filesystem>
#include <ostream>

namespace {

using maptest::BookWorld;
using test::TouchDriver;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float SCREENSHOT_WAIT = 0.8f;
constexpr float PICTURE_CLOSABLE_AFTER = 2.0f;
constexpr float PICTURE_SHARE_LOCK_SECONDS = 1.0f;
constexpr float PICTURE_WORD_SOUND_AT = 1.2f;

constexpr float TICK = test::AppHarness::TICK;
constexpr const char* LONG_LINE = "a balloon rides the wind over the roofs of the whole sleepy village";

// The picture screen over a plain scene, with texts of the test's own: stage 2's picture has
// a title and two lines, the second long enough to wrap; stage 5's has none.
class PictureTest : public BookWorld {
protected:
    void SetUp() override
    {
        BookWorld::SetUp();
        if (IsSkipped())
            return;
        encryptedTable("Texts.csv",
                       {"TID,CN,EN,KO,JP", "TID_APP_NAME,Colour Blocks,Colour Blocks,Colour Blocks,Colour Blocks",
                        "TID_UI_SHARE_WORDS1,words 1,words 1,,", "TID_UI_SHARE_WORDS2,words 2,words 2,,",
                        "TID_UI_SHARE_WORDS3,words 3,words 3,,", "TID_UI_SHARE_WORDS4,words 4,words 4,,",
                        "TID_UI_SHARE_WORDS5,words 5,words 5,,", "PICTURE_TEXT_GAME_2_0,Balloon,Balloon,,",
                        "PICTURE_TEXT_GAME_2_1,High above,High above,,",
                        std::string("PICTURE_TEXT_GAME_2_2,") + LONG_LINE + "," + LONG_LINE + ",,"});
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("picture_01.plist");
    }

    PictureUI* open(int sid)
    {
        engine::Scene* scene = engine::Scene::create();
        PictureUI* picture = PictureUI::create(scene, sid);
        scene->addChild(picture, UIHelper::POPUP_Z);
        runScene(scene);
        return picture;
    }

    static engine::Node* share(PictureUI* picture) { return child(picture, "ShareSprite"); }
};

class PictureLayoutTest : public PictureTest, public ::testing::WithParamInterface<engine::LanguageType> {};

// The picture stands where the flipped card ended; the lines form a block centred on the
// screen, left-aligned, from 90 % of its height down, each as many lines lower as the ones
// before it took.
TEST_P(PictureLayoutTest, PlacesThePictureAndItsLines)
{
    setLanguage(GetParam());
    const float size = GetParam() == engine::LanguageType::Chinese ? 32 : 24;
    PictureUI* picture = open(2);
    auto* sprite = dynamic_cast<engine::Sprite*>(child(picture, "PictureSprite"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("picture_1_1.png"));
    EXPECT_FLOAT_EQ(sprite->getScale(), 1);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 568);
    EXPECT_FALSE(child(picture, "OverParticle")->isVisible());

    const std::vector<engine::Label*>& labels = picture->getLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->getString(), "Balloon");
    EXPECT_GE(labels[2]->getStringNumLines(), 2) << "the long line wraps at 0.8 of the width";
    EXPECT_EQ(picture->getLineNums(), 2 + labels[2]->getStringNumLines());
    float widest = 0;
    for (engine::Label* label : labels) {
        EXPECT_EQ(label->getFontSize(), size);
        EXPECT_FLOAT_EQ(label->getLineHeight(), 2.5f * size);
        EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 512);
        EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 8);
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 1));
        EXPECT_EQ(label->getTextColor(), engine::Color4B(70, 64, 96, 255));
        EXPECT_EQ(label->getOpacity(), 0);
        EXPECT_EQ(label->getLocalZOrder(), PictureUI::TEXT_Z);
        EXPECT_EQ(label->getParent(), picture);
        widest = std::max(widest, label->getContentSize().width);
    }
    EXPECT_LE(widest, 512);
    EXPECT_FLOAT_EQ(picture->getTextWidth(), widest);
    for (engine::Label* label : labels)
        EXPECT_FLOAT_EQ(label->getPositionX(), (640 - widest) / 2);
    EXPECT_FLOAT_EQ(labels[0]->getPositionY(), 0.9f * 1136);
    EXPECT_FLOAT_EQ(labels[1]->getPositionY(), 0.9f * 1136 - 2.5f * size);
    EXPECT_FLOAT_EQ(labels[2]->getPositionY(), 0.9f * 1136 - 2 * 2.5f * size);
}

// On a screen wider than the design's 640, the picture grows with the width and stands
// (zoom - 1) x (height - 32) / 2 above the middle.
TEST_F(PictureTest, OnAWiderScreenThePictureRisesByItsHeightLessThirtyTwo)
{
    engine::Director::getInstance().getOpenGLView()->setDesignResolutionSize(960, 1136,
                                                                             engine::ResolutionPolicy::EXACT_FIT);
    PictureUI* picture = open(2);
    auto* sprite = dynamic_cast<engine::Sprite*>(child(picture, "PictureSprite"));
    ASSERT_NE(sprite, nullptr);
    const float height = sprite->getContentSize().height;
    ASSERT_GT(height, 32);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 0.5f * (height - 32) / 2 + 568);
}

INSTANTIATE_TEST_SUITE_P(Picture, PictureLayoutTest,
                         ::testing::Values(engine::LanguageType::English, engine::LanguageType::Chinese),
                         [](const ::testing::TestParamInfo<engine::LanguageType>& info) {
                             return info.param == engine::LanguageType::Chinese ? "Chinese" : "English";
                         });

// Three lines fade in from 0.6, 1.05 and 1.3875 s, faster and faster, stay 5 s after the last
// began, and fade out in the same rhythm from 6.9875, 7.4375 and 7.775 s.
TEST_F(PictureTest, LinesFadeInFasterAndFasterAndOutInTheSameRhythm)
{
    struct Fade {
        double at;
        double seconds;
        uint8_t before, after;
    };
    const Fade fades[3][2] = {{{0.6, 0.6, 0, 255}, {6.9875, 0.6, 255, 0}},
                              {{1.05, 0.45, 0, 255}, {7.4375, 0.45, 255, 0}},
                              {{1.3875, 0.3375, 0, 255}, {7.775, 0.3375, 255, 0}}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(PictureUI::textFadeDelay(k), fades[k][0].at, 1e-5);
        EXPECT_NEAR(PictureUI::textFadeSeconds(k), fades[k][0].seconds, 1e-5);
    }
    for (int k = 0; k < 3; ++k) {
        for (const Fade& fade : fades[k]) {
            SCOPED_TRACE("line " + std::to_string(k) + " at " + std::to_string(fade.at));
            PictureUI* picture = open(2);
            engine::Label* label = picture->getLabels()[k];
            advance(fade.at - TICK);
            EXPECT_EQ(label->getOpacity(), fade.before);
            advance(2 * TICK);
            EXPECT_NE(label->getOpacity(), fade.before);
            advance(fade.seconds);
            EXPECT_EQ(label->getOpacity(), fade.after);
        }
    }
}

// Without texts only the picture shows; the word sound still plays at 1.2 s.
TEST_F(PictureTest, APictureWithoutTextsShowsOnlyThePicture)
{
    PictureUI* picture = open(5);
    EXPECT_TRUE(picture->getLabels().empty());
    EXPECT_EQ(picture->getLineNums(), 0);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(child(picture, "PictureSprite"))->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("picture_1_2.png"));
    advance(PICTURE_WORD_SOUND_AT - TICK);
    EXPECT_EQ(played("word_over.wav"), 0);
    advance(2 * TICK);
    EXPECT_EQ(played("word_over.wav"), 1);
}

// For 2 s no tap does anything, not even on the share button; then the particles show and a
// tap off the button closes the screen: it is gone from its parent when the one notification
// comes.
TEST_F(PictureTest, ClosesOnATapOnlyAfterTwoSeconds)
{
    PictureUI* picture = open(2);
    auto held = retainShared(picture);
    engine::Node* opener = picture->getParent();
    int notices = 0;
    bool goneFirst = false;
    auto* observer = engine::Node::create();
    auto heldObserver = retainShared(observer);
    engine::NotificationCenter::getInstance().addObserver(
        observer,
        [&](engine::Ref* object) {
            ++notices;
            goneFirst = picture->getParent() == nullptr && object == nullptr;
        },
        NOTIFACATION_PICTURE_UI_REMOVE);

    // Both taps end two ticks before the 2 s are up.
    advance(PICTURE_CLOSABLE_AFTER - 6 * TICK);
    TouchDriver::tapNode(share(picture));
    TouchDriver::tap(engine::Vec2(100, 1000));
    EXPECT_FALSE(picture->isCanClose());
    EXPECT_EQ(picture->getParent(), opener);
    EXPECT_TRUE(shares().empty());
    EXPECT_TRUE(share(picture)->isVisible());
    EXPECT_FALSE(child(picture, "OverParticle")->isVisible());
    advance(3 * TICK);
    EXPECT_TRUE(picture->isCanClose());
    EXPECT_TRUE(child(picture, "OverParticle")->isVisible());

    TouchDriver::tap(engine::Vec2(100, 1000));
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(goneFirst) << "observers see the screen gone";
    TouchDriver::tap(engine::Vec2(100, 1000));
    EXPECT_EQ(notices, 1);
    engine::NotificationCenter::getInstance().removeAllObservers(observer);
}

struct ShareCase {
    engine::LanguageType language;
    const char* link;
};

void PrintTo(const ShareCase& c, std::ostream* out)
{
    *out << (c.language == engine::LanguageType::Chinese ? "Chinese" : "English");
}

class PictureShareTest : public PictureTest, public ::testing::WithParamInterface<ShareCase> {};

// The share button shoots the screen with every line shown into the writable path and sends
// it with the app's name, one of five messages and the download link of the language; the
// screen is not closable for 1 s and the lines stay.
TEST_P(PictureShareTest, SharesAShotOfTheScreen)
{
    setLanguage(GetParam().language);
    installPackageName("com.example.colours");
    PictureUI* picture = open(2);
    advance(PICTURE_CLOSABLE_AFTER + TICK);
    const std::string shot = writablePath() + "screenshoot_vnk2.png";
    engine::Random::getInstance().force(2); // the third message
    TouchDriver::tapNode(share(picture));
    EXPECT_FALSE(share(picture)->isVisible());
    EXPECT_FALSE(picture->isCanClose());
    for (engine::Label* label : picture->getLabels())
        EXPECT_EQ(label->getOpacity(), 255);
    advance(SCREENSHOT_WAIT - 2 * TICK);
    engine::BackgroundFileWriter::getInstance().wait();
    EXPECT_TRUE(shares().empty());
    EXPECT_FALSE(std::filesystem::exists(shot));
    advance(2 * TICK);
    engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(shot));
    const std::vector<std::string> sheet = shares().front();
    ASSERT_EQ(sheet.size(), 4u);
    EXPECT_EQ(sheet[0], "Colour Blocks");
    EXPECT_EQ(sheet[1], "words 3");
    EXPECT_NE(sheet[2].find(GetParam().link), std::string::npos) << sheet[2];
    EXPECT_EQ(sheet[3], "screenshoot_vnk2.png");
    EXPECT_TRUE(share(picture)->isVisible());
    advance(PICTURE_SHARE_LOCK_SECONDS - SCREENSHOT_WAIT - 2 * TICK);
    EXPECT_FALSE(picture->isCanClose());
    advance(2 * TICK);
    EXPECT_TRUE(picture->isCanClose());
    advance(10);
    for (engine::Label* label : picture->getLabels())
        EXPECT_EQ(label->getOpacity(), 255) << "the lines no longer fade out";
}

INSTANTIATE_TEST_SUITE_P(
    Picture, PictureShareTest,
    ::testing::Values(ShareCase{engine::LanguageType::English, "/store/apps/details?id=com.example.colours"},
                      ShareCase{engine::LanguageType::Chinese, "/o/simple.jsp?pkgname=com.example.colours"}),
    [](const ::testing::TestParamInfo<ShareCase>& info) {
        return info.param.language == engine::LanguageType::Chinese ? "Chinese" : "English";
    });

// A screen taken away while its shot is pending lives on until the shot is sent.
TEST_F(PictureTest, AScreenGoneBeforeItsShotStillSendsIt)
{
    PictureUI* picture = open(2);
    advance(PICTURE_CLOSABLE_AFTER + TICK);
    TouchDriver::tapNode(share(picture));
    advance(0.3);
    picture->removeFromParent();
    advance(SCREENSHOT_WAIT);
    engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
    EXPECT_EQ(shares().size(), 1u);
}

} // namespace
