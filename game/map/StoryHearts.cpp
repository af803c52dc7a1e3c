/*
 * Looks up the hearts panel under a page's root on each call and keeps no state, so one set of
 * functions serves several pages; a missing node is skipped.
 */
#include "game/map/StoryHearts.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/resources/TextMgr.h"
#include "game/ui/TableFormat.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* PANEL_FILE = "story_hp.csb";

} // namespace

engine::ActionTimeline* StoryHearts::attach(engine::Node* root)
{
    engine::Node* node = root ? UIHelper::getChild(root, NODE) : nullptr;
    if (!node)
        return nullptr;
    if (engine::LoadingBar* bar = getBar(root))
        bar->setPercent(0);
    // The timeline is made from the panel's own file and run on the panel's node, apart from any
    // timeline of the page.
    engine::ActionTimeline* timeline = UIHelper::createActionTimeline(PANEL_FILE, "Run", true);
    if (timeline)
        node->runAction(timeline);
    return timeline;
}

void StoryHearts::showCount(engine::Node* root)
{
    DataMgr* inventory = DataMgr::getInstance();
    // Comes before the count is read, or hearts regenerated since the last call would be missing
    // from the text. It runs even when the panel isn't there.
    inventory->restoreHeart();
    engine::Node* node = root ? UIHelper::getChild(root, NODE) : nullptr;
    if (auto* text = dynamic_cast<engine::Text*>(node ? UIHelper::getChild(node, "HPText") : nullptr))
        text->setString(
            formatTableText(TextMgr::VALUE("STORY_HP_TEXT"), inventory->getHeart(), inventory->getMaxHeart()));
}

engine::LoadingBar* StoryHearts::getBar(engine::Node* root)
{
    engine::Node* node = root ? UIHelper::getChild(root, NODE) : nullptr;
    return dynamic_cast<engine::LoadingBar*>(node ? UIHelper::getChild(node, "HPBar") : nullptr);
}
