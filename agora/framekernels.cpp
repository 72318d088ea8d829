/*
 * Converts same-size pictures between I420 and packed RGBA with integer arithmetic meant to give
 * the same bytes as FFmpeg's point scaler. The checked entry points test the size and enabled(),
 * then hand over to the unchecked loops, which choose an AVX-512, AVX2 or plain C routine row by
 * row. The vector routines work in whole blocks and leave the end of the row to the C routines, so
 * the three forms must stay equal in every rounding step. enabled() runs a probe picture through
 * both the scaler and these loops once per process and keeps the answer in a static.
 */
#include "framekernels.h"

#include <QDebug>

#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Gates the vector routines and the processor check. Where it is not defined, enabled() is false
// and the unchecked functions run the C rows.
#define KTVO_FRAME_KERNELS_X86 1
// GCC 12 takes the AVX-512 headers' undefined start values for unset ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace FrameKernels {

namespace {

// The scaler's arithmetic. I420 to RGBA: each term is a 16-bit product's
// high half of the sample scaled by 8 and centred, so each is floored on its
// own before the sum is clamped:
//   y' = ((Y * 8 - 128) * 9539) >> 16
//   R = y' + ((V * 8 - 1024) * 13075 >> 16)
//   G = y' + ((U * 8 - 1024) * -3209 >> 16) + ((V * 8 - 1024) * -6660 >> 16)
//   B = y' + ((U * 8 - 1024) * 16525 >> 16)
// RGBA to I420, with chroma from the pixel pair (2c, 2c + 1) of row 2r + 1:
//   Y = (8414 R + 16519 G + 3208 B + 540928) >> 15
//   U = (-4865 R2 - 9528 G2 + 14392 B2 + 8421888) >> 16   (R2 = R0 + R1, ...)
//   V = (14392 R2 - 12061 G2 - 2332 B2 + 8421888) >> 16
constexpr int kCy = 9539, kCvr = 13075, kCug = -3209, kCvg = -6660, kCub = 16525;
// The four constants map black to 540928 >> 15 = 16 and white to (28141 * 255 + 540928) >> 15 =
// 235. Y therefore stays within 16 to 235 and needs no clamp.
constexpr int kYr = 8414, kYg = 16519, kYb = 3208, kYk = 540928;
// The weights of U, and likewise those of V, add up to -1, so a grey pair lands on 128: for white,
// (-510 + 8421888) >> 16 = 128.
constexpr int kUr = -4865, kUg = -9528, kUb = 14392, kVr = 14392, kVg = -12061, kVb = -2332;
constexpr int kUvK = 8421888;

// Gives the same result as the unsigned saturating packs in the AVX2 rows, which is why the C tail
// can join on without a visible seam.
uint8_t clamp8(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Converts pixels from `from` up to width, so it serves both as the whole row and as the tail
// after a vector loop. `from` is an absolute pixel index; the pointers stay at the row's start.
void rgbaRowC(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int from, int width) {
    for (int x = from; x < width; ++x) {
        // Y = 16 gives 0, and Y = 235 gives (1752 * 9539) >> 16 = 255. Samples outside that range
        // go below 0 or above 255 and are only clamped after the chroma term is added.
        const int l = ((y[x] * 8 - 128) * kCy) >> 16;
        const int cu = u[x / 2] * 8 - 1024, cv = v[x / 2] * 8 - 1024;
        uint8_t* o = out + x * 4;
        o[0] = clamp8(l + ((cv * kCvr) >> 16));
        // The two green products are shifted separately. Adding them before one shift could differ
        // by one from the scaler and from the vector rows.
        o[1] = clamp8(l + ((cu * kCug) >> 16) + ((cv * kCvg) >> 16));
        o[2] = clamp8(l + ((cu * kCub) >> 16));
        o[3] = 255;
    }
}

// The cast needs no clamp because the weighted sum cannot leave 16 to 235. Alpha, q[3], is
// ignored.
void lumaRowC(const uint8_t* p, uint8_t* y, int from, int width) {
    for (int x = from; x < width; ++x) {
        const uint8_t* q = p + x * 4;
        y[x] = static_cast<uint8_t>((kYr * q[0] + kYg * q[1] + kYb * q[2] + kYk) >> 15);
    }
}

// `from` and chromaWidth count chroma samples, not pixels: each sample consumes two pixels, or 8
// bytes. A pure red pair has r = 510 and gives U = 5940738 >> 16 = 90 and V = 15761808 >> 16 =
// 240.
void chromaRowC(const uint8_t* p, uint8_t* u, uint8_t* v, int from, int chromaWidth) {
    for (int c = from; c < chromaWidth; ++c) {
        const uint8_t* a = p + c * 8;
        const int r = a[0] + a[4], g = a[1] + a[5], b = a[2] + a[6];
        u[c] = clamp8((kUr * r + kUg * g + kUb * b + kUvK) >> 16);
        v[c] = clamp8((kVr * r + kVg * g + kVb * b + kUvK) >> 16);
    }
}

#ifdef KTVO_FRAME_KERNELS_X86

// Enables the instruction set for a single function, so the rest of the file needs no such flag.
// Functions marked this way may only be called after machine() has confirmed the feature,
// otherwise the processor faults on an illegal instruction.
#define KTVO_AVX2 __attribute__((target("avx2")))
#define KTVO_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))

// One channel of 32 pixels: the chroma term of each pair added twice, in
// the pixels' lane order, packed with saturation.
KTVO_AVX2 inline __m256i channelOf(__m256i lo, __m256i hi, __m256i t) {
    // Unpacking t with itself doubles each term inside its 128-bit lane: c0 c0 c1 c1 and so on for
    // pixels 0-7, and c8 to c11 for 16-23. That is the order of lo; hi matches in the same way.
    // The pack also works per lane and so brings the 32 pixels back into plain order.
    return _mm256_packus_epi16(_mm256_add_epi16(lo, _mm256_unpacklo_epi16(t, t)),
                               _mm256_add_epi16(hi, _mm256_unpackhi_epi16(t, t)));
}

// 32 pixels a turn: the 16-bit terms of 16 chroma pairs, each added to its
// two pixels, packed with saturation and interleaved into RGBA.
KTVO_AVX2 void rgbaRowAvx2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int width) {
    // All factors fit a signed 16-bit word, so mulhi yields the floored product >> 16, exactly as
    // the shifts in rgbaRowC do.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c128 = _mm256_set1_epi16(128), c1024 = _mm256_set1_epi16(1024);
    const __m256i cy = _mm256_set1_epi16(kCy), cvr = _mm256_set1_epi16(kCvr);
    const __m256i cug = _mm256_set1_epi16(kCug), cvg = _mm256_set1_epi16(kCvg);
    const __m256i cub = _mm256_set1_epi16(kCub), alpha = _mm256_set1_epi8(-1);
    int x = 0;
    // A block is taken only when 32 whole pixels remain, so the loads and stores stay inside the
    // row. Rows narrower than 32 go entirely to the C tail.
    for (; x + 32 <= width; x += 32) {
        const __m256i y8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + x));
        // Lane by lane: pixels 0-7 and 16-23, then 8-15 and 24-31.
        __m256i lo = _mm256_unpacklo_epi8(y8, zero), hi = _mm256_unpackhi_epi8(y8, zero);
        lo = _mm256_mulhi_epi16(_mm256_sub_epi16(_mm256_slli_epi16(lo, 3), c128), cy);
        hi = _mm256_mulhi_epi16(_mm256_sub_epi16(_mm256_slli_epi16(hi, 3), c128), cy);
        // 16 chroma bytes widen to 16 words in order, c0-7 in the low lane and c8-15 in the high
        // one, as channelOf expects.
        __m256i cu = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x / 2)));
        __m256i cv = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x / 2)));
        cu = _mm256_sub_epi16(_mm256_slli_epi16(cu, 3), c1024);
        cv = _mm256_sub_epi16(_mm256_slli_epi16(cv, 3), c1024);
        const __m256i tr = _mm256_mulhi_epi16(cv, cvr);
        const __m256i tg = _mm256_add_epi16(_mm256_mulhi_epi16(cu, cug), _mm256_mulhi_epi16(cv, cvg));
        const __m256i tb = _mm256_mulhi_epi16(cu, cub);
        const __m256i r = channelOf(lo, hi, tr), g = channelOf(lo, hi, tg), b = channelOf(lo, hi, tb);
        // After the two rounds of unpacking, p0 holds pixels 0-3 and 16-19, p1 4-7 and 20-23, p2
        // 8-11 and 24-27, p3 12-15 and 28-31.
        const __m256i rgLo = _mm256_unpacklo_epi8(r, g), rgHi = _mm256_unpackhi_epi8(r, g);
        const __m256i baLo = _mm256_unpacklo_epi8(b, alpha), baHi = _mm256_unpackhi_epi8(b, alpha);
        const __m256i p0 = _mm256_unpacklo_epi16(rgLo, baLo), p1 = _mm256_unpackhi_epi16(rgLo, baLo);
        const __m256i p2 = _mm256_unpacklo_epi16(rgHi, baHi), p3 = _mm256_unpackhi_epi16(rgHi, baHi);
        auto* o = reinterpret_cast<__m256i*>(out + x * 4);
        // 0x20 joins the low lanes of two registers and 0x31 the high ones, so the stores write
        // pixels 0-7, 8-15, 16-23 and 24-31.
        _mm256_storeu_si256(o, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    // x is a multiple of 32 here, so the tail starts on an even pixel and its x / 2 picks up the
    // next unused chroma sample.
    rgbaRowC(y, u, v, out, x, width);
}

// Registers shared by the AVX2 luma steps. rb carries the red weight in the low word and the blue
// one in the high word, matching a masked pixel; g has zero in its high word, which removes alpha
// from the sum. The constructor needs the target attribute because it runs AVX2 instructions
// itself.
struct LumaConstants {
    __m256i mask, rb, g, k, perm;
    KTVO_AVX2 LumaConstants()
        : mask(_mm256_set1_epi32(0x00FF00FF)),
          rb(_mm256_set1_epi32(kYb << 16 | kYr)),
          g(_mm256_set1_epi32(kYg)),
          k(_mm256_set1_epi32(kYk)),
          perm(_mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)) {}
};

// Eight pixels' Y as 32-bit sums: the pixel split into its R, B and G, A
// words, each pair weighted by one multiply-add.
KTVO_AVX2 inline __m256i lumaOf(const LumaConstants& c, __m256i rb, __m256i ga) {
    // madd multiplies the 16-bit words and adds neighbours: R and B collapse into one 32-bit sum,
    // G and A into another.
    const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(rb, c.rb), _mm256_madd_epi16(ga, c.g));
    return _mm256_srai_epi32(_mm256_add_epi32(sum, c.k), 15);
}

// Takes four registers of eight sums and writes 32 bytes. The packs work per lane and leave pixels
// 0-3, 8-11, 16-19, 24-27 in the low lane and 4-7, 12-15, 20-23, 28-31 in the high one; perm (0,
// 4, 1, 5, ...) puts these groups of four back in order.
KTVO_AVX2 inline void storeLuma(const LumaConstants& c, uint8_t* y, const __m256i s[4]) {
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packs_epi32(s[0], s[1]), _mm256_packs_epi32(s[2], s[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(y), _mm256_permutevar8x32_epi32(bytes, c.perm));
}

// Used for even rows, which contribute luma only.
KTVO_AVX2 void lumaRowAvx2(const uint8_t* p, uint8_t* y, int width) {
    const LumaConstants c;
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        __m256i s[4];
        for (int i = 0; i < 4; ++i) {
            const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + (x + i * 8) * 4));
            // Memory order is R, G, B, A, so the mask keeps R and B as words, and shifting by 8
            // first brings G and A into the same places.
            s[i] = lumaOf(c, _mm256_and_si256(px, c.mask), _mm256_and_si256(_mm256_srli_epi32(px, 8), c.mask));
        }
        storeLuma(c, y + x, s);
    }
    lumaRowC(p, y, x, width);
}

// 32 chroma values from the sums of four registers. The pair sums come in
// the order 0, 1, 4, 5 | 2, 3, 6, 7 of each eight; packed, their bytes pair
// up alternately from the two lanes.
KTVO_AVX2 inline __m256i chromaBytes(const __m256i s[4]) {
    const __m256i order = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                           0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    // The saturating packs do the work of clamp8. For s[0] and s[1] the low lane starts 0, 1, 4,
    // 5, 8, 9, 12, 13 and the high lane 2, 3, 6, 7, 10, 11, 14, 15.
    const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(s[0], s[1]), _mm256_packs_epi32(s[2], s[3]));
    // 0xD8 swaps the two middle quarters, so those two runs sit side by side in one lane. The
    // shuffle then takes two bytes from each in turn: 0, 1, 2, 3, 4 and so on.
    return _mm256_shuffle_epi8(_mm256_permute4x64_epi64(packed, 0xD8), order);
}

// An odd row: its Y, and the chroma of its pixel pairs from the same loads
// (the row is read once).
KTVO_AVX2 void oddRowAvx2(const uint8_t* p, uint8_t* y, uint8_t* u, uint8_t* v, int width) {
    const LumaConstants c;
    // The & 0xFFFF keeps the sign bits of a negative low weight out of the high word. Without it
    // the blue weight would be overwritten, and alpha would get a weight of -1 instead of 0.
    const __m256i urb = _mm256_set1_epi32(kUb << 16 | (kUr & 0xFFFF)), ug = _mm256_set1_epi32(kUg & 0xFFFF);
    // kVb is negative and belongs in the high word, so it is masked and shifted as unsigned;
    // left-shifting a negative int is undefined before C++20.
    const __m256i vrb = _mm256_set1_epi32(int(unsigned(kVb & 0xFFFF) << 16) | kVr), vg = _mm256_set1_epi32(kVg & 0xFFFF);
    const __m256i k = _mm256_set1_epi32(kUvK);
    int x = 0;
    // 64 pixels fill eight luma registers and give 32 U and 32 V bytes, one full store each.
    for (; x + 64 <= width; x += 64) {
        __m256i ys[8], us[4], vs[4];
        for (int i = 0; i < 4; ++i) {
            const uint8_t* at = p + (x + i * 16) * 4;
            const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
            const __m256i rb0 = _mm256_and_si256(p0, c.mask), ga0 = _mm256_and_si256(_mm256_srli_epi32(p0, 8), c.mask);
            const __m256i rb1 = _mm256_and_si256(p1, c.mask), ga1 = _mm256_and_si256(_mm256_srli_epi32(p1, 8), c.mask);
            ys[2 * i] = lumaOf(c, rb0, ga0);
            ys[2 * i + 1] = lumaOf(c, rb1, ga1);
            // Word sums of neighbours never carry: at most 510.
            const __m256i rb = _mm256_hadd_epi32(rb0, rb1), ga = _mm256_hadd_epi32(ga0, ga1);
            // The arithmetic shift floors like the >> 16 in chromaRowC, and the rounding constant
            // is already part of k.
            us[i] = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(rb, urb), _mm256_madd_epi16(ga, ug)), k), 16);
            vs[i] = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(rb, vrb), _mm256_madd_epi16(ga, vg)), k), 16);
        }
        storeLuma(c, y + x, ys);
        storeLuma(c, y + x + 32, ys + 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(u + x / 2), chromaBytes(us));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + x / 2), chromaBytes(vs));
    }
    lumaRowC(p, y, x, width);
    // The chroma tail starts at sample x / 2. With width 70 the loop ends at x = 64, luma
    // continues at pixel 64 and chroma at sample 32 of 35.
    chromaRowC(p, u, v, x / 2, width / 2);
}

// The same with 16 pixels a register: twice the arithmetic per instruction,
// which is what keeps this direction beside a converter that reads each
// pixel with 8-bit weights.
KTVO_AVX512 inline __m512i lumaOf512(__m512i rb, __m512i ga) {
    const __m512i sum = _mm512_add_epi32(_mm512_madd_epi16(rb, _mm512_set1_epi32(kYb << 16 | kYr)),
                                         _mm512_madd_epi16(ga, _mm512_set1_epi32(kYg)));
    return _mm512_srai_epi32(_mm512_add_epi32(sum, _mm512_set1_epi32(kYk)), 15);
}

// Needs no reordering, unlike lumaRowAvx2: cvtepi32_epi8 narrows 16 sums across the whole register
// in order. It truncates instead of saturating, which is fine because Y lies within 16 to 235.
KTVO_AVX512 void lumaRowAvx512(const uint8_t* p, uint8_t* y, int width) {
    const __m512i mask = _mm512_set1_epi32(0x00FF00FF);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m512i px = _mm512_loadu_si512(p + x * 4);
        const __m512i s = lumaOf512(_mm512_and_si512(px, mask), _mm512_and_si512(_mm512_srli_epi32(px, 8), mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x), _mm512_cvtepi32_epi8(s));
    }
    lumaRowC(p, y, x, width);
}

KTVO_AVX512 void oddRowAvx512(const uint8_t* p, uint8_t* y, uint8_t* u, uint8_t* v, int width) {
    const __m512i mask = _mm512_set1_epi32(0x00FF00FF);
    const __m512i urb = _mm512_set1_epi32(kUb << 16 | (kUr & 0xFFFF)), ug = _mm512_set1_epi32(kUg & 0xFFFF);
    const __m512i vrb = _mm512_set1_epi32(int(unsigned(kVb & 0xFFFF) << 16) | kVr), vg = _mm512_set1_epi32(kVg & 0xFFFF);
    const __m512i k = _mm512_set1_epi32(kUvK);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m512i px = _mm512_loadu_si512(p + x * 4);
        __m512i rb = _mm512_and_si512(px, mask), ga = _mm512_and_si512(_mm512_srli_epi32(px, 8), mask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x), _mm512_cvtepi32_epi8(lumaOf512(rb, ga)));
        // Each pair's sum in the low half of its 64 bits (the high half is
        // left over and never stored).
        rb = _mm512_add_epi32(rb, _mm512_srli_epi64(rb, 32));
        ga = _mm512_add_epi32(ga, _mm512_srli_epi64(ga, 32));
        const __m512i su = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_add_epi32(_mm512_madd_epi16(rb, urb), _mm512_madd_epi16(ga, ug)), k), 16);
        const __m512i sv = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_add_epi32(_mm512_madd_epi16(rb, vrb), _mm512_madd_epi16(ga, vg)), k), 16);
        // Narrowing from 64 bits keeps the lowest byte of each pair, which drops the leftover high
        // half. Truncation equals clamping here, since chroma values lie within 16 to 240. Eight
        // bytes are written per plane.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), _mm512_cvtepi64_epi8(su));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm512_cvtepi64_epi8(sv));
    }
    lumaRowC(p, y, x, width);
    chromaRowC(p, u, v, x / 2, width / 2);
}

// Processor features, read once through machine(). avx512 also requires avx2, because the AVX-512
// functions are compiled with both sets enabled.
struct Machine {
    bool avx2 = false;
    bool avx512 = false;
    Machine() {
        __builtin_cpu_init();
        avx2 = __builtin_cpu_supports("avx2");
        avx512 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }
};

// A function-local static is initialised once even when several threads arrive together;
// afterwards the flags are only read.
const Machine& machine() {
    static const Machine m;
    return m;
}

#endif  // KTVO_FRAME_KERNELS_X86

// Each chroma sample covers two by two pixels. An odd height would leave the last row unwritten in
// rgbaToI420Unchecked, which walks the rows in pairs.
bool evenSize(int width, int height) {
    return width >= 2 && height >= 2 && width % 2 == 0 && height % 2 == 0;
}

// A picture whose rows hold every value of each channel and neighbours far
// apart, through the scaler and through the loops. The scaler writes into
// 64-byte rows with room to spare (its vector code overruns a row's end).
bool sameAsScaler() {
    constexpr int w = 128, h = 4;
    std::vector<uint8_t> rgba(w * h * 4), yuv(w * h * 3 / 2);
    uint32_t seed = 0x2545F491u;
    for (size_t i = 0; i < rgba.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Within each pixel pair the first pixel is pseudo-random and the second follows a ramp of
        // the byte index. The seed is fixed, so every run probes the same picture.
        rgba[i] = i % 8 < 4 ? static_cast<uint8_t>(seed >> 24) : static_cast<uint8_t>(i);
    }
    for (size_t i = 0; i < yuv.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        yuv[i] = i % 3 == 0 ? static_cast<uint8_t>(seed >> 24) : static_cast<uint8_t>(i * 7);
    }
    // Zeroed so that the release at the end is valid even when an allocation was never reached.
    uint8_t* ref[4] = {};
    int refStride[4] = {};
    uint8_t* refYuv[4] = {};
    int refYuvStride[4] = {};
    bool same = false;
    SwsContext* toRgba = sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_RGBA, SWS_POINT,
                                        nullptr, nullptr, nullptr);
    SwsContext* toYuv = sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_POINT,
                                       nullptr, nullptr, nullptr);
    if (toRgba && toYuv && av_image_alloc(ref, refStride, w, h + 2, AV_PIX_FMT_RGBA, 64) >= 0 &&
        av_image_alloc(refYuv, refYuvStride, w, h + 2, AV_PIX_FMT_YUV420P, 64) >= 0) {
        // For 128 by 4 the planes start at 0, 512 and 640 in a buffer of 768 bytes.
        const uint8_t* planes[3] = {yuv.data(), yuv.data() + w * h, yuv.data() + w * h * 5 / 4};
        const int strides[3] = {w, w / 2, w / 2};
        const uint8_t* src[4] = {planes[0], planes[1], planes[2], nullptr};
        const int srcStride[4] = {strides[0], strides[1], strides[2], 0};
        const uint8_t* srcRgba[4] = {rgba.data(), nullptr, nullptr, nullptr};
        const int srcRgbaStride[4] = {w * 4, 0, 0, 0};
        std::vector<uint8_t> ours(w * h * 4), oursYuv(w * h * 3 / 2);
        uint8_t* oursPlanes[3] = {oursYuv.data(), oursYuv.data() + w * h, oursYuv.data() + w * h * 5 / 4};
        if (sws_scale(toRgba, src, srcStride, 0, h, ref, refStride) == h &&
            sws_scale(toYuv, srcRgba, srcRgbaStride, 0, h, refYuv, refYuvStride) == h) {
            // Must call the unchecked forms: the checked ones call enabled(), whose static is
            // being initialised by this very function, and re-entering that initialisation is
            // undefined.
            i420ToRgbaUnchecked(planes, strides, w, h, ours.data(), w * 4, true);
            rgbaToI420Unchecked(rgba.data(), w * 4, w, h, oursPlanes, strides, true);
            same = true;
            // Compared row by row, because the scaler's strides may include padding that carries
            // no picture.
            for (int r = 0; r < h && same; ++r)
                same = std::memcmp(ours.data() + r * w * 4, ref[0] + r * refStride[0], w * 4) == 0 &&
                       std::memcmp(oursPlanes[0] + r * w, refYuv[0] + r * refYuvStride[0], w) == 0;
            for (int r = 0; r < h / 2 && same; ++r)
                same = std::memcmp(oursPlanes[1] + r * w / 2, refYuv[1] + r * refYuvStride[1], w / 2) == 0 &&
                       std::memcmp(oursPlanes[2] + r * w / 2, refYuv[2] + r * refYuvStride[2], w / 2) == 0;
        }
    }
    // av_image_alloc makes one block per picture with the planes pointing into it, so freeing
    // plane 0 releases them all.
    av_freep(&ref[0]);
    av_freep(&refYuv[0]);
    sws_freeContext(toRgba);
    sws_freeContext(toYuv);
    if (!same) qWarning() << "frame converter: the scaler's output differs from the own loops; the scaler converts";
    return same;
}

}  // namespace

bool enabled() {
#ifdef KTVO_FRAME_KERNELS_X86
    // AVX2 is tested first, so the probe does not run on a machine that lacks it. The first caller
    // pays for the probe, concurrent callers wait for it, and the result holds until the process
    // ends.
    static const bool on = machine().avx2 && sameAsScaler();
    return on;
#else
    return false;
#endif
}

// Checks neither pointers nor sizes; the caller vouches for them. Asking for vector code without
// AVX2 quietly gives the C rows.
void i420ToRgbaUnchecked(const uint8_t* const planes[3], const int strides[3], int width, int height,
                         uint8_t* rgba, int rgbaStride, bool vector) {
    for (int r = 0; r < height; ++r) {
        const uint8_t* y = planes[0] + static_cast<ptrdiff_t>(r) * strides[0];
        // Rows 2r and 2r + 1 share one chroma row. The ptrdiff_t cast makes the offset a
        // pointer-wide product, which an int could overflow on a large picture.
        const uint8_t* u = planes[1] + static_cast<ptrdiff_t>(r / 2) * strides[1];
        const uint8_t* v = planes[2] + static_cast<ptrdiff_t>(r / 2) * strides[2];
        uint8_t* out = rgba + static_cast<ptrdiff_t>(r) * rgbaStride;
#ifdef KTVO_FRAME_KERNELS_X86
        if (vector && machine().avx2) {
            rgbaRowAvx2(y, u, v, out, width);
            continue;
        }
#endif
        (void)vector;
        rgbaRowC(y, u, v, out, 0, width);
    }
}

// Works on row pairs: the even row gives only luma, the odd row gives luma and the chroma for
// both.
void rgbaToI420Unchecked(const uint8_t* rgba, int rgbaStride, int width, int height,
                         uint8_t* const planes[3], const int strides[3], bool vector) {
    for (int r = 0; r + 1 < height; r += 2) {
        const uint8_t* even = rgba + static_cast<ptrdiff_t>(r) * rgbaStride;
        const uint8_t* odd = even + rgbaStride;
        uint8_t* y = planes[0] + static_cast<ptrdiff_t>(r) * strides[0];
        uint8_t* u = planes[1] + static_cast<ptrdiff_t>(r / 2) * strides[1];
        uint8_t* v = planes[2] + static_cast<ptrdiff_t>(r / 2) * strides[2];
#ifdef KTVO_FRAME_KERNELS_X86
        // Tested before AVX2, because a machine with AVX-512 has both flags set and would
        // otherwise take the narrower path.
        if (vector && machine().avx512) {
            lumaRowAvx512(even, y, width);
            oddRowAvx512(odd, y + strides[0], u, v, width);
            continue;
        }
        if (vector && machine().avx2) {
            lumaRowAvx2(even, y, width);
            oddRowAvx2(odd, y + strides[0], u, v, width);
            continue;
        }
#endif
        (void)vector;
        lumaRowC(even, y, 0, width);
        lumaRowC(odd, y + strides[0], 0, width);
        chromaRowC(odd, u, v, 0, width / 2);
    }
}

bool i420ToRgba(const uint8_t* const planes[3], const int strides[3], int width, int height,
                uint8_t* rgba, int rgbaStride) {
    // Widths off the multiples of 8 take another path inside the scaler.
    if (!evenSize(width, height) || width % 8 != 0 || !planes[0] || !planes[1] || !planes[2] ||
        !enabled())
        return false;
    // Every refusal comes before this call, so a false return leaves the destination unwritten and
    // the caller can still scale into it.
    i420ToRgbaUnchecked(planes, strides, width, height, rgba, rgbaStride, true);
    return true;
}

bool rgbaToI420(const uint8_t* rgba, int rgbaStride, int width, int height, uint8_t* const planes[3],
                const int strides[3]) {
    // Any even width is accepted, without the multiple of 8 that i420ToRgba asks for. The
    // destination planes are not checked, so the caller must pass valid ones.
    if (!evenSize(width, height) || !rgba || !enabled()) return false;
    rgbaToI420Unchecked(rgba, rgbaStride, width, height, planes, strides, true);
    return true;
}

}  // namespace FrameKernels
