#pragma once

#include "game/data/StageCfg.h"
#include "game/stage/BlockObj.h"
#include "game/ui/BaseLayer.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class LayerColor;
class Node;
class Ref;
class Widget;
} // namespace engine
class ChildIndex;
class GameUI;
class TableReader;

// One playable picture: background, stage layout with its blocks, heads-up display, steps
// left, the lifted region, and the flags that moves, the end of the stage, the jigsaw and hint
// mode share. Abstract: Stage1 is the stage that is built.
class Stage : public BaseLayer {
public:
    static constexpr int BG_Z = -2;
    static constexpr int BG_EFFECT_Z = -1;
    static constexpr int GUIDE_Z = 0;
    static constexpr int CSB_Z = 1;
    static constexpr int SUCCESS_LAYER_Z = 2;
    static constexpr int OVERLAY_Z = 10000;

    ~Stage() override;

    // --- building (virtual slots in this order) ------------------------------------------
    virtual bool init(StageCfg cfg);
    virtual void loadObjs() = 0;
    // The taps that make no move: a lift, or a put-down of the lifted region. True when it
    // was one of them (Stage1 returns true for a move made).
    virtual bool doTouchBlock(BlockObj* block);
    // Refuses (and puts the lifted region down) a drop on the lifted colour.
    virtual bool isTouchValid(BlockObj* block);
    virtual void dyeAfter(BlockObj* block);
    // Spends a step unless the dye prop is armed; true when one was spent.
    virtual bool subStep();
    virtual void doPuzzleComplete() = 0;
    // Whether the whole picture is one colour.
    virtual bool isSuccess();
    // A new stage from the same row, in a 1 s white fade.
    virtual void restart();

    void createBG();
    void refreshBlocks();
    void resetObjsSize();
    // One row of the object table, its sprite looked up in the layout's index.
    static void initObj(const TableReader& table, int row, const ChildIndex& layout, BlockObj::Obj& obj);

    // --- observers ---------------------------------------------------------------------
    void timelineCallBack(engine::Ref* obj);
    void applicationWillEnterForeground(engine::Ref* object);

    // --- overlay contract --------------------------------------------------------------
    void gamesFadeAction(float seconds, bool out);
    void chgToSelect();
    void addColorUI();
    bool isCanTouch() const { return m_isCanTouch; }
    void setIsCanTouch(bool canTouch) { m_isCanTouch = canTouch; }

    // --- queries -----------------------------------------------------------------------
    std::vector<BlockObj*> getObjs() const { return m_objs; }
    BlockObj* getBlockObj(const std::string& id) const;
    void setObjsZorder(int z);
    void fillSteps();
    bool isFillSteps() const;

    // --- regions and moves ------------------------------------------------------------
    // Grows region by the blocks of block's colour reached through the listed adjacency.
    void setObjSmameAdjasByColor(std::vector<BlockObj*>& region, BlockObj* block);
    bool isTouchSelectObj(BlockObj* block);
    bool isTouchObj(BlockObj* block, BlockObj* other);
    void setObjZorder(BlockObj* block, int z);
    void refreshObjAction(BlockObj* block);
    void refreshObjsAction(std::vector<BlockObj*>& list);
    void setObjsColorID(std::vector<BlockObj*>& list, const std::string& colour);
    void doObjMove(BlockObj* block, bool up);
    void dyeObj(std::vector<BlockObj*>& region, const std::string& colour);
    void dyeObj(BlockObj* block, const std::string& colour);
    void dyeObj(BlockObj* block, BlockObj* dyer);
    engine::Node* createDyeClipPanel(std::vector<BlockObj*> region);
    void doAddStepPorp();

    // --- end of the stage ----------------------------------------------------------------
    void checkGameOver();
    void doSuccess();
    void refreshStageUnlock();
    void doFail();

    // --- hint mode -----------------------------------------------------------------------
    engine::LayerColor* getTipsLayer();
    void refreshTips();
    void tipsObjDoMove(BlockObj* block);
    void setTipsObjZOrder(int z);

    // --- solver mode ---------------------------------------------------------------------
    // Solves the stage, writes its step count and hint file, then moves on to stage 51.
    void initStepAlgorithm();

    // --- state ---------------------------------------------------------------------------
    int getSteps() const { return m_steps; }
    bool isOver() const { return m_isOver; }
    bool isWin() const { return m_isWin; }
    bool isPuzzleComplete() const { return m_isPuzzleComplete; }
    const StageCfg& getCfg() const { return m_cfg; }
    GameUI* getGameUI() const { return m_gameUI; }
    engine::Node* getCsbNode() const { return m_csbNode; }
    BlockObj* getSelectedObj() const { return m_selectedObj; }
    bool isAutoSuccess() const { return m_isAutoSuccess; }
    void setIsAutoSuccess(bool autoSuccess) { m_isAutoSuccess = autoSuccess; }
    bool isAddGuide() const { return m_isAddGuide; }
    bool isGuiding() const { return m_isGuiding; }
    void setIsGuiding(bool guiding) { m_isGuiding = guiding; }
    bool isAlgorithm() const { return m_isAlgorithm; }

protected:
    Stage() = default;

    // The dye prop is armed on the display.
    bool isPropDyeArmed() const;
    // A shown dye's recolouring, 0.28 s after it began: every block of the region dyed, its
    // dyeAfter, and the idle animations of the regions the blocks now belong to restarted.
    void dyeBlocks(const std::vector<std::shared_ptr<BlockObj>>& blocks, const std::string& colour, bool raw);
    // setObjSmameAdjasByColor's walk, with the region's members as a set.
    void growRegion(std::vector<BlockObj*>& region, std::unordered_set<const BlockObj*>& members, BlockObj* block);
    void onColorBTTouch(engine::Ref* sender, engine::Widget::TouchEventType type);

    bool m_isCanTouch = false;
    int m_steps = 0;
    bool m_isOver = false;
    bool m_isPuzzleComplete = false;
    StageCfg m_cfg;
    GameUI* m_gameUI = nullptr;
    engine::Node* m_csbNode = nullptr;
    std::vector<BlockObj*> m_objs;
    // The first block of m_objs with each ID, filled with the list.
    std::unordered_map<std::string, BlockObj*> m_objsByID;
    BlockObj* m_selectedObj = nullptr;
    int m_soundID = -1;
    bool m_isAutoSuccess = true;
    bool m_isAddGuide = false;
    bool m_isGuiding = false;
    bool m_isRawDye = false;
    // Solver mode is never on in a played stage.
    bool m_isAlgorithm = false;
    bool m_isWin = false;
};
