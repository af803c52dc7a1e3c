#pragma once

#include "game/guide/StageGuide.h"

#include <string>

// The script that stages 4 and 7 share: one text, a guided move between two blocks, a closing
// text in whichever node is current then. Only one of the two is ever shown.
class BasicRuleGuide : public StageGuide {
public:
    bool init(Stage1* stage);
    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;

protected:
    BasicRuleGuide(const char* className, std::string firstBlock, std::string secondBlock);

private:
    void enterStep();

    std::string m_firstBlock;
    std::string m_secondBlock;
};

class S4GuideUI : public BasicRuleGuide {
public:
    S4GuideUI() : BasicRuleGuide("S4GuideUI", "C_1_1", "C_1_6") {}
};

class S7GuideUI : public BasicRuleGuide {
public:
    S7GuideUI() : BasicRuleGuide("S7GuideUI", "C_1_3", "C_1_5") {}
};
