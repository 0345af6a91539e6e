// Fixed-width scalar types used throughout the interface.
#pragma once

#include <cstdint>

namespace Tesselgrid_4 {

typedef int8_t tgInt1;
typedef uint8_t tgUInt1;
typedef int16_t tgInt2;
typedef uint16_t tgUInt2;
typedef int32_t tgInt4;
typedef uint32_t tgUInt4;
typedef int64_t tgInt8;
typedef uint64_t tgUInt8;

typedef bool tgBoolean;
typedef char tgChar;
typedef float tgFloat;
typedef double tgDouble;

// Absolute position in a file.
typedef uint64_t tgFileOffset;

// The "none" value of 32-bit and 64-bit indexes, links, slots, offsets and counts.
constexpr tgUInt4 tgNullIndex = 0xFFFFFFFFu;
constexpr tgUInt8 tgNullIndex8 = 0xFFFFFFFFFFFFFFFFull;

}  // namespace Tesselgrid_4
