// The kind of a name: empty, scalar, vector, vector bit or bundle.
#pragma once

#include "tgString.h"

namespace Tesselgrid_4 {

enum tgNameTypeEnum {
    tgcEmptyNameType = 0,
    tgcScalarNameType = 1,
    tgcVectorNameType = 2,
    tgcVectorBitNameType = 3,
    tgcBundleNameType = 4
};

class tgNameType {
public:
    tgNameType(tgNameTypeEnum value = tgcEmptyNameType) : value(value) {}
    // The value whose name equals name exactly; any other text throws 40.
    explicit tgNameType(const tgString& name);

    const tgString& getName() const;

    operator tgNameTypeEnum() const { return value; }
    bool operator==(tgNameTypeEnum other) const { return value == other; }
    bool operator!=(tgNameTypeEnum other) const { return value != other; }
    bool operator==(const tgNameType& other) const { return value == other.value; }
    bool operator!=(const tgNameType& other) const { return value != other.value; }

    // The names of the five values, indexed by value.
    static const tgString names[5];

private:
    tgNameTypeEnum value;
};

}  // namespace Tesselgrid_4
