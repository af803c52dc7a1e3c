#pragma once

namespace desktop {

struct WindowSize {
    int width;
    int height;

    bool operator==(const WindowSize&) const = default;
};

// The window a display's usable area (in pixels) opens with: portrait at the design's aspect,
// as large as fits 90 % of its height (and of its width, on a narrow display); half the
// design size when the area is not known (0 or less).
WindowSize windowSizeFor(int usableWidth, int usableHeight);

} // namespace desktop
