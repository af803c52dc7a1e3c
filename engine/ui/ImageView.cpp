/*
 * Holds a counted reference to one picture frame and passes it to drawPicture with the widget's
 * size, colour and slice settings whenever it draws.
 */
#include "engine/ui/ImageView.h"

#include "engine/texture/SpriteFrame.h"
#include "engine/ui/Picture.h"

namespace engine {

ImageView* ImageView::create()
{
    auto* view = new ImageView();
    view->init();
    view->autorelease();
    return view;
}

ImageView* ImageView::create(const std::string& name, TextureResType type)
{
    ImageView* view = create();
    view->loadTexture(name, type);
    return view;
}

ImageView::~ImageView()
{
    if (m_frame) {
        m_frame->release();
    }
}

void ImageView::loadTexture(const std::string& name, TextureResType type)
{
    SpriteFrame* frame = loadPictureFrame(name, type);
    if (frame) {
        // Retained before the old frame is released, so loading the frame already shown cannot
        // destroy it in between.
        frame->retain();
    }
    if (m_frame) {
        m_frame->release();
    }
    // A failed load also lands here: the old picture goes, the size stays.
    m_frame = frame;
    m_textureName = name;
    markDrawChanged();
    if (m_frame && (!m_scale9 || getContentSize() == Size::ZERO)) {
        setContentSize(m_frame->getOriginalSize());
    }
}

void ImageView::draw(Renderer& renderer, const AffineTransform& world)
{
    drawPicture(renderer, world, m_frame, Rect(Vec2::ZERO, getContentSize()), m_scale9, m_capInsets,
                getDisplayedColor(), getDisplayedOpacity(), &m_pictureCache);
}

} // namespace engine
