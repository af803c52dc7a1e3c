#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {

// A scroll view that lines its items up: vertical lists from the top down, horizontal ones
// from the left, with the items margin between neighbours, and each item placed across the
// list by the gravity. The inner container grows to hold them all. Items are arranged again
// whenever the list changes; call doLayout after resizing an item.
class ListView : public ScrollView {
public:
    // LEFT, RIGHT and CENTER_HORIZONTAL place items of a vertical list; TOP, BOTTOM and
    // CENTER_VERTICAL those of a horizontal one.
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return m_items; }
    // Null outside the items.
    Widget* getItem(int index) const;
    // -1 for a widget that is not an item.
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return m_gravity; }

    void setDirection(Direction direction) override;
    void doLayout();
    void setContentSize(const Size& size) override;

protected:
    ListView() = default;

private:
    std::vector<Widget*> m_items;
    float m_margin = 0;
    Gravity m_gravity = Gravity::CENTER_HORIZONTAL;
};

} // namespace engine
