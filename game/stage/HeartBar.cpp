/*
 * Brings a progress bar in line with the hearts data, jumping up at once but easing down in timed
 * steps while the owner's refresh is paused.
 */
#include "game/stage/HeartBar.h"

#include "engine/action/Actions.h"
#include "engine/ui/LoadingBar.h"
#include "game/data/DataMgr.h"
#include "game/ui/Retained.h"

void HeartBar::follow(engine::Node* owner, engine::LoadingBar* bar, const std::string& refreshKey,
                      const std::function<void()>& resume)
{
    DataMgr* inventory = DataMgr::getInstance();
    const float target = inventory->isFullHeart() ? 100.0f : inventory->heartRestoredPercent();
    const float current = bar->getPercent();
    if (target >= current) {
        bar->setPercent(target);
        return;
    }
    // Left running, the refresh would call follow again mid-drop and queue a second set of steps.
    owner->unschedule(refreshKey);
    auto heldBar = retainShared(bar);
    for (int i = 1; i <= DROP_STEPS; ++i) {
        owner->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * DROP_STEP_SECONDS),
            engine::CallFunc::create([heldBar, i, current, target, resume] {
                if (i == DROP_STEPS) {
                    heldBar->setPercent(target);
                    resume();
                    return;
                }
                // From 80 to 30, step 3 comes at 0.15 s and sets 80 - 3 * 50 / 10 = 65.
                heldBar->setPercent(current - static_cast<float>(i) * (current - target) / DROP_STEPS);
            })));
    }
}
