/*
 * Lays pages in a row inside the scroll view's container and keeps m_currentIndex as the page that
 * belongs in view. Adding, removing and resizing go through layoutPages, which snaps to that page.
 * A drag release or scrollToPage instead starts a timed scroll, and its end comes back through
 * onAutoScrollEnded, where m_turning tells a real turn from a settle back.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

namespace engine {

PageView* PageView::create()
{
    auto* view = new PageView();
    view->init();
    view->autorelease();
    return view;
}

bool PageView::init()
{
    if (!ScrollView::init()) {
        return false;
    }
    // Limits drags to x; without bounce they are clamped, so the first and last pages cannot be
    // pulled away from the edge.
    setDirection(Direction::HORIZONTAL);
    setBounceEnabled(false);
    setInertiaScrollEnabled(false);
    setScrollBarEnabled(false);
    return true;
}

int PageView::clampIndex(int index) const
{
    if (m_pages.empty()) {
        return -1;
    }
    return std::clamp(index, 0, static_cast<int>(m_pages.size()) - 1);
}

Layout* PageView::getPage(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_pages.size())) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(index)];
}

Vec2 PageView::positionOfPage(int index) const
{
    // The container moves left to show later pages: page 2 of a view 300 wide is at -600. Index -1
    // counts as page 0.
    return Vec2(-getContentSize().width * static_cast<float>(std::max(index, 0)), 0);
}

void PageView::layoutPages()
{
    const Size& size = getContentSize();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setContentSize(size);
        m_pages[i]->setPosition(size.width * static_cast<float>(i), 0);
    }
    setInnerContainerSize(Size(size.width * static_cast<float>(std::max<std::size_t>(m_pages.size(), 1)), size.height));
    // The first page added turns -1 into 0. Otherwise the number is kept, or lowered to the last
    // page when pages were removed.
    m_currentIndex = clampIndex(m_currentIndex < 0 ? 0 : m_currentIndex);
    stopAutoScroll();
    setInnerContainerPosition(positionOfPage(m_currentIndex));
}

void PageView::setContentSize(const Size& size)
{
    ScrollView::setContentSize(size);
    if (getInnerContainer()) {
        layoutPages();
    }
}

void PageView::addPage(Layout* page)
{
    insertPage(page, static_cast<int>(m_pages.size()));
}

void PageView::insertPage(Layout* page, int index)
{
    if (!page || std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end()) {
        return;
    }
    const int at = std::clamp(index, 0, static_cast<int>(m_pages.size()));
    m_pages.insert(m_pages.begin() + at, page);
    // layoutPages gives each page the position of its bottom-left corner.
    page->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    getInnerContainer()->addChild(page);
    layoutPages();
}

void PageView::removePage(Layout* page)
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it == m_pages.end()) {
        return;
    }
    m_pages.erase(it);
    getInnerContainer()->removeChild(page, true);
    layoutPages();
}

void PageView::removePageAtIndex(int index)
{
    // An index outside the pages gives null, which is never in the list, so nothing is removed.
    removePage(getPage(index));
}

void PageView::removeAllPages()
{
    for (Layout* page : std::vector<Layout*>(m_pages)) {
        getInnerContainer()->removeChild(page, true);
    }
    m_pages.clear();
    m_currentIndex = -1;
    layoutPages();
}

void PageView::setCurrentPageIndex(int index)
{
    // A direct jump reports no TURNING.
    m_turning = false;
    m_currentIndex = clampIndex(index);
    stopAutoScroll();
    setInnerContainerPosition(positionOfPage(m_currentIndex));
}

void PageView::scrollToPage(int index)
{
    const int target = clampIndex(index);
    // Settling back on the current page is no turn, so its end reports only the scroll.
    m_turning = target != m_currentIndex;
    m_currentIndex = target;
    startAutoScroll(positionOfPage(target), TURN_SECONDS, true);
}

void PageView::onDragReleased(const Vec2& velocity)
{
    if (m_pages.empty()) {
        return;
    }
    const float width = getContentSize().width;
    // How far the drag took the current page from its place: negative towards the next.
    const float offset = getInnerContainerPosition().x - positionOfPage(m_currentIndex).x;
    int target = m_currentIndex;
    // In a view 400 wide, a drag of more than 100 points or a flick of 600 points per second turns
    // the page. Past either end, scrollToPage clamps the target back.
    if (offset < -width * TURN_FRACTION || velocity.x <= -FLICK_SPEED) {
        ++target;
    } else if (offset > width * TURN_FRACTION || velocity.x >= FLICK_SPEED) {
        --target;
    }
    scrollToPage(target);
}

void PageView::onAutoScrollEnded()
{
    ScrollView::onAutoScrollEnded();
    if (m_turning) {
        // Cleared before the callback, which may itself start another turn.
        m_turning = false;
        if (m_pageCallback) {
            RefGuard<PageView> guard(this);
            // The copy stays valid if the callback sets a new listener.
            PageCallback callback = m_pageCallback;
            callback(this, EventType::TURNING);
        }
    }
}

} // namespace engine
