// The design domain an object belongs to.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

enum tgDomainEnum : tgUInt4 {
    tgcNoDomain = 0,
    tgcBlockDomain = 1,
    tgcOccDomain = 2,
    tgcModDomain = 3
};

class tgDomain {
public:
    tgDomain(tgDomainEnum value = tgcNoDomain) : value(value) {}
    // Only "none", "block", "occurrence" and "module" are accepted;
    // tgError 71 otherwise.
    tgDomain(const tgString& name);

    operator tgDomainEnum() const { return value; }
    // 0xFFFFFFFF is named "future"; other values outside 0..3 have no name
    // and give the empty text.
    const tgString& getName() const;

    static const tgString names[4];

private:
    tgDomainEnum value;
};

}  // namespace Tesselgrid_4
