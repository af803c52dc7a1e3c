// A stage's object table "StageObj_%02d_%02d_%02d.csv" (encrypted), read against a layout of a
// few named sprites: any file gives its blocks or a data error, and every block has its sprite.
#include "engine/core/AutoreleasePool.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/stage/Stage1.h"
#include "game/ui/ChildIndex.h"
#include "tests/fuzz/TableFuzz.h"

#include <string>

namespace {

engine::Node* layout()
{
    static engine::Node* root = [] {
        engine::Node* node = engine::Node::create();
        node->retain();
        for (const char* name : {"C_1_1", "C_1_2", "C_1_3", "C_2_1", "Puzzle_1"}) {
            engine::Sprite* sprite = engine::Sprite::create();
            sprite->setName(name);
            node->addChild(sprite);
        }
        return node;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StageCfg cfg;
    cfg.Collection = 1;
    cfg.Chapter = 1;
    cfg.Stage = 1;
    fuzz::readTable("StageObj_01_01_01.csv", true, data, size, [&cfg] {
        const ChildIndex index(layout());
        for (const BlockObj::Obj& obj : Stage1::readObjs(cfg, index))
            fuzz::check(obj.node != nullptr && obj.node->getName() == obj.NameInCsb, "a block has its own sprite");
    });
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
