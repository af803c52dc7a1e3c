#pragma once

#include "engine/core/Math.h"
#include "game/ui/BaseLayer.h"

#include <string>
#include <vector>

namespace engine {
class RenderTexture;
class Sprite;
class Touch;
} // namespace engine

// One block of a stage picture: one row of the stage's object table, driving one sprite of the
// stage layout (tint, drop shadow, lift and lower, idle animations, dye) with a pixel-exact hit
// test against the sprite's own picture. Never added to the scene graph: the stage's block list
// keeps it alive, and everything visible happens on the sprite and its shadow.
class BlockObj : public BaseLayer {
public:
    // The record of one row of the object table.
    struct Obj {
        std::vector<std::string> adjacents;
        std::string ColorID;
        std::string ID;
        std::string NameInCsb;
        engine::Sprite* node = nullptr; // the layout's sprite, not owned
        bool IsExchg = false;
        int InPart = 0;
        std::string PuzzleName;
        engine::Vec2 pos; // home: the sprite's position when the table was read
    };

    static constexpr int PRIMARY_ACTION_TAG = 100;
    static constexpr int EXCHG_ACTION_TAG = 101;
    static constexpr int TIPS_ACTION_TAG = 201;

    BlockObj() = default;
    ~BlockObj() override;

    bool init() override;
    // The sprite's visibility.
    void setVisible(bool visible) override;

    // Hit texture, shadow, tint and idle animations of a freshly loaded block. The argument is
    // the stage's jigsaw flag, which this does not need.
    void initObj(bool havePuzzle);
    void initRenderTex();
    bool containsTouch(engine::Touch* touch);

    void doObjActions(bool randomStart);
    void doPrimaryAction();
    void stopPrimaryAction(bool restore);
    void doExchgAction();
    void stopActions(bool restore);
    void move(bool up, bool raise);
    void doMoveSound(bool up);
    // Sprite at z, shadow at z - 1.
    void setLocalZ(int z);
    // The sprite alone; the shadow stays.
    void setPosition(const engine::Vec2& p) override;
    void doDye(const std::string& colour, bool raw);
    void initPuzzle();
    bool isObjPrimary() const;
    void doGuideAction();
    void stopGuideAction(bool unused);
    using engine::Node::setColor;
    void setColor(const std::string& colour);
    void initShadow();
    void stopExchg();

    Obj& getObj() { return m_obj; }
    const Obj& getObj() const { return m_obj; }
    engine::Sprite* getShadow() const { return m_shadow; }
    engine::RenderTexture* getRenderTex() const { return m_renderTex; }
    const engine::Vec2& getSlotPos() const { return m_slotPos; }
    void setSlotPos(const engine::Vec2& p) { m_slotPos = p; }
    bool isPuzzle() const { return m_isPuzzle; }
    void setIsPuzzle(bool puzzle) { m_isPuzzle = puzzle; }

private:
    Obj m_obj;
    engine::RenderTexture* m_renderTex = nullptr;
    engine::Sprite* m_shadow = nullptr;
    engine::Vec2 m_slotPos;
    bool m_isPuzzle = false;
};
