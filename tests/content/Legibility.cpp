#include "tests/content/Legibility.h"

#include "engine/render/Canvas.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace legibility {

namespace {

constexpr int WIDTH = engine::Canvas::FRAME_WIDTH;
constexpr int HEIGHT = engine::Canvas::FRAME_HEIGHT;
// Below this displayed opacity a node counts as faded out, not shown.
constexpr uint8_t SHOWN_OPACITY = 26;
// The share of a frame's pixels that may differ from their row's colour in a flat frame.
constexpr double FLAT_SHARE = 0.005;
// Colour distance (sum over the channels) that tells two pixels apart.
constexpr int DISTINCT = 24;
// The share of a blank face's middle that is one colour.
constexpr double BLANK_SHARE = 0.97;

struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0; // rows from the top; right and bottom excluded
    bool empty() const { return left >= right || top >= bottom; }
};

// Undoes the sRGB curve, giving 0 to 1. Channels 0 to 10 fall on the straight part (10 / 255 =
// 0.039), the rest on the power curve.
double linear(uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Sum over the three colour channels, 0 to 765; alpha is left out.
int distance(const engine::Color4B& a, const engine::Color4B& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The largest single channel difference, 0 to 255, so a change in one channel alone counts in
// full.
int channelDifference(const engine::Color4B& a, const engine::Color4B& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

bool shownUpTo(const engine::Node* node, const engine::Node* top)
{
    // Ancestors above top are not looked at. The opacity test comes after the loop because it
    // needs only the node's own displayed value.
    for (const engine::Node* at = node; at; at = at->getParent()) {
        if (!at->isVisible())
            return false;
        if (at == top)
            break;
    }
    return node->getDisplayedOpacity() >= SHOWN_OPACITY;
}

std::string pathOf(const engine::Node* node, const engine::Node* top)
{
    std::string path;
    for (const engine::Node* at = node; at; at = at->getParent()) {
        const std::string name = at->getName().empty() ? "?" : at->getName();
        // Built from the node upwards, so each name goes in front. The path includes top, and an
        // unnamed node appears as "?".
        path = path.empty() ? name : name + "/" + path;
        if (at == top)
            break;
    }
    return path;
}

// The node's content box on the frame, clipped to it.
PixelBox boxOf(const engine::Node* node)
{
    // All four corners are converted because a rotated or flipped node may have its extremes at
    // any of them.
    const engine::Size size = node->getContentSize();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const engine::Vec2& corner : {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
                                       engine::Vec2(size.width, size.height)}) {
        const engine::Vec2 world = node->convertToWorldSpace(corner);
        minX = std::min(minX, world.x);
        maxX = std::max(maxX, world.x);
        minY = std::min(minY, world.y);
        maxY = std::max(maxY, world.y);
    }
    PixelBox box;
    box.left = std::max(0, static_cast<int>(std::floor(minX)));
    box.right = std::min(WIDTH, static_cast<int>(std::ceil(maxX)));
    // World y grows upwards but rows count from the top, so the highest point gives the top row. A
    // node reaching from y 100.5 to 200.2 covers rows HEIGHT - 201 up to, but not including,
    // HEIGHT - 100.
    box.top = std::max(0, HEIGHT - static_cast<int>(std::ceil(maxY)));
    box.bottom = std::min(HEIGHT, HEIGHT - static_cast<int>(std::floor(minY)));
    return box;
}

bool hasCharacters(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

template <class Visit>
void walk(engine::Node* node, const Visit& visit)
{
    // A hidden node hides its whole subtree, so its children are not visited either.
    if (!node->isVisible())
        return;
    visit(node);
    for (engine::Node* child : node->getChildren())
        walk(child, visit);
}

std::vector<engine::Label*> shownLabels(engine::Node* screen)
{
    std::vector<engine::Label*> labels;
    walk(screen, [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        // The walk has already left out hidden nodes; shownUpTo adds the opacity limit here. The
        // text colour's own alpha is a separate limit, and labels wholly outside the frame have an
        // empty box.
        if (label && hasCharacters(label->getString()) && shownUpTo(label, screen) &&
            label->getTextColor().a >= SHOWN_OPACITY && !boxOf(label).empty())
            labels.push_back(label);
    });
    return labels;
}

std::vector<engine::Color4B> renderFrame()
{
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.drawScene(engine::Director::getInstance().getRunningScene());
    const engine::Canvas& frame = renderer.getFrameBuffer();
    // The pixels are copied out row by row because the next drawScene changes the frame buffer,
    // and measureTexts needs two frames side by side.
    std::vector<engine::Color4B> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            pixels[static_cast<std::size_t>(y) * WIDTH + x] = frame.getPixel(x, y);
    return pixels;
}

// The usual mix of a colour over a background: alpha 0.5 of 200 over 100 gives 150.
engine::Color3B blend(const engine::Color3B& over, double alpha, const engine::Color4B& under)
{
    auto mix = [alpha](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(alpha * a + (1 - alpha) * b));
    };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

std::string hex(const engine::Color3B& colour)
{
    // Room for "#", six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

// Whether the middle of the box is one colour but for a few pixels.
bool flatMiddle(const std::vector<engine::Color4B>& frame, const PixelBox& box)
{
    const int w = box.right - box.left, h = box.bottom - box.top;
    // Cuts a quarter off each side, so borders and rounded corners do not count. A box 100 wide is
    // judged on columns 25 to 74.
    const PixelBox middle{box.left + w / 4, box.top + h / 4, box.right - w / 4, box.bottom - h / 4};
    if (middle.empty())
        return false;
    std::map<uint32_t, int> counts; // by colour, 16 levels a channel
    std::vector<engine::Color4B> pixels;
    for (int y = middle.top; y < middle.bottom; ++y)
        for (int x = middle.left; x < middle.right; ++x) {
            const engine::Color4B p = frame[static_cast<std::size_t>(y) * WIDTH + x];
            pixels.push_back(p);
            // Four bits a channel packed into a 12-bit key, so nearly equal shades fall into one
            // bucket.
            ++counts[(p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4)];
        }
    const uint32_t key = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                         })->first;
    // Takes the middle of the fullest bucket: level 3 covers 48 to 63 and becomes 56.
    const engine::Color4B dominant(static_cast<uint8_t>((key >> 8 & 15) * 16 + 8),
                                   static_cast<uint8_t>((key >> 4 & 15) * 16 + 8),
                                   static_cast<uint8_t>((key & 15) * 16 + 8), 255);
    // Pixels of the bucket itself are at most 3 * 8 = 24 away. The limit of 48 also takes in close
    // neighbours, so a soft shade crossing a bucket edge still counts as one colour.
    const auto same = std::count_if(pixels.begin(), pixels.end(),
                                    [&](const engine::Color4B& p) { return distance(p, dominant) <= 2 * DISTINCT; });
    return static_cast<double>(same) >= BLANK_SHARE * static_cast<double>(pixels.size());
}

} // namespace

double luminance(const engine::Color3B& colour)
{
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrast(const engine::Color3B& a, const engine::Color3B& b)
{
    // The order of the arguments does not matter. Equal colours give 1, and black with white gives
    // 1.05 / 0.05 = 21.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<TextContrast> measureTexts(engine::Node* screen)
{
    const std::vector<engine::Label*> labels = shownLabels(screen);
    const std::vector<engine::Color4B> drawn = renderFrame();
    // All labels are hidden together, so one label never counts as the background of another. The
    // list holds only labels that were visible, so setting them visible again restores the screen.
    for (engine::Label* label : labels)
        label->setVisible(false);
    const std::vector<engine::Color4B> under = renderFrame();
    for (engine::Label* label : labels)
        label->setVisible(true);

    std::vector<TextContrast> measured;
    for (engine::Label* label : labels) {
        const PixelBox box = boxOf(label);
        // The strongest change inside the box stands for a fully covered glyph pixel and sets the
        // scale for the core test below.
        int most = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * WIDTH + x;
                most = std::max(most, channelDifference(drawn[at], under[at]));
            }
        if (most == 0)
            continue; // drawn nowhere: clipped away or covered
        const engine::Color4B& own = label->getTextColor();
        const engine::Color3B& tint = label->getDisplayedColor();
        // The displayed colour tints the text colour channel by channel: 200 under a tint of 128
        // becomes 200 * 128 / 255 = 100.
        const engine::Color3B colour(static_cast<uint8_t>(own.r * tint.r / 255), static_cast<uint8_t>(own.g * tint.g / 255),
                                     static_cast<uint8_t>(own.b * tint.b / 255));
        // Both opacities multiply: a solid text colour at a displayed opacity of 128 gives about
        // 0.5.
        const double alpha = own.a / 255.0 * label->getDisplayedOpacity() / 255.0;
        std::vector<std::pair<double, engine::Color4B>> ratios;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * WIDTH + x;
                // Keeps pixels that changed at least half as much as the strongest one, which
                // drops the softened glyph edges. With most at 200, a change of 99 is skipped and
                // 100 stays. The strongest pixel itself passes, so ratios is never empty.
                if (2 * channelDifference(drawn[at], under[at]) < most)
                    continue; // not the core of a glyph
                // The contrast uses the label's computed colour over the background found here,
                // not the drawn pixel, so partly covered pixels do not lower it.
                ratios.emplace_back(contrast(blend(colour, alpha, under[at]), {under[at].r, under[at].g, under[at].b}),
                                    under[at]);
            }
        std::sort(ratios.begin(), ratios.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Takes the ratio a tenth of the way up from the worst, so a few odd pixels do not decide:
        // of 250 it is number 25 counted from 0. With fewer than ten it is the worst one. The
        // background reported is the one at that same pixel.
        const auto& [ratio, background] = ratios[ratios.size() / 10];
        measured.push_back({pathOf(label, screen), label->getString(), ratio, colour,
                            {background.r, background.g, background.b}, label->getDisplayedOpacity()});
    }
    return measured;
}

std::vector<std::string> blankButtons(engine::Node* screen, const std::vector<std::string>& standIns)
{
    const std::vector<engine::Color4B> frame = renderFrame();
    std::vector<std::string> blank;
    auto check = [&](engine::Node* node) {
        if (!shownUpTo(node, screen))
            return;
        const PixelBox box = boxOf(node);
        if (!box.empty() && flatMiddle(frame, box))
            blank.push_back(pathOf(node, screen));
    };
    walk(screen, [&](engine::Node* node) {
        auto* button = dynamic_cast<engine::Button*>(node);
        // A button with a title of its own is taken as labelled and its pixels are not looked at.
        if (!button || hasCharacters(button->getTitleText()))
            return;
        bool labelled = false;
        for (engine::Node* child : button->getChildren())
            walk(child, [&](engine::Node* inner) {
                auto* label = dynamic_cast<engine::Label*>(inner);
                // Any visible sprite, image or non-blank label at any depth below the button
                // counts as its face, even if it covers only a small part.
                labelled = labelled || (label && hasCharacters(label->getString())) ||
                           dynamic_cast<engine::Sprite*>(inner) || dynamic_cast<engine::ImageView*>(inner);
            });
        if (!labelled)
            check(button);
    });
    for (const std::string& name : standIns)
        if (engine::Node* node = UIHelper::getChild(screen, name))
            check(node);
    return blank;
}

bool isFlatFrame()
{
    const engine::Canvas& frame = engine::Renderer::getInstance().getFrameBuffer();
    long differing = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        // Each row is compared with its own middle pixel, so a background that only shades from
        // top to bottom still counts as flat.
        const engine::Color4B row = frame.getPixel(WIDTH / 2, y);
        for (int x = 0; x < WIDTH; ++x)
            differing += distance(frame.getPixel(x, y), row) > DISTINCT;
    }
    // With a share of 0.005, up to 500 of every 100,000 pixels may differ.
    return static_cast<double>(differing) <= FLAT_SHARE * WIDTH * HEIGHT;
}

// Gives one indented line per entry with path, text, ratio and both colours; an empty list gives
// an empty string. Only the first 40 bytes of the text are shown, to keep the lines short.
std::string describe(const std::vector<TextContrast>& failures)
{
    std::string text;
    for (const TextContrast& failure : failures) {
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", failure.ratio);
        text += "  " + failure.path + " \"" + failure.text.substr(0, 40) + "\": " + ratio + ":1 (" +
                hex(failure.textColour) + " on " + hex(failure.background) + ")\n";
    }
    return text;
}

} // namespace legibility
