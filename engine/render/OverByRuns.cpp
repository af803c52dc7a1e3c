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
// Premultiplied pixels in SSE2 registers, reckoned as pixman's own SSE2 code does (the same
// results as its plain C): a product of two channels divided by 255 is (x·y + 128) · 257 >> 16.
const __m128i ZERO = _mm_setzero_si128();
const __m128i HALF = _mm_set1_epi16(0x80);
const __m128i DIVIDE = _mm_set1_epi16(0x101);
const __m128i FULL = _mm_set1_epi16(0xff);

// 16-bit channels x times y / 255, rounded.
__m128i times(__m128i x, __m128i y)
{
    return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(x, y), HALF), DIVIDE);
}

// The alpha of each of two pixels (16-bit channels) in all four of its channels.
__m128i alphas(__m128i pixels)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xff), 0xff);
}

// Two pixels (16-bit channels) of src over dst.
__m128i over2(__m128i src, __m128i dst)
{
    return _mm_adds_epu8(src, times(dst, _mm_xor_si128(alphas(src), FULL)));
}

// Four pixels of src over dst.
__m128i over4(__m128i src, __m128i dst)
{
    const __m128i low = over2(_mm_unpacklo_epi8(src, ZERO), _mm_unpacklo_epi8(dst, ZERO));
    const __m128i high = over2(_mm_unpackhi_epi8(src, ZERO), _mm_unpackhi_epi8(dst, ZERO));
    return _mm_packus_epi16(low, high);
}

uint32_t overPixel(uint32_t s, uint32_t d)
{
    const __m128i src = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(s)), ZERO);
    const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), ZERO);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(over2(src, dst), ZERO)));
}

// s IN a mask of m, then over d.
uint32_t overPixel(uint32_t s, uint8_t m, uint32_t d)
{
    const __m128i src = times(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(s)), ZERO), _mm_set1_epi16(m));
    const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), ZERO);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(over2(src, dst), ZERO)));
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

uint32_t overPixel(uint32_t s, uint32_t d)
{
    const uint32_t inverse = 255 - (s >> 24);
    return plus(times(d & RB_MASK, inverse), s & RB_MASK) | plus(times((d >> 8) & RB_MASK, inverse), (s >> 8) & RB_MASK)
                                                                << 8;
}

uint32_t overPixel(uint32_t s, uint8_t m, uint32_t d)
{
    return overPixel(times(s & RB_MASK, m) | times((s >> 8) & RB_MASK, m) << 8, d);
}
#endif

void blend(const uint32_t* s, uint32_t* d, int count)
{
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(src, dst));
    }
#endif
    for (; i < count; ++i) {
        d[i] = overPixel(s[i], d[i]);
    }
}

// Picture columns from <= c < to of one row by its runs; under: the target row, x: the target
// column of picture column 0.
void overRuns(std::span<const AlphaRuns::Run> runs, const uint32_t* source, uint32_t* under, int x, int from, int to)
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
        if (run.kind == AlphaRuns::Kind::OPAQUE) {
            std::memcpy(d, source + begin, static_cast<std::size_t>(end - begin) * 4);
        } else {
            blend(source + begin, d, end - begin);
        }
    }
}

// The same through the coverage of target row y, pixel by pixel.
void overCovered(const QuadCoverage& coverage, int y, const uint32_t* source, uint32_t* under, int x, int from, int to)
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
                d = shares[i] == 255 ? overPixel(s, d) : overPixel(s, shares[i], d);
            }
        }
    }
}

} // namespace

void overByRuns(const PixelView& pixels, int x, int y, uint32_t* target, int stride, const PixelBox& box,
                const QuadCoverage* coverage)
{
    const int x0 = std::max(box.x0, x), x1 = std::min(box.x1, x + pixels.width);
    const int y0 = std::max(box.y0, y), y1 = std::min(box.y1, y + pixels.height);
    // Picture columns from, to.
    const int from = x0 - x, to = x1 - x;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* source = pixels.pixels + static_cast<std::ptrdiff_t>(row - y) * (pixels.stride / 4);
        uint32_t* under = target + static_cast<std::ptrdiff_t>(row) * (stride / 4);
        const std::span<const AlphaRuns::Run> runs = pixels.runs->row(row - y);
        if (!coverage) {
            overRuns(runs, source, under, x, from, to);
            continue;
        }
        const QuadCoverage::Span span = coverage->row(row);
        const int begin = std::max(from, span.x0 - x), end = std::min(to, span.x1 - x);
        if (begin >= end) {
            continue;
        }
        const int inBegin = std::clamp(span.in0 - x, begin, end), inEnd = std::clamp(span.in1 - x, inBegin, end);
        overCovered(*coverage, row, source, under, x, begin, inBegin);
        overRuns(runs, source, under, x, inBegin, inEnd);
        overCovered(*coverage, row, source, under, x, inEnd, end);
    }
}

} // namespace engine
