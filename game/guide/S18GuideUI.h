#pragma once

#include "game/guide/StageGuide.h"

// Stage 18: a series of texts over the stage, ending at the first number without a text.
class S18GuideUI : public StageGuide {
public:
    S18GuideUI() : StageGuide("S18GuideUI") {}

    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;
};
