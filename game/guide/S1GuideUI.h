#pragma once

#include "game/guide/StageGuide.h"

// Stage 1: the rule texts, then one guided move; touching the closing overlay wins the stage,
// whose own end check leaves the win to this tutorial.
class S1GuideUI : public StageGuide {
public:
    S1GuideUI() : StageGuide("S1GuideUI") {}

    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;

private:
    void enterStep();
};
