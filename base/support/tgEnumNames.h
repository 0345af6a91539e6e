// The shared look-up behind the small enumeration wrappers: each wrapper keeps
// a static table of names indexed by value and converts text by an exact,
// case-sensitive search in table order.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// The index of the first entry of names[0..count) equal to name, or count.
tgUInt4 tgFindEnumName(const tgString* names, tgUInt4 count, const char* name);

// The text of a value that has no name.
const tgString& tgEmptyEnumName();

}  // namespace Tesselgrid_4
