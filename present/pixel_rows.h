#pragma once
// Row kernels shared by the framebuffer's blits and the street view's tile
// copies: the hot inner loops of every frame.
#include <cstddef>
#include <cstdint>

#include "present/framebuffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vyr::present {

// Copies n source pixels over a destination row, skipping transparent ones
// (alpha 0), four pixels at a time where the processor allows.
inline void masked_row(std::uint32_t* dst, const std::uint32_t* src, int n) {
  int j = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlphaMask));
  const __m128i zero = _mm_setzero_si128();
  const auto group = [&](int at) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
    // All ones in the lanes whose alpha byte is 0.
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, alpha), zero);
    const int mask = _mm_movemask_ps(_mm_castsi128_ps(clear));
    if (mask == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), s);
    } else if (mask != 0xF) {
      __m128i* d = reinterpret_cast<__m128i*>(dst + at);
      const __m128i old = _mm_loadu_si128(d);
      _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(clear, old), _mm_andnot_si128(clear, s)));
    }
  };
  for (; j + 4 <= n; j += 4) group(j);
  // The last few as one overlapping group: a pixel copied twice from the
  // same source ends the same.
  if (j < n && n >= 4) {
    group(n - 4);
    return;
  }
#endif
  for (; j < n; ++j) {
    if ((src[j] & kAlphaMask) != 0) dst[j] = src[j];
  }
}

// Rows written whole around the cache with streaming stores: a frame does
// not fit the cache, so reading each line in before overwriting it would
// double the traffic. The caller ends the batch with stream_done().
inline void stream_fill(std::uint32_t* dst, std::size_t n, std::uint32_t value) {
#if defined(__SSE2__)
  while (n > 0 && (reinterpret_cast<std::uintptr_t>(dst) & 15u) != 0) {
    *dst++ = value;
    --n;
  }
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (; n >= 16; n -= 16, dst += 16) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst), v);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 4), v);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 8), v);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 12), v);
  }
  for (; n >= 4; n -= 4, dst += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(dst), v);
#endif
  for (; n > 0; --n) *dst++ = value;
}

inline void stream_copy(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
#if defined(__SSE2__)
  while (n > 0 && (reinterpret_cast<std::uintptr_t>(dst) & 15u) != 0) {
    *dst++ = *src++;
    --n;
  }
  for (; n >= 16; n -= 16, dst += 16, src += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12));
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 4), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 8), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 12), d);
  }
#endif
  for (; n > 0; --n) *dst++ = *src++;
}

// A source row over a plain background: each pixel is the source's, or
// the background where the source is transparent (alpha 0); the row a
// clear followed by masked_row makes, written once.
inline void stream_over(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t background) {
  auto one = [&] {
    *dst++ = (*src & kAlphaMask) != 0 ? *src : background;
    ++src;
    --n;
  };
#if defined(__SSE2__)
  while (n > 0 && (reinterpret_cast<std::uintptr_t>(dst) & 15u) != 0) one();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlphaMask));
  const __m128i zero = _mm_setzero_si128();
  const __m128i bg = _mm_set1_epi32(static_cast<int>(background));
  for (; n >= 4; n -= 4, dst += 4, src += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, alpha), zero);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(_mm_and_si128(clear, bg), _mm_andnot_si128(clear, s)));
  }
#endif
  while (n > 0) one();
}

// Orders the streaming stores before what follows (another thread's reads
// of the rows among them).
inline void stream_done() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// The same copy through a key gate: a pixel is written only where
// keys[j] <= limit, and with `raise` its key becomes limit.
inline void gated_row(std::uint32_t* dst, std::uint32_t* keys, const std::uint32_t* src, int n, std::uint32_t limit,
                      bool raise) {
  int j = 0;
#if defined(__SSE2__)
  // Keys stay below 2^31, so the signed comparison orders them.
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlphaMask));
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_set1_epi32(static_cast<int>(limit));
  for (; j + 4 <= n; j += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j));
    __m128i* kp = reinterpret_cast<__m128i*>(keys + j);
    const __m128i k = _mm_loadu_si128(kp);
    const __m128i skip = _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), zero), _mm_cmpgt_epi32(k, top));
    const int mask = _mm_movemask_ps(_mm_castsi128_ps(skip));
    if (mask == 0xF) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + j);
    if (mask == 0) {
      _mm_storeu_si128(d, s);
      if (raise) _mm_storeu_si128(kp, top);
      continue;
    }
    _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(skip, _mm_loadu_si128(d)), _mm_andnot_si128(skip, s)));
    if (raise) _mm_storeu_si128(kp, _mm_or_si128(_mm_and_si128(skip, k), _mm_andnot_si128(skip, top)));
  }
#endif
  for (; j < n; ++j) {
    if ((src[j] & kAlphaMask) == 0 || keys[j] > limit) continue;
    dst[j] = src[j];
    if (raise) keys[j] = limit;
  }
}

// Lays a keyed picture row over a keyed frame row: a pixel is taken where
// its key is above the frame's (a transparent pixel has key 0). Keys stay
// below 2^31.
inline void keyed_max_row(std::uint32_t* dst, std::uint32_t* dst_keys, const std::uint32_t* src,
                          const std::uint32_t* src_keys, int n) {
  int j = 0;
#if defined(__SSE2__)
  for (; j + 4 <= n; j += 4) {
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src_keys + j));
    __m128i* dk = reinterpret_cast<__m128i*>(dst_keys + j);
    const __m128i old_k = _mm_loadu_si128(dk);
    const __m128i take = _mm_cmpgt_epi32(k, old_k);
    if (_mm_movemask_epi8(take) == 0) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dst + j);
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j));
    const __m128i old = _mm_loadu_si128(d);
    _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(take, s), _mm_andnot_si128(take, old)));
    _mm_storeu_si128(dk, _mm_or_si128(_mm_and_si128(take, k), _mm_andnot_si128(take, old_k)));
  }
#endif
  for (; j < n; ++j) {
    if (src_keys[j] > dst_keys[j]) {
      dst[j] = src[j];
      dst_keys[j] = src_keys[j];
    }
  }
}

}  // namespace vyr::present
