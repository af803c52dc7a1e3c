#pragma once

#include "content/tool/Raster.h"

#include <string>
#include <vector>

// Packs named pictures into one sheet (rows of frames, tallest first) and writes the sheet's
// PNG with its frame list (the engine's JSON frame-list format, kept under a ".plist" name).
class Sheet {
public:
    void add(std::string frameName, Raster picture);
    bool empty() const { return m_frames.empty(); }

    // Writes <dir>/<group>.png and <dir>/<group>.plist; false with a message on failure.
    bool write(const std::string& dir, const std::string& group, std::string& error);

private:
    struct Frame {
        std::string name;
        Raster picture;
    };
    std::vector<Frame> m_frames;
};
