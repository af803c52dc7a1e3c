/*
 * Remembers which screen lies under an overlay and gives it back its brightness and touches on
 * closing.
 */
#include "game/screens/OverlayOpener.h"

#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/stage/Stage.h"
#include "game/ui/SceneKind.h"

OverlayOpener OverlayOpener::of(engine::Node* opener, int kind)
{
    OverlayOpener result;
    result.kind = kind;
    // A failed cast leaves null, which giveBack checks along with the kind before it touches the
    // screen.
    if (kind == SCENE_KIND_STAGE)
        result.stage = dynamic_cast<Stage*>(opener);
    else if (kind == SCENE_KIND_MAP)
        result.map = dynamic_cast<SelectLayer*>(opener);
    return result;
}

void OverlayOpener::giveBack() const
{
    if (kind == SCENE_KIND_STAGE && stage) {
        stage->gamesFadeAction(FADE_IN_SECONDS, false);
        stage->setIsCanTouch(true);
    } else if (kind == SCENE_KIND_MAP && map) {
        map->fadeAction(FADE_IN_SECONDS, false);
        // The bar may be absent; the map is unlocked either way.
        if (map->m_selectBTsUI)
            map->m_selectBTsUI->doAction("In", false);
        map->setIsCanTouch(true);
    }
}
