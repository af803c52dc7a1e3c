#pragma once

#include "game/guide/StageGuide.h"

class GuideUI;

// Stage 23: the fill prop. Its overlay counts a touch anywhere first, then only one in its
// hole, which gives three steps without spending a fill prop; a last overlay closes the script.
class S23GuideUI : public StageGuide {
public:
    S23GuideUI() : StageGuide("S23GuideUI") {}

    bool init(Stage1* stage);
    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;

    GuideUI* getOverlay() const { return m_guideUI; }

private:
    void enterStep();

    // A child of the stage, not owned.
    GuideUI* m_guideUI = nullptr;
};
