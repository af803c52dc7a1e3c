/*
 * Loads font faces through FreeType and hands out glyph bitmaps and metrics. A request goes from
 * name to path, from path to file bytes, and from path and whole pixel size to a Font, with a
 * cache at each step. Fonts belong to the cache and the pointers given out are borrowed. Glyphs
 * are rendered on first use and kept in their Font.
 */
#include "engine/render/Font.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace engine {

namespace {

FT_Face faceOf(void* face)
{
    return static_cast<FT_Face>(face);
}

} // namespace

Font::~Font()
{
    // The face is closed in the destructor body, before the members go, because FreeType still
    // reads m_fileBytes until then.
    if (m_face) {
        FT_Done_Face(faceOf(m_face));
    }
}

const Glyph& Font::getGlyph(char32_t codepoint)
{
    auto found = m_glyphs.find(codepoint);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    // The empty entry is stored before loading, so a character that fails to load is remembered as
    // a blank glyph with zero advance and not tried again. Map references stay valid as more
    // glyphs are added.
    Glyph& glyph = m_glyphs[codepoint];
    FT_Face face = faceOf(m_face);
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // FreeType gives the advance in 1/64 pixel: 640 becomes 10.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // A bitmap in another pixel mode keeps its advance and bearings but gets no coverage, so it
    // takes up space without drawing.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
        for (int y = 0; y < glyph.height; ++y) {
            // Rows are copied one by one because pitch, the step between rows, can differ from the
            // width; coverage is packed without padding.
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            std::copy(row, row + glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
        }
    }
    return glyph;
}

bool Font::hasGlyph(char32_t codepoint) const
{
    // Index 0 is the face's missing glyph.
    return FT_Get_Char_Index(faceOf(m_face), codepoint) != 0;
}

FontCache& FontCache::getInstance()
{
    static FontCache cache;
    return cache;
}

FontCache::FontCache()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        m_library = library;
    }
}

FontCache::~FontCache()
{
    // Faces must be closed before the library that made them is shut down.
    m_fonts.clear();
    if (m_library) {
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    }
}

void FontCache::clear()
{
    m_fonts.clear();
    m_files.clear();
    m_resolved.clear();
}

std::shared_ptr<const std::vector<uint8_t>> FontCache::readFace(const std::string& fileName, std::string& path)
{
    auto resolved = m_resolved.find(fileName);
    if (resolved == m_resolved.end()) {
        std::string full = fileName.empty() ? "" : FileSystem::getInstance().fullPathForFilename(fileName);
        if (full.empty()) {
            ENGINE_LOG("render", "font %s not found, using %s", fileName.c_str(), DEFAULT_FONT_PATH);
            full = DEFAULT_FONT_PATH;
        }
        // The fallback is stored under the requested name too, so later requests skip the search
        // and the log line.
        resolved = m_resolved.emplace(fileName, full).first;
    }
    path = resolved->second;
    auto file = m_files.find(path);
    if (file != m_files.end()) {
        return file->second;
    }
    const Data data = FileSystem::getInstance().getDataFromFile(path);
    if (data.isNull()) {
        return nullptr;
    }
    auto bytes = std::make_shared<const std::vector<uint8_t>>(data.bytes());
    m_files.emplace(path, bytes);
    return bytes;
}

Font* FontCache::getFont(const std::string& fileName, float pixelSize)
{
    if (!m_library) {
        return nullptr;
    }
    // The size is rounded to whole pixels, at least 1: 11.6 and 12.4 both give 12 and share one
    // Font.
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    std::string path;
    std::shared_ptr<const std::vector<uint8_t>> bytes = readFace(fileName, path);
    FT_Face face = nullptr;
    auto openFace = [&]() {
        return bytes && FT_New_Memory_Face(static_cast<FT_Library>(m_library), bytes->data(),
                                           static_cast<FT_Long>(bytes->size()), 0, &face) == 0;
    };
    auto cached = m_fonts.find({path, size});
    if (cached != m_fonts.end()) {
        return cached->second.get();
    }
    if (!openFace()) {
        if (path == DEFAULT_FONT_PATH) {
            return nullptr;
        }
        ENGINE_LOG("render", "font %s is unreadable, using %s", path.c_str(), DEFAULT_FONT_PATH);
        // Redirects the name to the fallback and retries. The retry resolves to DEFAULT_FONT_PATH,
        // where a second failure returns null above, so the recursion goes one level deep.
        m_resolved[fileName] = DEFAULT_FONT_PATH;
        return getFont(fileName, pixelSize);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    std::unique_ptr<Font> font(new Font());
    font->m_path = path;
    font->m_fileBytes = bytes;
    font->m_face = face;
    font->m_pixelSize = static_cast<float>(size);
    font->m_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    font->m_lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    Font* result = font.get();
    m_fonts.emplace(std::make_pair(path, size), std::move(font));
    return result;
}

} // namespace engine
