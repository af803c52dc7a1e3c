#pragma once

#include "game/services/QuelmAdsMgr.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class LayerColor;
}

// A full-screen promotion of one app: its icon and a message on a blue band; a tap on the
// band opens the app's store page and removes the promotion. Every touch is swallowed.
class QuelmAdsUI : public BaseLayer {
public:
    static QuelmAdsUI* create(engine::Node* extra, const QuelmAdsMgr::AppInfo& app);
    bool init(engine::Node* extra, const QuelmAdsMgr::AppInfo& app);

    engine::LayerColor* getBand() const { return m_band; }

private:
    QuelmAdsUI() = default;
    // A tap on the band opens the store page; every touch is claimed.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    QuelmAdsMgr::AppInfo m_app;
    engine::LayerColor* m_band = nullptr;
};
