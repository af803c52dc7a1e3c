/*
 * Value types for 2-D geometry and colours, with an affine transform that maps points and
 * rectangles. Rectangles are an origin plus a size, and their maximum edges are computed on
 * demand. Transforms compose with operator* and act on the right-hand operand first; applyToRect
 * maps the four corners and takes their bounds through boundsOf. All of it is plain data without
 * shared mutable state.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison with no tolerance: values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }

    // The type is still incomplete here, so these can only be declared as const; the inline
    // constexpr definitions after the class make them usable in constant expressions and let every
    // including file share one object.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0, 0};

// The origin is the minimum corner as long as width and height are not negative; the edge getters
// and both hit tests rely on that, since nothing here normalises a negative size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges included, as a touch on a button's border hits it.
    constexpr bool containsPoint(const Vec2& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const
    {
        // Two rectangles are apart only if one ends strictly before the other begins on some axis.
        // Touching edges therefore count: x ranges 0..10 and 10..20 intersect if the y ranges meet
        // too.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    // With a = d = 2, b = c = 0 and tx = 10, ty = 0, the point (3, 4) maps to (16, 8).
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this ∘ other: apply other first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const
    {
        // Listed in member order a, b, c, d, tx, ty. The other map's translation passes through
        // this one's linear part, so order matters: scaling by 2 after a move by 5 in x gives tx =
        // 10, while the move after the scaling gives tx = 5.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    AffineTransform inverse() const
    {
        const float det = a * d - b * c;
        // A map that flattens the plane has no inverse and yields the identity, so a caller that
        // must tell the two apart has to check the determinant itself.
        if (det == 0) {
            return {};
        }
        const float inv = 1.0f / det;
        // The translation is undone through the inverted linear part. For scale 2 and tx = 10, det
        // is 4, a becomes 0.5 and tx becomes -20 * 0.25 = -5, which takes x = 16 back to 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    // Axis-aligned box of a transformed rectangle.
    Rect applyToRect(const Rect& r) const;

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

// The extremes of a set of points, kept as they are: a Rect would round max = min + size.
struct Bounds {
    float minX, minY, maxX, maxY;
};

// The axis-aligned bounds of count points (count >= 1).
inline Bounds boundsOf(const Vec2* points, int count)
{
    // Seeding from the first point rather than from zeros keeps the origin out of the bounds when
    // all points lie to one side of it. This read is why count must be at least 1.
    Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        b.minX = std::min(b.minX, points[i].x);
        b.maxX = std::max(b.maxX, points[i].x);
        b.minY = std::min(b.minY, points[i].y);
        b.maxY = std::max(b.maxY, points[i].y);
    }
    return b;
}

// Defined here because it needs boundsOf, which is declared after the struct; inline lets the
// header be included in several source files.
inline Rect AffineTransform::applyToRect(const Rect& r) const
{
    // All four corners are needed, since rotation, skew or mirroring can make any of them an
    // extreme. A quarter turn (a = 0, b = 1, c = -1, d = 0) takes the rectangle 0, 0, 4, 2 to
    // origin (-2, 0) with size 2 by 4.
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    const Bounds b = boundsOf(p, 4);
    return {b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY};
}

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;
    static const Color3B RED;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::RED{255, 0, 0};

// Defaults to opaque white; equality includes alpha, so the same colour at two opacities compares
// unequal.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
    static const Color4B GRAY;
};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::GRAY{166, 166, 166, 255};

} // namespace engine
