#pragma once

#include "game/stage/Stage.h"

namespace engine {
class Event;
class Touch;
} // namespace engine

// The stage that is built: loading its blocks, touch handling, the moves' rules, the jigsaw
// and the tutorial choice.
class Stage1 : public Stage {
public:
    static Stage1* create(StageCfg cfg);
    // The rows of cfg's object table whose sprite layout holds, each with that sprite (a data
    // error ends the process before any block is made).
    static std::vector<BlockObj::Obj> readObjs(const StageCfg& cfg, const ChildIndex& layout);

    bool init(StageCfg cfg) override;
    void loadObjs() override;
    bool doTouchBlock(BlockObj* block) override;
    bool isTouchValid(BlockObj* block) override;
    void dyeAfter(BlockObj* block) override;
    bool subStep() override;
    void doPuzzleComplete() override;
    bool isSuccess() override;
    void restart() override;

    void onEnter() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void addGuide();
    void doDyeTouch(engine::Touch* touch);
    void exchgObj(BlockObj* block);
    void doPropDye(BlockObj* block);
    void doNormalDye(BlockObj* block);
    bool isExchgDye(BlockObj* block);
    void doExchg(std::vector<BlockObj*>& list, const std::string& colour, bool clearMarks);
    void setObjsExchg(std::vector<BlockObj*>& list, bool exchg);

    // --- jigsaw ----------------------------------------------------------------------------
    void initPuzzle();
    bool doPuzzleTouch(engine::Touch* touch);
    void checkPuzzleComplete();
    BlockObj* getPuzzleObj() const { return m_puzzleObj; }

protected:
    Stage1() = default;

private:
    // Defined in Stage1.cpp, so only code there can instantiate it.
    template <class Guide>
    void addStageGuide();

    // The piece being dragged, null between drags. It points at an entry of m_objs and holds no
    // reference.
    BlockObj* m_puzzleObj = nullptr;
    // Touch point minus sprite position at pick-up, in the space of the sprite's parent. It has
    // meaning only while m_puzzleObj is set.
    engine::Vec2 m_puzzleOffset;
};
