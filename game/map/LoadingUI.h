#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Scene;
}

// Placeholder of the loading screen until it is built: a scene holding the requested kind
// (1 collection book, 2 map, 3 stage), stage id and title flag; it loads and changes nothing.
class LoadingUI : public BaseLayer {
public:
    static engine::Scene* createScene(int kind, int stageId, bool fromStart);
    static LoadingUI* create(int kind, int stageId, bool fromStart);
    bool init(int kind, int stageId, bool fromStart);

    int getKind() const { return m_kind; }
    int getStageId() const { return m_stageId; }
    bool isFromStart() const { return m_fromStart; }

protected:
    LoadingUI() = default;

private:
    int m_kind = 0;
    int m_stageId = 0;
    bool m_fromStart = false;
};
