#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A straight-alpha RGBA picture in floats, y down, drawn with 4x4 supersampled coverage so that
// every edge has real, smooth alpha.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool parseColour(const std::string& text, Rgba& out);

class Raster {
public:
    Raster(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgba& at(int x, int y) { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    const Rgba& at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }

    // Source-over of colour on every pixel in proportion to the share of its samples that
    // inside() accepts; only pixels of the box [x0, x1) x [y0, y1) are tested.
    void fillShape(const std::function<bool(double x, double y)>& inside, const Rgba& colour, int x0, int y0, int x1,
                   int y1);
    // Colour from top to bottom, replacing the pixels.
    void verticalGradient(const Rgba& top, const Rgba& bottom);
    // Copies src with its top-left corner at (x, y), replacing the pixels.
    void blit(const Raster& src, int x, int y);

    // PNG bytes; empty on failure.
    std::vector<uint8_t> encodePng() const;
    bool savePng(const std::string& path) const;

private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

// Point-in-shape tests shared by the pictures and the stage silhouettes (y down).
bool insideEllipse(double x, double y, double cx, double cy, double rx, double ry);
bool insideRoundedRect(double x, double y, double left, double top, double w, double h, double radius);
bool insidePolygon(double x, double y, const std::vector<double>& xy);
