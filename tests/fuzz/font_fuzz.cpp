// A pack's font file: any file gives a font (itself, or the fallback when it cannot be read)
// whose glyphs are whole.
#include "engine/render/Font.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fonts are cached by name: each input gets a name of its own, and the cache is emptied now
    // and then (not each time, which would read the fallback font anew for every input).
    static unsigned inputs = 0;
    engine::FontCache& fonts = engine::FontCache::getInstance();
    if (++inputs % 256 == 0)
        fonts.clear();
    const std::string name = "pack" + std::to_string(inputs) + ".ttf";
    const std::string path = fuzz::Workspace::get().write(name, data, size);
    engine::Font* font = fonts.getFont(name, 24);
    std::remove(path.c_str());
    fuzz::check(font != nullptr, "a font, or the fallback, for every file");
    for (const char32_t codepoint : {U'A', U'g', U' ', U'\u4e2d', U'\U0001f600', U'\0'}) {
        const engine::Glyph& glyph = font->getGlyph(codepoint);
        fuzz::check(glyph.width >= 0 && glyph.height >= 0, "a glyph has a size");
        fuzz::check(glyph.coverage.size() ==
                        static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height),
                    "a glyph's coverage fills its box");
    }
    return 0;
}
