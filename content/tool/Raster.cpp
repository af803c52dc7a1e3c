/*
 * Paints into a float pixel buffer and turns it into a PNG. A picture starts fully transparent;
 * shapes blend over what is there, while gradients and copies overwrite it, so the order of calls
 * decides the result. The point tests at the end keep no state and suit the predicate that the
 * shape fill samples. Colours stay unpremultiplied floats until encoding, which rounds them to
 * bytes and premultiplies them.
 */
#include "content/tool/Raster.h"

#include "engine/texture/PixelBuffer.h"
#include "engine/texture/PngCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Samples per axis, so a pixel has 16 and its coverage moves in steps of 1/16.
constexpr int SAMPLES = 4;

uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

bool parseColour(const std::string& text, Rgba& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    unsigned channels[4] = {0, 0, 0, 255};
    // i steps over the digit pairs: "#ff8000" gives 255, 128, 0 and leaves alpha at its preset
    // 255. out is written only after every pair has parsed.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(text.c_str() + 1 + i, "%2x", &value) != 1)
            return false;
        channels[i / 2] = value;
    }
    out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
    return true;
}

Raster::Raster(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height)
{
}

void Raster::fillShape(const std::function<bool(double, double)>& inside, const Rgba& colour, int x0, int y0, int x1,
                       int y1)
{
    // Clipping keeps at() in range, as it checks nothing itself; a box wholly outside the picture
    // leaves the loops empty.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width);
    y1 = std::min(y1, m_height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx)
                    hits += inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES) ? 1 : 0;
            if (hits == 0)
                continue;
            const float a = colour.a * static_cast<float>(hits) / (SAMPLES * SAMPLES);
            Rgba& d = at(x, y);
            // The colours are not premultiplied, so the weighted sum is divided by the new alpha.
            // An opaque colour hitting 8 of 16 samples of a clear pixel gives a = 0.5 and outA =
            // 0.5, and keeps its full colour.
            const float outA = a + d.a * (1 - a);
            if (outA <= 0)
                continue;
            d.r = (colour.r * a + d.r * d.a * (1 - a)) / outA;
            d.g = (colour.g * a + d.g * d.a * (1 - a)) / outA;
            d.b = (colour.b * a + d.b * d.a * (1 - a)) / outA;
            d.a = outA;
        }
    }
}

void Raster::verticalGradient(const Rgba& top, const Rgba& bottom)
{
    for (int y = 0; y < m_height; ++y) {
        // Dividing by height - 1 makes the last row exactly bottom; a single row takes top.
        const float t = m_height > 1 ? static_cast<float>(y) / (m_height - 1) : 0;
        const Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                     top.a + (bottom.a - top.a) * t};
        for (int x = 0; x < m_width; ++x)
            at(x, y) = c;
    }
}

void Raster::blit(const Raster& src, int x, int y)
{
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx)
            if (x + sx >= 0 && x + sx < m_width && y + sy >= 0 && y + sy < m_height)
                at(x + sx, y + sy) = src.at(sx, sy);
}

std::vector<uint8_t> Raster::encodePng() const
{
    engine::PixelBuffer buffer;
    buffer.width = m_width;
    buffer.height = m_height;
    buffer.pixels.reserve(m_pixels.size());
    for (const Rgba& p : m_pixels)
        buffer.pixels.push_back(engine::premultipliedPixel({toByte(p.r), toByte(p.g), toByte(p.b), toByte(p.a)}));
    return engine::pngcodec::encode(buffer, true);
}

bool Raster::savePng(const std::string& path) const
{
    const std::vector<uint8_t> bytes = encodePng();
    // Encoding comes before opening, so a failed encode leaves an existing file untouched.
    if (bytes.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs first so that the file is closed even after a short write; it can also report a
    // failed flush.
    return std::fclose(file) == 0 && ok;
}

bool insideEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool insideRoundedRect(double x, double y, double left, double top, double w, double h, double radius)
{
    if (x < left || y < top || x > left + w || y > top + h)
        return false;
    // The cap keeps the clamp bounds below in order: a 10 by 4 box with radius 5 uses 2.
    radius = std::min(radius, std::min(w, h) / 2);
    const double cx = std::clamp(x, left + radius, left + w - radius);
    const double cy = std::clamp(y, top + radius, top + h - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool insidePolygon(double x, double y, const std::vector<double>& xy)
{
    bool inside = false;
    const std::size_t n = xy.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1];
        const double xj = xy[2 * j], yj = xy[2 * j + 1];
        // The first test is true only for edges that cross the point's row, so level edges never
        // cause a division by zero and a vertex shared by two edges isn't counted twice.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}
