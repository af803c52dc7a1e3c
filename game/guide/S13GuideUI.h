#pragma once

#include "game/guide/StageGuide.h"

// Stage 13: primary colours. Texts, a guided move between two primaries, then an overlay whose
// hole sits on the colour button and opens the colour panel.
class S13GuideUI : public StageGuide {
public:
    S13GuideUI() : StageGuide("S13GuideUI") {}

    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;

private:
    void enterStep();
};
