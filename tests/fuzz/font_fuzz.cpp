// A pack's font file: any file gives a font (itself, or the fallback when it cannot be read)
// whose glyphs are whole.
#include "engine/render/Font.h"
#include "tests/fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Workspace::get().write("pack.ttf", data, size);
    engine::FontCache& fonts = engine::FontCache::getInstance();
    // Each input is a new file under the one name.
    fonts.clear();
    engine::Font* font = fonts.getFont("pack.ttf", 24);
    fuzz::check(font != nullptr, "a font, or the fallback, for every file");
    for (const char32_t codepoint : {U'A', U'g', U' ', U'\u4e2d', U'\U0001f600', U'\0'}) {
        const engine::Glyph& glyph = font->getGlyph(codepoint);
        fuzz::check(glyph.width >= 0 && glyph.height >= 0, "a glyph has a size");
        fuzz::check(glyph.coverage.size() == static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height),
                    "a glyph's coverage fills its box");
    }
    return 0;
}
