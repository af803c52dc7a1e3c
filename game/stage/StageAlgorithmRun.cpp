/*
 * Solves the stage from copies of its block records, has the solver write its solution out, then
 * schedules another stage's scene two seconds later, unless the row after the current one has
 * neither a next stage nor the story-end mark. The solver lives only during this call.
 */
#include "game/stage/Stage.h"

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "game/data/StageMgr.h"
#include "game/stage/StageAlgorithm.h"

void Stage::initStepAlgorithm()
{
    std::vector<BlockObj::Obj> objs;
    for (BlockObj* block : m_objs)
        objs.push_back(block->getObj());
    StageAlgorithm solver(objs, m_cfg);
    solver.doStepAlgorithm();
    solver.writeAlgorithmFile();

    if (m_cfg.Sid == 26)
        m_cfg.Sid = 27;
    const StageCfg next = StageMgr::getInstance()->getCFG(m_cfg.Sid + 1);
    if (next.Next.empty() && !next.IsStoryEnd)
        return;
    runAction(engine::Sequence::create(engine::DelayTime::create(2), engine::CallFunc::create([] {
                                           engine::Director::getInstance().replaceScene(
                                               StageMgr::createScene(StageMgr::getInstance()->getCFG(51)));
                                       })));
}
