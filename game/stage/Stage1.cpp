/*
 * Loads a stage's blocks from its table and turns taps on them into moves. A tap goes from
 * onTouchBegan through doDyeTouch, which in hint mode lets through just the hinted region, to
 * doTouchBlock, which lifts a region or drops its colour on another. A drop becomes a plain dye,
 * an exchange of two colours or a dye by prop. These paths share m_selectedObj, the lifted block,
 * which must stay set until the drop has been carried out. While a jigsaw is unfinished, touches
 * go to it instead.
 */
#include "game/stage/Stage1.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/TableReader.h"
#include "game/guide/StageGuides.h"
#include "game/resources/GameSound.h"
#include "game/stage/GameUI.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/ChildIndex.h"
#include "game/ui/Initialised.h"

#include <cstdio>

namespace {

std::string objTableName(const StageCfg& cfg)
{
    char name[64];
    std::snprintf(name, sizeof name, "StageObj_%02d_%02d_%02d.csv", cfg.Collection, cfg.Chapter, cfg.Stage);
    return name;
}

} // namespace

Stage1* Stage1::create(StageCfg cfg)
{
    return initialised(new Stage1(), std::move(cfg));
}

bool Stage1::init(StageCfg cfg)
{
    // The base comes first: it stores the row in m_cfg and loads the blocks. cfg has been moved
    // from afterwards, so the code below reads m_cfg.
    if (!Stage::init(std::move(cfg)))
        return false;
    m_isPuzzleComplete = true;
    if (m_cfg.HavePuzzle) {
        m_isPuzzleComplete = false;
        initPuzzle();
    }
    return true;
}

void Stage::initObj(const TableReader& table, int row, const ChildIndex& layout, BlockObj::Obj& obj)
{
    const auto index = static_cast<unsigned>(row);
    obj.ID = table.cell(index, "ID");
    obj.NameInCsb = table.cell(index, "NameInCsb");
    obj.ColorID = table.cell(index, "ColorID");
    obj.adjacents = table.numberedRun(index, "Adjacent%d");
    // Null when the layout has no sprite of that name; the caller has to check before using the
    // node.
    obj.node = dynamic_cast<engine::Sprite*>(layout.find(obj.NameInCsb));
}

std::vector<BlockObj::Obj> Stage1::readObjs(const StageCfg& cfg, const ChildIndex& layout)
{
    std::vector<BlockObj::Obj> objs;
    const TableReader table = TableReader::load(objTableName(cfg), true, TableReader::REQUIRED);
    // Row 0 is not read as a block.
    for (unsigned row = 1; row < table.size(); ++row) {
        BlockObj::Obj obj;
        initObj(table, static_cast<int>(row), layout, obj);
        // A row whose sprite the layout lacks has nothing to show or touch.
        if (!obj.node)
            continue;
        obj.IsExchg = table.flagCell(row, "IsExchg");
        obj.InPart = table.intCell(row, "InPart");
        obj.PuzzleName = table.cell(row, "PuzzleName");
        // The resting place, to which doDyeTouch returns blocks whose hint animation it stops.
        obj.pos = obj.node->getPosition();
        objs.push_back(std::move(obj));
    }
    return objs;
}

void Stage1::loadObjs()
{
    // The list and the ID map point at the same blocks, so both are emptied once these are
    // released; otherwise a lookup could return a freed block.
    for (BlockObj* block : m_objs)
        block->release();
    m_objs.clear();
    m_objsByID.clear();
    // The rows add only unnamed shadows to the layout, so one index serves them all.
    const ChildIndex layout(m_csbNode);
    for (const BlockObj::Obj& obj : readObjs(m_cfg, layout)) {
        auto* block = new BlockObj(); // held by m_objs until the next load or the destructor
        if (!block->init()) {
            block->release();
            continue;
        }
        block->getObj() = obj;
        if (!m_isAlgorithm)
            block->initObj(m_cfg.HavePuzzle);
        if (!obj.PuzzleName.empty())
            block->setIsPuzzle(true);
        m_objs.push_back(block);
        // emplace keeps the first block when an ID occurs twice; the second is still in m_objs but
        // cannot be found by ID.
        m_objsByID.emplace(block->getObj().ID, block);
    }
}

void Stage1::onEnter()
{
    Stage::onEnter();
    // A stage being solved takes no touches and shows no guide, so it leaves before both are set
    // up.
    if (m_isAlgorithm) {
        initStepAlgorithm();
        return;
    }
    if (TipsMgr::getInstance()->isTiping()) {
        // In hint mode an unfinished jigsaw is completed for the player after 0.75 s, and only
        // then do the hints start. Without one there is no wait.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(m_isPuzzleComplete ? 0.0f : 0.75f), engine::CallFunc::create([this] {
                if (!m_isPuzzleComplete)
                    doPuzzleComplete();
            }),
            engine::DelayTime::create(0), engine::CallFunc::create([this] { refreshTips(); })));
    }
    addTouchListener(this,
                     {.began = &Stage1::onTouchBegan,
                      .moved = &Stage1::onTouchMoved,
                      .ended = &Stage1::onTouchEnded,
                      .cancelled = &Stage1::onTouchCancelled},
                     true);
    addGuide();
}

template <class Guide>
void Stage1::addStageGuide()
{
    // Set before the guide is made, so addGuide does not try again even if the guide fails to
    // initialise.
    m_isAddGuide = true;
    if (auto* guide = initialised(new Guide(), this))
        addChild(guide, GUIDE_Z);
}

// Called on entering the stage and again after each step spent, so a guide may still appear in
// mid-play. The permission is read once and cleared at once, even in hint mode, so stages 1 and 2
// can show their guide only on the first call after it was granted.
void Stage1::addGuide()
{
    const bool canShow = StageGuide::isCanShowGuide();
    StageGuide::setIsCanShowGuide(false);
    if (TipsMgr::getInstance()->isTiping())
        return;
    const int sid = m_cfg.Sid;
    if (sid == 2) {
        if (!m_isAddGuide && canShow)
            addStageGuide<S2GuideUI>();
        return;
    }
    if (sid == 1) {
        if (!m_isAddGuide && canShow) {
            m_isAutoSuccess = false;
            addStageGuide<S1GuideUI>();
        }
        return;
    }
    DynamicData* progress = DynamicData::getInstance();
    if (m_isAddGuide || progress->isStageComplete(sid))
        return;
    switch (sid) {
    case 3:
        addStageGuide<S3GuideUI>();
        break;
    // Stages 4 and 7 each ask about the other's guide and leave out their own if the answer is
    // yes.
    case 4:
        if (!progress->isShowStageGuide(7))
            addStageGuide<S4GuideUI>();
        break;
    case 7:
        if (!progress->isShowStageGuide(4))
            addStageGuide<S7GuideUI>();
        break;
    case 13:
        addStageGuide<S13GuideUI>();
        break;
    case 17:
        addStageGuide<S17GuideUI>();
        break;
    case 18:
        addStageGuide<S18GuideUI>();
        break;
    case 22:
        addStageGuide<S22GuideUI>();
        break;
    case 23:
        addStageGuide<S23GuideUI>();
        break;
    default:
        break;
    }
}

bool Stage1::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!m_isCanTouch || m_isOver || m_isGuiding)
        return false;
    if (!m_isPuzzleComplete)
        return doPuzzleTouch(touch);
    // A dye tap is finished here, so returning false declines the rest of the touch. A jigsaw
    // touch is claimed or declined by doPuzzleTouch.
    doDyeTouch(touch);
    return false;
}

void Stage1::doDyeTouch(engine::Touch* touch)
{
    TipsMgr* tips = TipsMgr::getInstance();
    for (BlockObj* block : getObjs()) {
        if (!block->containsTouch(touch))
            continue;
        if (!tips->isTiping()) {
            doTouchBlock(block);
            return;
        }
        const DyeParts parts = tips->getTipsParts();
        // A hint has two taps: first the block that gives the colour, then, once something is
        // lifted, the block to be dyed.
        BlockObj* target = getBlockObj(m_selectedObj ? parts.dyedID : parts.dyerID);
        // Hint mode without a hint to follow plays as usual, so a spent hints prop never locks
        // the player out.
        if (!target) {
            doTouchBlock(block);
            return;
        }
        if (!isTouchObj(block, target))
            continue;
        setObjZorder(target, 11);
        std::vector<BlockObj*> region;
        setObjSmameAdjasByColor(region, target);
        // The hint animation may be stopped halfway, so each block is also put back at its resting
        // place before the move.
        for (BlockObj* each : region) {
            each->getObj().node->stopActionByTag(BlockObj::TIPS_ACTION_TAG);
            each->getObj().node->setPosition(each->getObj().pos);
        }
        if (!m_selectedObj) {
            // The ID is copied into the callback because parts is gone when it runs, 0.35 s later.
            const std::string dyedID = parts.dyedID;
            runAction(engine::Sequence::create(
                engine::DelayTime::create(0.35f),
                engine::CallFunc::create([this, dyedID] { tipsObjDoMove(getBlockObj(dyedID)); })));
        }
        doTouchBlock(block);
        return;
    }
}

// The base handles lifting and putting down, and its true becomes false here because no move was
// made. The step is spent before the dye, while a dye prop is still armed: doPropDye disarms it,
// and after that subStep would charge for the move.
bool Stage1::doTouchBlock(BlockObj* block)
{
    if (Stage::doTouchBlock(block))
        return false;
    if (!isTouchValid(block))
        return false;
    if (!m_isAlgorithm) {
        doObjMove(m_selectedObj, false);
        subStep();
    }
    if (m_gameUI->getArmedProp() != 0)
        doPropDye(block);
    else if (isExchgDye(block))
        exchgObj(block);
    else
        dyeObj(block, m_selectedObj);
    m_selectedObj = nullptr;
    return true;
}

bool Stage1::isTouchValid(BlockObj* block)
{
    if (!Stage::isTouchValid(block))
        return false;
    // A drop normally has to stay within one part: a block lifted in part 1 and dropped on part 2
    // is put down again with no step spent. An armed dye prop or solver mode lifts this limit.
    if (block->getObj().InPart == m_selectedObj->getObj().InPart || isPropDyeArmed() || m_isAlgorithm)
        return true;
    GameSound::getInstance()->playEffect("TID_SOUND_BLOCK_INVALID");
    doObjMove(m_selectedObj, false);
    m_selectedObj = nullptr;
    return false;
}

bool Stage1::subStep()
{
    const bool spent = Stage::subStep();
    if (spent)
        addGuide();
    return spent;
}

// An exchange mark spreads over the region a dye creates: if two marked blocks join three unmarked
// ones of the same colour, all five end up marked.
void Stage1::dyeAfter(BlockObj* block)
{
    std::vector<BlockObj*> region;
    setObjSmameAdjasByColor(region, block);
    bool marked = false;
    for (BlockObj* each : region)
        marked = marked || each->getObj().IsExchg;
    if (marked)
        setObjsExchg(region, true);
    Stage::dyeAfter(block);
}

// Also detects a lost stage. When every part is one colour but the picture is not, say part 1 red
// and part 2 blue, an ordinary drop can no longer help, as it cannot cross parts. The stage then
// fails, and the result is still false.
bool Stage1::isSuccess()
{
    if (Stage::isSuccess())
        return true;
    const int parts = m_cfg.Parts;
    // Indexed by part number from 1, with entry 0 unused. An empty string means no block of that
    // part has been seen yet.
    std::vector<std::string> colour(static_cast<std::size_t>(std::max(parts, 0)) + 1);
    std::vector<bool> oneColour(colour.size(), true);
    for (BlockObj* block : m_objs) {
        const int part = block->getObj().InPart;
        // A block outside the stage's parts belongs to no part's check.
        if (part < 1 || part > parts)
            continue;
        const std::string& id = block->getObj().ColorID;
        if (colour[part].empty())
            colour[part] = id;
        else if (id != colour[part])
            oneColour[part] = false;
    }
    bool allOneColour = true;
    for (int p = 1; p <= parts; ++p)
        allOneColour = allOneColour && oneColour[p];
    if (parts >= 1 && allOneColour) {
        m_isOver = true;
        doFail();
    }
    return false;
}

void Stage1::restart()
{
    Stage::restart();
}

bool Stage1::isExchgDye(BlockObj* block)
{
    return m_selectedObj->getObj().IsExchg || block->getObj().IsExchg;
}

// Both colours and both regions are collected before anything is recoloured, because the walk goes
// by colour and would otherwise mix them up. With red lifted and blue tapped, the tapped region
// turns red and the lifted one blue. If both blocks were marked, the tapped region keeps its
// marks; in every other case both regions lose them.
void Stage1::exchgObj(BlockObj* block)
{
    const std::string lifted = m_selectedObj->getObj().ColorID;
    const std::string tapped = block->getObj().ColorID;
    std::vector<BlockObj*> liftedRegion;
    setObjSmameAdjasByColor(liftedRegion, m_selectedObj);
    std::vector<BlockObj*> tappedRegion;
    setObjSmameAdjasByColor(tappedRegion, block);
    setObjsColorID(tappedRegion, lifted);
    setObjsColorID(liftedRegion, tapped);
    const bool bothMarked = m_selectedObj->getObj().IsExchg && block->getObj().IsExchg;
    doExchg(tappedRegion, lifted, !bothMarked);
    doExchg(liftedRegion, tapped, true);
}

void Stage1::doExchg(std::vector<BlockObj*>& list, const std::string& colour, bool clearMarks)
{
    m_isRawDye = true;
    // Cleared before the dye, since dyeAfter would spread any mark left in the region.
    if (clearMarks)
        setObjsExchg(list, false);
    dyeObj(list, colour);
}

void Stage1::setObjsExchg(std::vector<BlockObj*>& list, bool exchg)
{
    for (BlockObj* each : list)
        each->getObj().IsExchg = exchg;
}

void Stage1::doPropDye(BlockObj* block)
{
    if (!isPropDyeArmed())
        return;
    block->getObj().IsExchg = false;
    m_selectedObj->getObj().IsExchg = false;
    dyeObj(block, m_selectedObj);
    m_gameUI->doPropBTAction(false, true);
    GameSound::getInstance()->playEffect("TID_SOUND_GAME_PROP");
    // A dye made during a guide does not use up one of the player's props.
    if (!m_isGuiding)
        DataMgr::getInstance()->lostProp(GameUI::getPropKey(2));
}

// The choice between exchange and dye alone, without spending a step or a prop. A block must be
// lifted, as isExchgDye reads m_selectedObj.
void Stage1::doNormalDye(BlockObj* block)
{
    if (isExchgDye(block))
        exchgObj(block);
    else
        dyeObj(block, m_selectedObj);
}
