/*
 * Turns script text into a list of events in frame order, or into one error and no events. Each
 * line gets its own LineParser, which appends to a shared event list and notes the frames each
 * touch covers in a second list. Overlaps are checked and events sorted only after the last line,
 * because lines may be written in any frame order. The first bad line ends the parse, so an
 * overlap is reported only when every line is valid by itself.
 */
#include "apps/headless/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace headless {

namespace {

using Kind = ScriptEvent::Kind;

// Every script touch uses one finger, so two gestures may not overlap.
struct Gesture {
    // Both ends are inclusive; a tap has first equal to last.
    uint64_t first;
    uint64_t last;
    int line;
};

template <typename Number>
bool parseNumber(const std::string& token, Number& out)
{
    // The whole token has to be used up, so "12x" fails instead of giving 12. A value out of range
    // fails through ec.
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

bool parseCoordinate(const std::string& token, float& out)
{
    // from_chars also accepts "inf" and "nan" for floating-point types, hence the extra test.
    return parseNumber(token, out) && std::isfinite(out);
}

// Reads one line word by word. The helpers take their words from m_in, so they must be called in
// the order the words are written, and a helper that returns false has already set the error.
class LineParser {
public:
    LineParser(const std::string& line, int number) : m_in(line), m_number(number) {}

    // False (with error set) when the line is not a valid event.
    bool parse(std::vector<ScriptEvent>& events, std::vector<Gesture>& gestures)
    {
        std::string token;
        // Blank lines and comment lines are valid and add no events.
        if (!(m_in >> token) || token[0] == '#') {
            return true;
        }
        uint64_t frame = 0;
        if (!parseNumber(token, frame) || frame == 0) {
            return fail("frame must be a whole number from 1, not \"" + token + "\"");
        }
        std::string verb;
        if (!(m_in >> verb)) {
            return fail("missing event after the frame");
        }
        if (verb == "tap") {
            engine::Vec2 at;
            if (!point(at) || !done()) {
                return false;
            }
            events.push_back({frame, Kind::TOUCH_BEGAN, at});
            events.push_back({frame, Kind::TOUCH_ENDED, at});
            gestures.push_back({frame, frame, m_number});
        } else if (verb == "drag") {
            engine::Vec2 from;
            engine::Vec2 to;
            std::string stepsToken;
            uint64_t steps = 0;
            if (!point(from) || !point(to)) {
                return false;
            }
            // The upper limit bounds what one line can produce: 100000 steps make 100002 events.
            if (!(m_in >> stepsToken) || !parseNumber(stepsToken, steps) || steps == 0 || steps > 100000) {
                return fail("drag needs a frame count from 1 to 100000 after its two points");
            }
            if (!done()) {
                return false;
            }
            // Compared by subtraction, because frame + steps could wrap round and look small.
            if (steps > UINT64_MAX - frame) {
                return fail("drag ends past the last frame there is");
            }
            // A drag at frame 10 from x = 0 to 100 in 4 steps begins at frame 10, moves to 25, 50,
            // 75 and 100 in frames 11 to 14, and ends in frame 14 as well.
            events.push_back({frame, Kind::TOUCH_BEGAN, from});
            for (uint64_t step = 1; step <= steps; ++step) {
                // In double: far-apart finite points have a distance beyond float range.
                const double t = static_cast<double>(step) / static_cast<double>(steps);
                const engine::Vec2 at{static_cast<float>(from.x + (double(to.x) - from.x) * t),
                                      static_cast<float>(from.y + (double(to.y) - from.y) * t)};
                // The last move uses the end point itself, so rounding cannot leave it slightly
                // off.
                events.push_back({frame + step, Kind::TOUCH_MOVED, step == steps ? to : at});
            }
            events.push_back({frame + steps, Kind::TOUCH_ENDED, to});
            gestures.push_back({frame, frame + steps, m_number});
        } else if (verb == "key") {
            std::string key;
            if (!(m_in >> key) || key != "back") {
                return fail("the only key is \"back\"");
            }
            if (!done()) {
                return false;
            }
            events.push_back({frame, Kind::BACK_PRESSED, {}});
            events.push_back({frame, Kind::BACK_RELEASED, {}});
        } else if (verb == "background" || verb == "foreground") {
            if (!done()) {
                return false;
            }
            events.push_back({frame, verb == "background" ? Kind::BACKGROUND : Kind::FOREGROUND, {}});
        } else {
            return fail("unknown event \"" + verb + "\"");
        }
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    bool point(engine::Vec2& out)
    {
        std::string x;
        std::string y;
        if (!(m_in >> x >> y) || !parseCoordinate(x, out.x) || !parseCoordinate(y, out.y)) {
            return fail("expected a point: two numbers x y");
        }
        return true;
    }

    bool done()
    {
        std::string extra;
        // A comment may follow the event, provided its # starts a new word.
        if (m_in >> extra && extra[0] != '#') {
            return fail("unexpected \"" + extra + "\"");
        }
        return true;
    }

    bool fail(const std::string& message)
    {
        m_error = "line " + std::to_string(m_number) + ": " + message;
        return false;
    }

    std::istringstream m_in;
    int m_number;
    std::string m_error;
};

std::string overlapError(std::vector<Gesture> gestures)
{
    // Once sorted by first frame, comparing neighbours is enough to find an overlap. A drag from
    // frame 10 with 5 steps is down through frame 15, so a touch at 15 is refused and one at 16 is
    // accepted.
    std::stable_sort(gestures.begin(), gestures.end(),
                     [](const Gesture& a, const Gesture& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < gestures.size(); ++i) {
        const Gesture& before = gestures[i - 1];
        const Gesture& next = gestures[i];
        if (next.first <= before.last) {
            return "line " + std::to_string(next.line) + ": touch begins at frame " + std::to_string(next.first) +
                   " while the touch of line " + std::to_string(before.line) + " is down until frame " +
                   std::to_string(before.last);
        }
    }
    return "";
}

} // namespace

Script parseScript(const std::string& text)
{
    Script script;
    std::vector<Gesture> gestures;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        LineParser parser(line, number);
        if (!parser.parse(script.events, gestures)) {
            script.events.clear();
            script.error = parser.error();
            return script;
        }
    }
    script.error = overlapError(std::move(gestures));
    if (!script.error.empty()) {
        script.events.clear();
        return script;
    }
    // The sort has to be stable: a tap's begin and end share a frame, and swapping them would end
    // a touch before it began.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

} // namespace headless
