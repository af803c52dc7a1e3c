/*
 * Sets up layers from a size and a Color4B. Each create overload ends in initWithColor, and
 * autoreleased then hands the layer out or, on failure, deletes it and returns null.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {

LayerColor* autoreleased(LayerColor* layer, bool ok)
{
    if (!ok) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

} // namespace

LayerColor* LayerColor::create()
{
    LayerColor* layer = new LayerColor();
    return autoreleased(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    const Size size = Director::getInstance().getVisibleSize();
    LayerColor* layer = new LayerColor();
    return autoreleased(layer, layer->initWithColor(color, size.width, size.height));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new LayerColor();
    return autoreleased(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init()
{
    const Size size = Director::getInstance().getVisibleSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Named with Layer:: because a plain init() would reach the override above, which calls back
    // here without end.
    if (!Layer::init()) {
        return false;
    }
    // Replaces the visible size that Layer::init has just set.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha becomes the node's opacity, so {255, 0, 0, 128} is pure red at opacity 128.
    setOpacity(color.a);
    return true;
}

} // namespace engine
