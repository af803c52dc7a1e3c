#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One rendered glyph: coverage rows top first, placed by its bearing from the pen on the
// baseline (left to the right, top upwards).
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0;
    std::vector<uint8_t> coverage;
};

// A TrueType face at one pixel size, with its glyphs cached.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float getPixelSize() const { return m_pixelSize; }
    float getAscender() const { return m_ascender; }
    float getLineHeight() const { return m_lineHeight; }
    const std::string& getPath() const { return m_path; }
    const Glyph& getGlyph(char32_t codepoint);
    // Whether the face has the character; without it getGlyph draws the face's missing glyph.
    bool hasGlyph(char32_t codepoint) const;

private:
    friend class FontCache;
    Font() = default;

    std::string m_path;
    std::shared_ptr<const std::vector<uint8_t>> m_fileBytes; // FreeType reads the face from here
    void* m_face = nullptr;
    float m_pixelSize = 0;
    float m_ascender = 0;
    float m_lineHeight = 0;
    std::map<char32_t, Glyph> m_glyphs;
};

// Fonts by file name and size. A name is looked up through the search paths; a missing or
// unreadable font falls back to DEFAULT_FONT_PATH (logged once per name).
class FontCache {
public:
    static constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static FontCache& getInstance();
    ~FontCache();

    // Null only when not even the fallback font can be read.
    Font* getFont(const std::string& fileName, float pixelSize);
    // Forgets every font and file read, so that a name is read again; fonts given out before
    // are gone.
    void clear();

private:
    FontCache();
    std::shared_ptr<const std::vector<uint8_t>> readFace(const std::string& fileName, std::string& path);

    void* m_library = nullptr;
    std::map<std::string, std::string> m_resolved; // name -> font path used
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> m_files;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> m_fonts;
};

} // namespace engine
