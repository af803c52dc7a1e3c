/*
 * Judges from rendered pixels whether a screen can be read. Measuring compares renders of the
 * whole running scene with each label drawn alone on a larger canvas, so the screen passed in must
 * be part of that scene. Nodes are placed with y upwards while pixel rows count from the top;
 * boxOf converts between the two, and the other helpers work in frame pixels. measureTexts only
 * measures; failing applies the limits and describe turns the result into a message. isFlatFrame
 * renders nothing itself, so a frame must have been drawn before it is called.
 */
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
#include <memory>

namespace legibility {

namespace {

// The pixel lists from renderFrame are indexed as y * WIDTH + x, so every box must be clipped to
// these bounds before it is used to read them.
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

// Drawn alone, a node is drawn this far inside a larger canvas, so that what leaves the frame
// still shows.
constexpr int MARGIN = 256;
// The least alpha of a pixel that counts as drawn; the core of a glyph is where its alpha
// reaches 3/5 of the strongest.
constexpr uint8_t DRAWN_ALPHA = 24;
// Kept as two integers so that the test needs no rounding: with a strongest alpha of 200, a pixel
// of 120 is core (120 * 5 = 200 * 3) and one of 119 is not.
constexpr int CORE_SHARE_NUMERATOR = 3;
constexpr int CORE_SHARE_DIVISOR = 5;
// Pixels a text's glyphs may reach past its own box (a font's overhang).
constexpr int BOX_SLACK = 3;
// At this opacity or below a text is excused from the contrast limit, though not from the checks
// for hidden glyphs and for leaving its box.
constexpr uint8_t DIMMED_OPACITY = 128;

// Undoes the sRGB curve, giving 0 to 1. Channel 10 (0.039) takes the straight part near black,
// channel 11 (0.043) the power part.
double linear(uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Ranges from 0 to 765 and ignores alpha. The channels are promoted to int before subtracting, so
// a negative difference does not wrap.
int distance(const engine::Color4B& a, const engine::Color4B& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The largest change in one channel, 0 to 255. Zero means that the two pixels have the same
// colour, which is how measureTexts tells that a label left no trace there.
int channelDifference(const engine::Color4B& a, const engine::Color4B& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Visibility is tested on each node from this one up to and including top; what stands above top
// is not looked at. Opacity is tested once, on the node, because its displayed value already
// includes the fading of its ancestors.
bool shownUpTo(const engine::Node* node, const engine::Node* top)
{
    for (const engine::Node* at = node; at; at = at->getParent()) {
        if (!at->isVisible())
            return false;
        if (at == top)
            break;
    }
    return node->getDisplayedOpacity() >= SHOWN_OPACITY;
}

// Builds the path from the node upwards by putting each name in front, with "?" for a node without
// a name, as in "Panel/?/Title".
std::string pathOf(const engine::Node* node, const engine::Node* top)
{
    std::string path;
    for (const engine::Node* at = node; at; at = at->getParent()) {
        const std::string name = at->getName().empty() ? "?" : at->getName();
        path = path.empty() ? name : name + "/" + path;
        if (at == top)
            break;
    }
    return path;
}

// A box wholly off the frame comes out empty, not moved to the edge: left -40 and right -5 become
// 0 and -5. Loops over such a box run zero times.
PixelBox clipped(const PixelBox& box)
{
    return {std::max(0, box.left), std::max(0, box.top), std::min(WIDTH, box.right), std::min(HEIGHT, box.bottom)};
}

// The world transform of node's parent, as the renderer's walk builds it.
engine::AffineTransform parentWorld(const engine::Node* node)
{
    // Ancestors are found from the parent up, but transforms must be multiplied from the root
    // down, hence the reversed pass below. The node's own transform is left out, because visit is
    // given the parent's.
    std::vector<const engine::Node*> chain;
    for (const engine::Node* at = node->getParent(); at; at = at->getParent())
        chain.push_back(at);
    engine::AffineTransform world = engine::AffineTransform::IDENTITY;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        world = world * engine::Renderer::worldTransformOf(**it);
    return world;
}

// The node drawn alone, MARGIN pixels in from each edge of a canvas that much larger than the
// frame.
struct Alone {
    std::unique_ptr<engine::Canvas> canvas;
    // Takes frame coordinates, which may run from -MARGIN up to the frame size plus MARGIN,
    // exclusive.
    engine::Color4B at(int frameX, int frameY) const { return canvas->getPixel(frameX + MARGIN, frameY + MARGIN); }
};

// Redirects the renderer to a new canvas for one visit. Each pushTarget needs its popTarget, or
// later drawing would still go to this canvas.
Alone drawAlone(engine::Node* node)
{
    Alone alone{std::make_unique<engine::Canvas>(WIDTH + 2 * MARGIN, HEIGHT + 2 * MARGIN)};
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.pushTarget(*alone.canvas);
    // Standing leftmost in the product, the shift applies after all node transforms and so is in
    // canvas pixels. The margin is equal above and below, so the same offset holds for rows
    // counted from the top.
    const engine::AffineTransform shift{1, 0, 0, 1, static_cast<float>(MARGIN), static_cast<float>(MARGIN)};
    renderer.visit(node, shift * parentWorld(node));
    renderer.popTarget();
    return alone;
}

// Scans the margin as well as the frame. Drawing that reaches further out than MARGIN is cut off
// by the canvas, so the box can't extend past it.
PixelBox alphaBox(const Alone& alone, uint8_t least)
{
    // Starts inside out, so the first pixel found sets all four sides; a lone pixel at (5, 7)
    // gives 5, 7, 6, 8. If none is found the box is still inside out and is returned as the zero
    // box.
    PixelBox box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (int y = -MARGIN; y < HEIGHT + MARGIN; ++y)
        for (int x = -MARGIN; x < WIDTH + MARGIN; ++x)
            if (alone.at(x, y).a >= least) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.empty() ? PixelBox{} : box;
}

// Only ASCII blanks are skipped. A wide space in UTF-8 counts as characters here; measureTexts
// drops such a label later, when it finds no glyph drawn.
bool hasCharacters(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// Visits a node before its children and skips the whole subtree of an invisible node. Opacity is
// not considered, so callers that care about fading check it themselves.
template <class Visit>
void walk(engine::Node* node, const Visit& visit)
{
    if (!node->isVisible())
        return;
    visit(node);
    for (engine::Node* child : node->getChildren())
        walk(child, visit);
}

// The pointers belong to the node tree, which must stay unchanged while they are in use. Displayed
// opacity and the text colour's own alpha are tested separately, as either can make a text vanish.
std::vector<engine::Label*> shownLabels(engine::Node* screen)
{
    std::vector<engine::Label*> labels;
    walk(screen, [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label && hasCharacters(label->getString()) && shownUpTo(label, screen) &&
            label->getTextColor().a >= SHOWN_OPACITY && !clipped(boxOf(label)).empty())
            labels.push_back(label);
    });
    return labels;
}

// Returns a copy, because the next render overwrites the renderer's frame buffer and measureTexts
// needs two frames side by side.
std::vector<engine::Color4B> renderFrame()
{
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.drawScene(engine::Director::getInstance().getRunningScene());
    const engine::Canvas& frame = renderer.getFrameBuffer();
    std::vector<engine::Color4B> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            pixels[static_cast<std::size_t>(y) * WIDTH + x] = frame.getPixel(x, y);
    return pixels;
}

// Mixes with alpha from 0 to 1 and rounds to nearest: 200 over 100 at 0.5 gives 150.
engine::Color3B blend(const engine::Color3B& over, double alpha, const engine::Color4B& under)
{
    auto mix = [alpha](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(alpha * a + (1 - alpha) * b)); };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

std::string hex(const engine::Color3B& colour)
{
    // Seven characters and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

// Whether the middle of the box is one colour but for a few pixels.
bool flatMiddle(const std::vector<engine::Color4B>& frame, const PixelBox& box)
{
    const int w = box.right - box.left, h = box.bottom - box.top;
    // Cuts a quarter off each side to leave out borders and rounded corners: a width of 100 from
    // 20 to 120 leaves 45 to 95. The box must already be clipped, as its coordinates index the
    // frame directly.
    const PixelBox middle{box.left + w / 4, box.top + h / 4, box.right - w / 4, box.bottom - h / 4};
    if (middle.empty())
        return false;
    std::map<uint32_t, int> counts; // by colour, 16 levels a channel
    std::vector<engine::Color4B> pixels;
    for (int y = middle.top; y < middle.bottom; ++y)
        for (int x = middle.left; x < middle.right; ++x) {
            const engine::Color4B p = frame[static_cast<std::size_t>(y) * WIDTH + x];
            pixels.push_back(p);
            // Packs the top four bits of each channel into one key: (200, 100, 50) gives 12, 6 and
            // 3. The colour rebuilt from it below is the centre of that bucket, (200, 104, 56).
            ++counts[(p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4)];
        }
    // At least one pixel was counted, since an empty middle has returned already, so the iterator
    // can be dereferenced.
    const uint32_t key = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                         })->first;
    const engine::Color4B dominant(static_cast<uint8_t>((key >> 8 & 15) * 16 + 8),
                                   static_cast<uint8_t>((key >> 4 & 15) * 16 + 8),
                                   static_cast<uint8_t>((key & 15) * 16 + 8), 255);
    // Counts by distance from the bucket's centre and not by bucket, so that a plain face whose
    // shades straddle a bucket's edge, such as greys 127 and 128, still counts as one colour.
    const auto same = std::count_if(pixels.begin(), pixels.end(),
                                    [&](const engine::Color4B& p) { return distance(p, dominant) <= 2 * DISTINCT; });
    return static_cast<double>(same) >= BLANK_SHARE * static_cast<double>(pixels.size());
}

} // namespace

// All four corners are converted because a rotated or mirrored node may have any of them
// outermost.
PixelBox boxOf(const engine::Node* node)
{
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
    // Rounds outwards and flips y: heights from 10.2 to 30.5 become the rows from HEIGHT - 31 up
    // to, but not including, HEIGHT - 10.
    return {static_cast<int>(std::floor(minX)), HEIGHT - static_cast<int>(std::ceil(maxY)),
            static_cast<int>(std::ceil(maxX)), HEIGHT - static_cast<int>(std::floor(minY))};
}

// Pixels fainter than DRAWN_ALPHA are ignored, so the thin edge of a soft glow does not widen the
// box.
PixelBox drawnBox(engine::Node* node)
{
    return alphaBox(drawAlone(node), DRAWN_ALPHA);
}

std::string describe(const PixelBox& box)
{
    return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ")-(" + std::to_string(box.right) + ", " +
           std::to_string(box.bottom) + ")";
}

double luminance(const engine::Color3B& colour)
{
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// The lighter colour goes on top, so the order of arguments does not matter. The 0.05 keeps the
// divisor above zero: white on black is 1.05 / 0.05 = 21.
double contrast(const engine::Color3B& a, const engine::Color3B& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<TextContrast> measureTexts(engine::Node* screen)
{
    // Collected before anything is hidden, since the walk skips invisible nodes. For the same
    // reason every label here was visible, and setting them all visible again restores the screen.
    const std::vector<engine::Label*> labels = shownLabels(screen);
    const std::vector<engine::Color4B> drawn = renderFrame();
    // All labels are hidden together, so the second frame shows the picture under the text without
    // any other label that overlaps it.
    for (engine::Label* label : labels)
        label->setVisible(false);
    const std::vector<engine::Color4B> under = renderFrame();
    for (engine::Label* label : labels)
        label->setVisible(true);

    std::vector<TextContrast> measured;
    for (engine::Label* label : labels) {
        TextContrast text;
        text.path = pathOf(label, screen);
        text.text = label->getString();
        text.opacity = label->getDisplayedOpacity();
        const Alone alone = drawAlone(label);
        const PixelBox glyphs = alphaBox(alone, DRAWN_ALPHA);
        const PixelBox box = boxOf(label);
        const PixelBox slack{box.left - BOX_SLACK, box.top - BOX_SLACK, box.right + BOX_SLACK, box.bottom + BOX_SLACK};
        // An empty glyph box lies inside every box, so a label that draws nothing is not reported
        // as outside.
        text.outside = !glyphs.inside(PixelBox{0, 0, WIDTH, HEIGHT}) || !glyphs.inside(slack);
        long core = 0, unseen = 0;
        const PixelBox seen = clipped(glyphs);
        int strongest = 0;
        // The core is set relative to the label's strongest pixel, so that a faded label still has
        // one.
        for (int y = seen.top; y < seen.bottom; ++y)
            for (int x = seen.left; x < seen.right; ++x)
                strongest = std::max<int>(strongest, alone.at(x, y).a);
        for (int y = seen.top; y < seen.bottom; ++y)
            for (int x = seen.left; x < seen.right; ++x) {
                if (alone.at(x, y).a * CORE_SHARE_DIVISOR < strongest * CORE_SHARE_NUMERATOR)
                    continue;
                ++core;
                const std::size_t at = static_cast<std::size_t>(y) * WIDTH + x;
                // A core pixel that is equal in both frames did not reach the screen. With 400
                // core pixels and 60 unchanged, hidden becomes 0.15.
                unseen += channelDifference(drawn[at], under[at]) == 0;
            }
        if (core == 0)
            continue; // no glyph drawn: a blank string of its font
        text.hidden = static_cast<double>(unseen) / static_cast<double>(core);

        const PixelBox area = clipped(box);
        // The strongest change within the label's box sets the scale for picking glyph pixels
        // below.
        int most = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * WIDTH + x;
                most = std::max(most, channelDifference(drawn[at], under[at]));
            }
        const engine::Color4B& own = label->getTextColor();
        const engine::Color3B& tint = label->getDisplayedColor();
        // The tint multiplies the text colour: a channel of 200 under a tint of 128 becomes 100.
        text.textColour =
            engine::Color3B(static_cast<uint8_t>(own.r * tint.r / 255), static_cast<uint8_t>(own.g * tint.g / 255),
                            static_cast<uint8_t>(own.b * tint.b / 255));
        if (most == 0) {
            text.ratio = 0; // drawn nowhere: covered or clipped away, so not read at all
            measured.push_back(text);
            continue;
        }
        // Both factors are scaled to 0 to 1, so opaque text colour at displayed opacity 128 gives
        // about 0.5.
        const double alpha = own.a / 255.0 * label->getDisplayedOpacity() / 255.0;
        std::vector<std::pair<double, engine::Color4B>> ratios;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * WIDTH + x;
                // With a strongest change of 180, pixels that changed by 90 or more stay; weaker
                // ones are mostly smoothed edges. The strongest pixel itself passes, so ratios is
                // not empty when it is indexed below.
                if (2 * channelDifference(drawn[at], under[at]) < most)
                    continue; // not the core of a glyph
                // Contrast is computed from the text's colour blended over the background, not
                // from the drawn pixel, whose smoothing would lower it.
                ratios.emplace_back(
                    contrast(blend(text.textColour, alpha, under[at]), {under[at].r, under[at].g, under[at].b}),
                    under[at]);
            }
        std::sort(ratios.begin(), ratios.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // With 250 pixels this is index 25, so 25 lie before it in rising contrast; with fewer
        // than ten it is the lowest.
        const auto& [ratio, background] = ratios[ratios.size() / 10];
        text.ratio = ratio;
        text.background = {background.r, background.g, background.b};
        measured.push_back(text);
    }
    return measured;
}

// Finds candidates by their nodes, then settles each by the rendered face. A button is dropped as
// soon as it has a title or a visible text or picture below it; the others must still look flat in
// the frame.
std::vector<std::string> blankButtons(engine::Node* screen, const std::vector<std::string>& standIns)
{
    const std::vector<engine::Color4B> frame = renderFrame();
    std::vector<std::string> blank;
    auto check = [&](engine::Node* node) {
        if (!shownUpTo(node, screen))
            return;
        const PixelBox box = clipped(boxOf(node));
        if (!box.empty() && flatMiddle(frame, box))
            blank.push_back(pathOf(node, screen));
    };
    walk(screen, [&](engine::Node* node) {
        auto* button = dynamic_cast<engine::Button*>(node);
        if (!button || hasCharacters(button->getTitleText()))
            return;
        bool labelled = false;
        // Starts at the children, so the button's own background does not count as a picture on
        // it.
        for (engine::Node* child : button->getChildren())
            walk(child, [&](engine::Node* inner) {
                auto* label = dynamic_cast<engine::Label*>(inner);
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
        // Each row is compared with its own middle pixel, so colour may change from row to row, as
        // in a vertical gradient, but not along a row.
        const engine::Color4B row = frame.getPixel(WIDTH / 2, y);
        for (int x = 0; x < WIDTH; ++x)
            differing += distance(frame.getPixel(x, y), row) > DISTINCT;
    }
    return static_cast<double>(differing) <= FLAT_SHARE * WIDTH * HEIGHT;
}

std::string describe(const std::vector<TextContrast>& failures)
{
    std::string text;
    for (const TextContrast& failure : failures) {
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", failure.ratio);
        char hidden[16];
        std::snprintf(hidden, sizeof hidden, "%.0f%%", failure.hidden * 100);
        // The text is cut to its first 40 bytes to keep each failure on a short line. A ratio of
        // 3.456 reads "3.46:1", and a hidden share of 0.15 reads "15%".
        text += "  " + failure.path + " \"" + failure.text.substr(0, 40) + "\": " + ratio + ":1 (" +
                hex(failure.textColour) + " on " + hex(failure.background) + "), " + hidden + " hidden" +
                (failure.outside ? ", outside its box" : "") + "\n";
    }
    return text;
}

std::vector<TextContrast> failing(const std::vector<TextContrast>& measured)
{
    std::vector<TextContrast> failures;
    for (const TextContrast& text : measured) {
        // Drawn at half opacity or less on purpose: the road not taken on the map, a fork's
        // branch already open; the game greys them out as no longer in play.
        const bool faint = text.opacity > DIMMED_OPACITY && text.ratio < MIN_CONTRAST;
        // The limits themselves pass: a ratio of exactly MIN_CONTRAST or a hidden share of exactly
        // MAX_HIDDEN is no failure.
        if (faint || text.hidden > MAX_HIDDEN || text.outside)
            failures.push_back(text);
    }
    return failures;
}

} // namespace legibility
