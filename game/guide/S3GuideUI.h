#pragma once

#include "game/guide/StageGuide.h"

class GuideUI;

// Stage 3: the hints prop. Its overlay counts a touch anywhere first, then only one in its
// hole, which starts hint mode without spending a hints prop.
class S3GuideUI : public StageGuide {
public:
    S3GuideUI() : StageGuide("S3GuideUI") {}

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
