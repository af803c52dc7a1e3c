#pragma once

#include "engine/ui/ScrollView.h"

#include <functional>
#include <vector>

namespace engine {

// Pages side by side, each the size of the view, turned by a horizontal drag: released more
// than TURN_FRACTION of the width (or flicked) towards a neighbour, the view turns to it;
// otherwise it settles back. No bounce, glide or scroll bar. The current page index changes
// when a turn is decided; TURNING comes when the turn arrives at the new page.
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float TURN_FRACTION = 0.25f;
    // Points per second of a flick that turns a page whatever the distance.
    static constexpr float FLICK_SPEED = 600;
    static constexpr float TURN_SECONDS = 0.3f;

    static PageView* create();
    bool init() override;

    // Pages are retained by the view (as children of its inner container) and sized to it.
    void addPage(Layout* page);
    void insertPage(Layout* page, int index);
    void removePage(Layout* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const std::vector<Layout*>& getPages() const { return m_pages; }
    std::size_t getPageCount() const { return m_pages.size(); }
    // Null outside the pages.
    Layout* getPage(int index) const;

    // -1 without pages.
    int getCurrentPageIndex() const { return m_currentIndex; }
    // Shows the page at once (the index clamped to the pages).
    void setCurrentPageIndex(int index);
    // Turns to the page in TURN_SECONDS (the index clamped to the pages).
    void scrollToPage(int index);

    using ScrollView::addEventListener;
    void addEventListener(PageCallback callback) { m_pageCallback = std::move(callback); }

    void setContentSize(const Size& size) override;

protected:
    PageView() = default;
    void onDragReleased(const Vec2& velocity) override;
    void onAutoScrollEnded() override;

private:
    void layoutPages();
    Vec2 positionOfPage(int index) const;
    int clampIndex(int index) const;

    std::vector<Layout*> m_pages;
    int m_currentIndex = -1;
    bool m_turning = false;
    PageCallback m_pageCallback;
};

} // namespace engine
