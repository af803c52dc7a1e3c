#pragma once

#include "game/guide/StageGuide.h"

// Stage 2: the rule texts, then two guided moves with no texts of their own.
class S2GuideUI : public StageGuide {
public:
    S2GuideUI() : StageGuide("S2GuideUI") {}

    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;

private:
    void enterStep();
};
