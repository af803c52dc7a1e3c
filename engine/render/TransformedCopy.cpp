/*
 * Keeps pictures already resampled under a transform, so that a repeated drawing can reuse the
 * pixels. get reduces the transform to a key without its whole-pixel move and returns a matching
 * copy, or builds one once the key has come back; null means there is no copy to use. Each
 * instance has one steady copy and a set of turned ones, while all instances share a byte budget
 * and a list ordered by last use. beginFrame drives the frame counter that decides which copies
 * are idle enough to be dropped.
 */
#include "engine/render/TransformedCopy.h"

#include "engine/core/Ref.h"
#include "engine/render/Canvas.h"
#include "engine/render/Painter.h"
#include "engine/texture/AlphaRuns.h"

#include <pixman.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace engine {

namespace {

// A larger copy (a picture zoomed far past the screen) is drawn directly.
constexpr long MAX_COPY_PIXELS = static_cast<long>(Canvas::FRAME_WIDTH) * Canvas::FRAME_HEIGHT;
// The copies of the turns of one picture: a button wobbling through 240 angles fits.
constexpr std::size_t MAX_TURNS = 256;
// Per picture, and often the tighter limit: turned copies of 200 by 200 pixels take 160000 bytes
// each, so 104 of them fit.
constexpr std::size_t MAX_TURN_BYTES = 16u << 20;
constexpr std::size_t MAX_SEEN = 2 * MAX_TURNS;
// Fractions of a pixel told apart in a move.
constexpr float MOVE_STEPS = 1024;

// Counts from 1, while the stamps of TintedCopy start above 2^63, so the two kinds do not meet.
uint64_t nextStamp()
{
    static uint64_t stamp = 0;
    return ++stamp;
}

// Both are shared by all instances.
uint64_t g_frame = 0;
bool g_learning = true;

} // namespace

// Every kept copy, least recently used first, with their bytes.
struct TransformedCopy::Kept {
    Entry* first = nullptr;
    Entry* last = nullptr;
    std::size_t bytes = 0;
};

TransformedCopy::Kept& TransformedCopy::kept()
{
    static Kept all;
    return all;
}

// One resampled picture. Its State owns it and the shared list merely points to it, so the
// destructor has to unlink it and give its bytes back.
struct TransformedCopy::Entry {
    Key key;
    std::vector<uint32_t> pixels;
    AlphaRuns runs;
    State* state = nullptr;
    bool steady = false;
    uint64_t lastUse = 0;
    Entry* older = nullptr;
    Entry* newer = nullptr;
    // The copy's corner from the whole-pixel part of the move.
    int offsetX = 0;
    int offsetY = 0;
    Placed placed;
    Ref* keepAlive = nullptr;

    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry()
    {
        if (linked) {
            unlink();
            kept().bytes -= bytes();
        }
        if (keepAlive) {
            keepAlive->release();
        }
    }

    // Must not change once the entry is linked: touch adds this amount to the budget and the
    // destructor subtracts it.
    std::size_t bytes() const { return pixels.size() * sizeof(uint32_t); }
    void unlink()
    {
        Kept& all = kept();
        (older ? older->newer : all.first) = newer;
        (newer ? newer->older : all.last) = older;
        older = newer = nullptr;
    }
    // Most recently used now; counted in the budget from its first use.
    void touch()
    {
        lastUse = g_frame;
        Kept& all = kept();
        if (all.last == this) {
            return;
        }
        if (linked) {
            unlink();
        } else {
            linked = true;
            all.bytes += bytes();
        }
        older = all.last;
        (older ? older->newer : all.first) = this;
        all.last = this;
    }

    bool linked = false;
};

void TransformedCopy::beginFrame()
{
    ++g_frame;
}

void TransformedCopy::setLearning(bool learning)
{
    g_learning = learning;
}

std::size_t TransformedCopy::keptBytes()
{
    return kept().bytes;
}

// Drops idle copies, oldest first, until the new bytes fit. The list is in order of use, so once
// the oldest is too recent, so are the others, and the request fails. Each reset or erase runs the
// entry's destructor, which lowers all.bytes and moves the loop on.
bool TransformedCopy::makeRoom(std::size_t bytes)
{
    Kept& all = kept();
    while (all.bytes + bytes > BUDGET_BYTES) {
        Entry* oldest = all.first;
        if (!oldest || oldest->lastUse + IDLE_FRAMES > g_frame) {
            return false;
        }
        State& state = *oldest->state;
        if (oldest->steady) {
            state.steady.reset();
        } else {
            // Subtracted first, because the erase destroys the entry that knows its size.
            state.turnBytes -= oldest->bytes();
            state.turns.erase(oldest->key);
        }
    }
    return true;
}

std::size_t TransformedCopy::KeyHash::operator()(const Key& key) const
{
    // Width, height, stride and opaque are left out; keys that differ only there share a hash,
    // which costs time but is allowed.
    std::size_t h = std::hash<const void*>()(key.pixels) ^ std::hash<uint64_t>()(key.stamp);
    for (float v : {key.a, key.b, key.c, key.d, key.fx, key.fy}) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = h * 31 + bits;
    }
    return h;
}

// Defaulted here, where Entry is complete, since destroying the state destroys its entries.
TransformedCopy::TransformedCopy() = default;
TransformedCopy::~TransformedCopy() = default;

const TransformedCopy::Placed* TransformedCopy::get(const PixelView& source, uint64_t sourceStamp,
                                                    const AffineTransform& toTarget, Ref* keepAlive)
{
    if (source.empty()) {
        return nullptr;
    }
    // floor keeps the fraction from 0 up for negative moves as well: -0.25 splits into -1 and
    // 0.75.
    const float wholeX = std::floor(toTarget.tx), wholeY = std::floor(toTarget.ty);
    Key key;
    key.pixels = source.pixels;
    key.width = source.width;
    key.height = source.height;
    key.stride = source.stride;
    key.opaque = source.opaque;
    key.stamp = sourceStamp;
    key.a = toTarget.a;
    key.b = toTarget.b;
    key.c = toTarget.c;
    key.d = toTarget.d;
    // Rounding noise in a transform worked out anew each frame moves a picture by far less than
    // a pixel's bilinear weight step (1/128): it keeps the copy.
    key.fx = std::round((toTarget.tx - wholeX) * MOVE_STEPS) / MOVE_STEPS;
    key.fy = std::round((toTarget.ty - wholeY) * MOVE_STEPS) / MOVE_STEPS;

    // With learning off, a kept copy is still handed out, but nothing is built or remembered, and
    // the use is not recorded, so the copy goes on ageing.
    if (!g_learning) {
        Entry* kept = m_state ? find(key) : nullptr;
        if (!kept) {
            return nullptr;
        }
        kept->placed.x = static_cast<int>(wholeX) + kept->offsetX;
        kept->placed.y = static_cast<int>(wholeY) + kept->offsetY;
        return &kept->placed;
    }
    if (!m_state) {
        m_state = std::make_unique<State>();
    }
    State& state = *m_state;
    Entry* entry = find(key);
    if (entry) {
        entry->touch();
    } else {
        // Both tests must read the state before it is updated below, or each new key would look
        // like a repeat. An unturned picture gets its copy at the second call in a row with one
        // key; a turned one also when an angle comes back later, as in A, B, A.
        const bool steady = state.hasPrevious && key == state.previous;
        const bool turned = key.b != 0 || key.c != 0;
        const bool repeated = turned && state.seen.count(key) != 0;
        if (turned) {
            remember(key);
        }
        state.previous = key;
        state.hasPrevious = true;
        if (repeated) {
            entry = build(source, key, toTarget, keepAlive, false);
        }
        // Also reached when the set of turns is full: a picture resting at one angle can still get
        // the steady copy.
        if (!entry && steady) {
            entry = build(source, key, toTarget, keepAlive, true);
        }
        if (!entry) {
            return nullptr;
        }
    }
    // A hit counts as the previous key too. Otherwise A, a kept B, then A would pass for A twice
    // in a row.
    state.previous = key;
    // The position lives in the kept entry, so a later get can move or drop what the returned
    // pointer shows; use it before then.
    entry->placed.x = static_cast<int>(wholeX) + entry->offsetX;
    entry->placed.y = static_cast<int>(wholeY) + entry->offsetY;
    return &entry->placed;
}

// Needs m_state to exist; get checks or creates it first.
TransformedCopy::Entry* TransformedCopy::find(const Key& key)
{
    State& state = *m_state;
    if (state.steady && state.steady->key == key) {
        return state.steady.get();
    }
    const auto it = state.turns.find(key);
    return it == state.turns.end() ? nullptr : it->second.get();
}

void TransformedCopy::remember(const Key& key)
{
    State& state = *m_state;
    if (!state.seen.insert(key).second) {
        return;
    }
    state.seenOrder.push_back(key);
    // The oldest sighting goes first. A picture cycling through 600 angles has forgotten the first
    // by the time it returns, as 512 are held, so no turned copies are built for it.
    if (state.seenOrder.size() > MAX_SEEN) {
        state.seen.erase(state.seenOrder.front());
        state.seenOrder.pop_front();
    }
}

TransformedCopy::Entry* TransformedCopy::build(const PixelView& source, const Key& key, const AffineTransform& toTarget,
                                               Ref* keepAlive, bool steady)
{
    int x0, y0, x1, y1;
    if (!Painter::pictureBox(toTarget, source.width, source.height, x0, y0, x1, y1)) {
        return nullptr;
    }
    const int width = x1 - x0, height = y1 - y0;
    if (static_cast<long>(width) * height > MAX_COPY_PIXELS) {
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    State& state = *m_state;
    // A full set takes no new turn and does not displace an old one; places come free when
    // makeRoom drops idle copies.
    if (!steady && (state.turns.size() >= MAX_TURNS || state.turnBytes + bytes > MAX_TURN_BYTES)) {
        return nullptr;
    }
    // The copy it replaces makes room first.
    const std::size_t replaced = steady && state.steady ? state.steady->bytes() : 0;
    if (replaced) {
        state.steady.reset();
    }
    if (!makeRoom(bytes)) {
        return nullptr;
    }

    auto entry = std::make_unique<Entry>();
    entry->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    // For an opaque source the x8 format makes pixman ignore the alpha byte and read each pixel as
    // solid.
    pixman_image_t* src = pixman_image_create_bits(source.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, source.width,
                                                   source.height, const_cast<uint32_t*>(source.pixels), source.stride);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, entry->pixels.data(), width * 4);
    // Sampled where this frame's direct drawing would sample, pixel for pixel.
    const bool ok = Painter::resample(src, toTarget, x0, y0, dst, width, height);
    pixman_image_unref(dst);
    pixman_image_unref(src);
    if (!ok) {
        return nullptr;
    }
    entry->key = key;
    entry->state = &state;
    entry->steady = steady;
    entry->touch();
    // Measured from the whole-pixel move, so the copy fits other places: built at tx 12.25 with x0
    // = 10 it stores -2, and at tx 40.25 get puts it at 38.
    entry->offsetX = x0 - static_cast<int>(std::floor(toTarget.tx));
    entry->offsetY = y0 - static_cast<int>(std::floor(toTarget.ty));
    entry->runs = AlphaRuns(entry->pixels.data(), width, height, width * 4);
    // These pointers stay good when the unique_ptr is moved below, as the entry itself does not
    // move. Marked not opaque because a turned picture leaves clear corners in its box.
    entry->placed.pixels = {entry->pixels.data(), width, height, width * 4, false, &entry->runs};
    entry->placed.stamp = nextStamp();
    if (keepAlive) {
        // Taken after the last failing return and released by the entry's destructor.
        keepAlive->retain();
        entry->keepAlive = keepAlive;
    }
    if (steady) {
        state.steady = std::move(entry);
        return state.steady.get();
    }
    state.turnBytes += bytes;
    // Taken before the move empties entry. get calls build only after find has missed, so the key
    // is new to turns.
    Entry* kept = entry.get();
    state.turns.emplace(key, std::move(entry));
    return kept;
}

} // namespace engine
