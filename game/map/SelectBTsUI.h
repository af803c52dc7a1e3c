#pragma once

#include "game/ui/BaseLayer.h"

#include <string>
#include <vector>

class SelectLayer;

// Placeholder of the map's bottom bar until it is built: it shows nothing, keeps what the map
// and the screens over it ask of it (whether its timeline was prepared, the animations asked
// for, in order) and answers the collection tutorial by going to the collection book.
class SelectBTsUI : public BaseLayer {
public:
    static SelectBTsUI* create(SelectLayer* map);
    bool init(SelectLayer* map);

    void doTimeLine();
    void doAction(const std::string& name, bool delayed);
    // The collection button's action: 1 s later the collection book through the loading screen.
    void toCollect();

    SelectLayer* getSelectLayer() const { return m_selectLayer; }
    bool isTimeLineReady() const { return m_isTimeLineReady; }
    // Every doAction name, oldest first.
    const std::vector<std::string>& getActions() const { return m_actions; }

protected:
    SelectBTsUI() = default;

private:
    SelectLayer* m_selectLayer = nullptr;
    bool m_isTimeLineReady = false;
    std::vector<std::string> m_actions;
};
