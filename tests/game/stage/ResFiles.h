#pragma once

#include "engine/platform/Data.h"
#include "engine/platform/FileSystem.h"
#include "engine/texture/Image.h"
#include "game/data/EncryptUtil.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stagetest {

// A resource root of the test's own, made before the harness points the engine at it.
class ResFiles {
public:
    ResFiles() { m_dir.file(""); }

    const std::string& root() const { return m_dir.path(); }
    std::string path(const std::string& name) const { return m_dir.file(name); }

    void encrypted(const std::string& name, const std::string& text) const
    {
        EncryptUtil::writeToFile(engine::Data::fromString(text), path(name), true);
    }
    void plain(const std::string& name, const std::string& text) const { m_dir.write(name, text); }

    // A w x h PNG, every pixel of colour (r, g, b) with the alpha that alphaAt gives (x from
    // the left, y from the top).
    void png(const std::string& name, int w, int h, const std::function<uint8_t(int x, int y)>& alphaAt) const
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t a = alphaAt(x, y);
                // Premultiplied white.
                pixels.push_back(a << 24 | a << 16 | a << 8 | a);
            }
        }
        engine::Image image;
        image.initWithPixels(std::move(pixels), w, h);
        image.saveToPNG(path(name), true);
    }

private:
    test::TempDir m_dir;
};

// CSV records end with CR LF.
inline std::string csv(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline void useRoot(const std::string& root)
{
    engine::FileSystem::getInstance().setResourceRoot(root);
    engine::FileSystem::getInstance().setSearchPaths({""});
}

} // namespace stagetest
