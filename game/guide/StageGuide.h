#pragma once

#include "game/ui/BaseLayer.h"

class Stage1;

// Base of the in-stage tutorials. Until the tutorials are built it is a placeholder that
// remembers its stage and carries the tutorial's class name as its node name; the switch that
// gates the tutorials of stages 1 and 2 is the real one.
class StageGuide : public BaseLayer {
public:
    static bool m_isCanshowGuide;
    static void setIsCanShowGuide(bool canShow) { m_isCanshowGuide = canShow; }
    static bool isCanShowGuide() { return m_isCanshowGuide; }

    bool init(Stage1* stage);
    Stage1* getStage() const { return m_stage; }

protected:
    explicit StageGuide(const char* className) : m_className(className) {}

private:
    const char* m_className;
    Stage1* m_stage = nullptr;
};
