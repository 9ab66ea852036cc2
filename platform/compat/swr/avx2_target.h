#pragma once

// Compiles the functions between SWR_AVX2_BEGIN and SWR_AVX2_END for AVX2,
// and nothing else of the file: a file-wide -mavx2 would also compile every
// inline function the file includes (the standard library's, pixel_ops.h's)
// for AVX2, and the linker may keep that copy for the callers that run on
// processors without it. GCC takes a target pragma; clang ignores that one
// and applies the target attribute to each function instead.

#if defined(__clang__)
#define SWR_AVX2_BEGIN _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define SWR_AVX2_END _Pragma("clang attribute pop")
#else
#define SWR_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define SWR_AVX2_END _Pragma("GCC pop_options")
#endif
