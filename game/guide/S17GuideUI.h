#pragma once

#include "game/guide/StageGuide.h"

// Stage 17: the dye prop. An overlay over the dye button arms the prop as the player's press
// would, then a guided dye move that spends neither a step nor a prop.
class S17GuideUI : public StageGuide {
public:
    S17GuideUI() : StageGuide("S17GuideUI") {}

    bool init(Stage1* stage);
    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;

private:
    void enterStep();
};
