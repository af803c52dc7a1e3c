/*
 * Builds the ending screen and steers it with a single flag. init starts the music, builds the
 * layout and the scrolling text from the stage's row, then registers for touches, while a delayed
 * action later opens the flag that onTouchBegan returns. The end of an accepted touch closes the
 * flag, fades the layer and hands control to the stage. The stage is held as a plain pointer, so
 * it has to outlive this layer.
 */
#include "game/map/StoryOverUI.h"

#include "engine/action/Actions.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "game/data/StringUtil.h"
#include "game/map/ScrollText.h"
#include "game/resources/GameSound.h"
#include "game/stage/Stage.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* LAYOUT_FILE = "game_storyover_ui.csb";
constexpr const char* PARTICLE = "GameOverParticle";

} // namespace

StoryOverUI::~StoryOverUI()
{
    // A screen that never entered the scene still has its listener.
    removeTouchListener(m_touchListener);
}

bool StoryOverUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    setName("StoryOverUI");
    m_stage = stage;
    GameSound::getInstance()->playMusic("TID_SOUND_GAME_END_BGM", true);
    addCsbNode();
    addScrollText(stage->getCfg());

    m_touchListener = addTouchListener(this,
                                       {.began = &StoryOverUI::onTouchBegan,
                                        .ended = &StoryOverUI::onTouchEnded,
                                        .cancelled = &StoryOverUI::onTouchCancelled},
                                       false);
    return true;
}

void StoryOverUI::onExit()
{
    engine::Layer::onExit();
    removeTouchListener(m_touchListener);
}

void StoryOverUI::addCsbNode()
{
    if (engine::Node* csb = UIHelper::createCsbNode(LAYOUT_FILE, "", false))
        addChild(csb);
    if (engine::Node* particle = UIHelper::getChild(this, PARTICLE))
        particle->setVisible(false);
    // The particle is looked up again instead of being captured, so a layout without one still
    // opens the screen for taps.
    runAction(engine::Sequence::create(engine::DelayTime::create(TAP_AFTER), engine::CallFunc::create([this] {
                                           if (engine::Node* particle = UIHelper::getChild(this, PARTICLE))
                                               particle->setVisible(true);
                                           m_isTapAllowed = true;
                                       })));
}

void StoryOverUI::addScrollText(const StageCfg& row)
{
    ScrollText* text = ScrollText::create();
    addChild(text, TEXT_Z);
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const bool chinese = engine::Language::getInstance().current() == engine::LanguageType::Chinese;
    // Stage 12 reads STORY_OVER_TEXT_12, and on a view 640 wide the text gets 0.8 * 640 = 512.
    text->setTexts(formatString("STORY_OVER_TEXT_%d", row.Sid),
                   static_cast<int>(chinese ? FONT_SIZE_CHINESE : FONT_SIZE), TEXT_WIDTH * visible.width, LINE_FACTOR);
    text->setScroll(engine::Vec2(visible.width / 2, visible.height * WINDOW_Y), VISIBLE_LINES);
}

bool StoryOverUI::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    return m_isTapAllowed;
}

void StoryOverUI::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    // Closed before the fade starts: a touch that begins during the half second of fading is
    // refused and cannot start a second exit.
    m_isTapAllowed = false;
    GameSound::getInstance()->playEffect("TID_SOUND_STROY_END");
    if (engine::Node* particle = UIHelper::getChild(this, PARTICLE))
        particle->setVisible(false);
    // The callback captures only the stage, so it needs nothing from this layer while the stage
    // changes screens.
    Stage* stage = m_stage;
    runAction(engine::Sequence::create(engine::FadeOut::create(FADE_SECONDS),
                                       engine::CallFunc::create([stage] { stage->chgToSelect(); })));
}

// onTouchBegan has already accepted this touch, so a cancelled one leaves the screen just as a
// finished tap does.
void StoryOverUI::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    onTouchEnded(touch, event);
}
