// Byte reversal of stored values. Files are written in the writer's byte
// order; a reader whose storage is marked swapped reverses every multi-byte
// value it reads with these.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

inline tgUInt2 tgByteSwap2(tgUInt2 v) { return __builtin_bswap16(v); }
inline tgUInt4 tgByteSwap4(tgUInt4 v) { return __builtin_bswap32(v); }
inline tgUInt8 tgByteSwap8(tgUInt8 v) { return __builtin_bswap64(v); }

// Rounds value up to a multiple of the power of two align.
inline tgUInt8 tgAlignUp(tgUInt8 value, tgUInt8 align) { return (value + align - 1) & ~(align - 1); }

}  // namespace Tesselgrid_4
