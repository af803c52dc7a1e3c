#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelView.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Ref;

// A picture already resampled under a transform that does not land on whole pixels, kept
// between frames: while the transform holds (up to a whole-pixel move) the picture costs one
// plain copy per frame instead of a resampling.
//
// What is kept: the transform of the previous frame when it comes again (a scaled panel, a
// wide picture), and a turn seen before (a button that wobbles through the same angles over
// and over), within a budget for each picture and one for all copies together: when that is
// spent, copies unused for a while go, least recently used first, and while none has been
// unused that long no new copy is made. A transform seen for the first time is left to the
// caller to draw directly, so a picture that moves on every frame costs nothing extra.
class TransformedCopy {
public:
    // The bytes all copies together may keep.
    static constexpr std::size_t BUDGET_BYTES = 16u << 20;
    // Frames a copy must have gone unused before it makes room for a new one.
    static constexpr uint64_t IDLE_FRAMES = 300;

    // Counts the frames for the budget; the renderer calls it once a frame drawn.
    static void beginFrame();
    // Off: get only hands out copies already kept, learning and making nothing (a second
    // drawing of a frame, which must sample as the first did).
    static void setLearning(bool learning);
    // The bytes all copies keep now.
    static std::size_t keptBytes();

    struct Placed {
        PixelView pixels;
        // Target pixel of its top-left corner.
        int x = 0;
        int y = 0;
        // Changes whenever a copy is made.
        uint64_t stamp = 0;
    };

    TransformedCopy();
    ~TransformedCopy();
    TransformedCopy(const TransformedCopy&) = delete;
    TransformedCopy& operator=(const TransformedCopy&) = delete;

    // source under toTarget (its pixel space to the target's pixels), or null when it is to be
    // drawn directly. sourceStamp tells pictures at one address apart; keepAlive (when given)
    // is retained while a copy of its pixels is kept, so that their address is not reused.
    const Placed* get(const PixelView& source, uint64_t sourceStamp, const AffineTransform& toTarget,
                      Ref* keepAlive = nullptr);

private:
    struct Key {
        const uint32_t* pixels = nullptr;
        int width = 0, height = 0, stride = 0;
        bool opaque = false;
        uint64_t stamp = 0;
        // The linear part and the fraction of a pixel of the move.
        float a = 0, b = 0, c = 0, d = 0, fx = 0, fy = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry;
    struct State;
    struct Kept;
    static Kept& kept();

    Entry* find(const Key& key);
    // Room for bytes more in the budget, made by dropping idle copies; false when there is none.
    static bool makeRoom(std::size_t bytes);
    // steady: the copy for the transform of the last frames, replacing the one before; else
    // one more turn, while the budget lasts.
    Entry* build(const PixelView& source, const Key& key, const AffineTransform& toTarget, Ref* keepAlive, bool steady);
    void remember(const Key& key);

    struct State {
        std::unique_ptr<Entry> steady;
        std::unordered_map<Key, std::unique_ptr<Entry>, KeyHash> turns;
        std::size_t turnBytes = 0;
        bool hasPrevious = false;
        Key previous;
        // Turned transforms seen lately, oldest first.
        std::unordered_set<Key, KeyHash> seen;
        std::deque<Key> seenOrder;
    };

    // Made at the first picture that is not on whole pixels: most sprites never need one, and
    // a frame walks thousands of them.
    std::unique_ptr<State> m_state;
};

} // namespace engine
