#pragma once

#include "game/guide/StageGuide.h"

class GuideUI;

// The script that stages 3 and 23 share: one text, then an overlay over the prop's button that
// counts a touch anywhere first and changes its text, then counts only one in its hole, which
// gives the prop without spending one.
class PropGuide : public StageGuide {
public:
    // Text node of the stage layout and its text; the overlay's layout, its first text and the
    // text it changes to after the touch anywhere.
    struct Script {
        const char* textNode;
        const char* text;
        const char* overlayLayout;
        const char* overlayText;
        const char* holeText;
    };

    bool init(Stage1* stage);
    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;

    GuideUI* getOverlay() const { return m_guideUI; }

protected:
    PropGuide(const char* className, const Script& script);

    // The overlay counted a touch from step 2 on: the first is the touch in its hole.
    virtual void noticeFromHole() = 0;

private:
    void enterStep();

    Script m_script;
    // A child of the stage, not owned.
    GuideUI* m_guideUI = nullptr;
};

// Stage 3: the hole's touch starts hint mode.
class S3GuideUI : public PropGuide {
public:
    S3GuideUI();

private:
    void noticeFromHole() override;
};

// Stage 23: the hole's touch gives three steps; a last overlay closes the script.
class S23GuideUI : public PropGuide {
public:
    S23GuideUI();

private:
    void noticeFromHole() override;
};
