#include "engine/render/OverByRuns.h"

#include "engine/render/QuadCoverage.h"
#include "engine/texture/AlphaRuns.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

namespace {

#ifdef __SSE2__
// Premultiplied pixels in SSE2 registers, two to a register in 16-bit channels, reckoned as
// pixman's own SSE2 code does (the same results as its plain C): a product of two channels
// divided by 255 is (x·y + 128) · 257 >> 16.
const __m128i ZERO = _mm_setzero_si128();
const __m128i HALF = _mm_set1_epi16(0x80);
const __m128i DIVIDE = _mm_set1_epi16(0x101);
const __m128i FULL = _mm_set1_epi16(0xff);

// The channels of x times those of y, / 255, rounded.
__m128i times(__m128i x, __m128i y)
{
    return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(x, y), HALF), DIVIDE);
}

__m128i alphas(__m128i pixels)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xff), 0xff);
}

// src over dst, the sum saturated.
__m128i over(__m128i src, __m128i dst)
{
    return _mm_adds_epu8(src, times(dst, _mm_xor_si128(alphas(src), FULL)));
}

__m128i widen(uint32_t pixel)
{
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pixel)), ZERO);
}

uint32_t narrow(__m128i pixel)
{
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(pixel, ZERO)));
}

// A tint as the channels it multiplies: blue, green, red and (untouched) alpha.
struct Tint {
    explicit Tint(const Color3B& c)
        : white(c == Color3B::WHITE), lanes(_mm_set_epi16(255, c.r, c.g, c.b, 255, c.r, c.g, c.b))
    {
    }
    __m128i operator()(__m128i pixels) const { return white ? pixels : times(pixels, lanes); }

    bool white;
    __m128i lanes;
};

// Four pixels at a time, then one by one: s tinted (and over d), into d.
template <bool OVER>
void lay(const uint32_t* s, uint32_t* d, int count, const Tint& tint)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i low = tint(_mm_unpacklo_epi8(src, ZERO)), high = tint(_mm_unpackhi_epi8(src, ZERO));
        if (OVER) {
            const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            low = over(low, _mm_unpacklo_epi8(dst, ZERO));
            high = over(high, _mm_unpackhi_epi8(dst, ZERO));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) {
        const __m128i src = tint(widen(s[i]));
        d[i] = narrow(OVER ? over(src, widen(d[i])) : src);
    }
}

// s tinted, through a mask of share, over d.
uint32_t layCovered(uint32_t s, uint8_t share, uint32_t d, const Tint& tint)
{
    return narrow(over(times(tint(widen(s)), _mm_set1_epi16(share)), widen(d)));
}
#else
constexpr uint32_t RB_MASK = 0x00ff00ff;
constexpr uint32_t RB_ONE_HALF = 0x00800080;
constexpr uint32_t RB_MASK_PLUS_ONE = 0x10000100;

// Two channels (bits 0-7 and 16-23) of x times a / 255, rounded.
uint32_t times(uint32_t x, uint32_t a)
{
    const uint32_t t = x * a + RB_ONE_HALF;
    return ((t + ((t >> 8) & RB_MASK)) >> 8) & RB_MASK;
}

// Two channels of x plus y, saturated.
uint32_t plus(uint32_t x, uint32_t y)
{
    uint32_t t = x + y;
    t |= RB_MASK_PLUS_ONE - ((t >> 8) & RB_MASK);
    return t & RB_MASK;
}

uint32_t over(uint32_t s, uint32_t d)
{
    const uint32_t inverse = 255 - (s >> 24);
    return plus(times(d & RB_MASK, inverse), s & RB_MASK) | plus(times((d >> 8) & RB_MASK, inverse), (s >> 8) & RB_MASK)
                                                                << 8;
}

struct Tint {
    explicit Tint(const Color3B& c) : white(c == Color3B::WHITE), colour(c) {}
    uint32_t operator()(uint32_t s) const
    {
        if (white) {
            return s;
        }
        auto channel = [s](int shift, uint32_t by) {
            const uint32_t t = ((s >> shift) & 0xff) * by + 0x80;
            return ((t + (t >> 8)) >> 8) << shift;
        };
        return channel(0, colour.b) | channel(8, colour.g) | channel(16, colour.r) | (s & 0xff000000u);
    }

    bool white;
    Color3B colour;
};

template <bool OVER>
void lay(const uint32_t* s, uint32_t* d, int count, const Tint& tint)
{
    for (int i = 0; i < count; ++i) {
        d[i] = OVER ? over(tint(s[i]), d[i]) : tint(s[i]);
    }
}

uint32_t layCovered(uint32_t s, uint8_t share, uint32_t d, const Tint& tint)
{
    const uint32_t t = tint(s);
    return over(times(t & RB_MASK, share) | times((t >> 8) & RB_MASK, share) << 8, d);
}
#endif

// Picture columns from <= c < to of one row by its runs; under: the target row, x: the target
// column of picture column 0.
void layRuns(std::span<const AlphaRuns::Run> runs, const uint32_t* source, uint32_t* under, int x, int from, int to,
             const Tint& tint)
{
    for (const AlphaRuns::Run& run : runs) {
        if (run.begin >= to) {
            break;
        }
        const int begin = std::max<int>(run.begin, from), end = std::min<int>(run.end, to);
        if (begin >= end || run.kind == AlphaRuns::Kind::CLEAR) {
            continue;
        }
        uint32_t* d = under + x + begin;
        if (run.kind == AlphaRuns::Kind::BLEND) {
            lay<true>(source + begin, d, end - begin, tint);
        } else if (tint.white) {
            std::memcpy(d, source + begin, static_cast<std::size_t>(end - begin) * 4);
        } else {
            lay<false>(source + begin, d, end - begin, tint);
        }
    }
}

// The same through the coverage of target row y, pixel by pixel.
void layCovered(const QuadCoverage& coverage, int y, const uint32_t* source, uint32_t* under, int x, int from, int to,
                const Tint& tint)
{
    constexpr int CHUNK = 64;
    uint8_t shares[CHUNK];
    for (int c = from; c < to; c += CHUNK) {
        const int count = std::min(CHUNK, to - c);
        coverage.coverage(x + c, y, count, shares);
        for (int i = 0; i < count; ++i) {
            const uint32_t s = source[c + i];
            if (s != 0 && shares[i] != 0) {
                uint32_t& d = under[x + c + i];
                d = layCovered(s, shares[i], d, tint);
            }
        }
    }
}

} // namespace

void overByRuns(const PixelView& pixels, const Color3B& tint, int x, int y, uint32_t* target, int stride,
                const PixelBox& box, const QuadCoverage* coverage)
{
    const Tint tinted(tint);
    const int x0 = std::max(box.x0, x), x1 = std::min(box.x1, x + pixels.width);
    const int y0 = std::max(box.y0, y), y1 = std::min(box.y1, y + pixels.height);
    // Picture columns from, to.
    const int from = x0 - x, to = x1 - x;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* source = pixels.pixels + static_cast<std::ptrdiff_t>(row - y) * (pixels.stride / 4);
        uint32_t* under = target + static_cast<std::ptrdiff_t>(row) * (stride / 4);
        const std::span<const AlphaRuns::Run> runs = pixels.runs->row(row - y);
        if (!coverage) {
            layRuns(runs, source, under, x, from, to, tinted);
            continue;
        }
        const QuadCoverage::Span span = coverage->row(row);
        const int begin = std::max(from, span.x0 - x), end = std::min(to, span.x1 - x);
        if (begin >= end) {
            continue;
        }
        const int inBegin = std::clamp(span.in0 - x, begin, end), inEnd = std::clamp(span.in1 - x, inBegin, end);
        layCovered(*coverage, row, source, under, x, begin, inBegin, tinted);
        layRuns(runs, source, under, x, inBegin, inEnd, tinted);
        layCovered(*coverage, row, source, under, x, inEnd, end, tinted);
    }
}

} // namespace engine
