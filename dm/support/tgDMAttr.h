// Library attributes: a name and a value, and the array in which
// libraries, library definitions and storage plug-ins pass them. Two arrays
// are equal when they hold the same pairs in the same order.
#pragma once
#include "tgArray.h"
#include "tgString.h"

namespace Tesselgrid_4 {

class tgDMAttr {
public:
    tgDMAttr() = default;
    tgDMAttr(const tgString& name, const tgString& value) : name(name), value(value) {}

    // Both names and both values are the same bytes.
    bool operator==(const tgDMAttr& other) const { return name == other.name && value == other.value; }

    tgString name;
    tgString value;
};

class __attribute__((visibility("default"))) tgDMAttrArray : public tgArray<tgDMAttr> {
public:
    tgDMAttrArray() = default;
    explicit tgDMAttrArray(tgUInt4 size) : tgArray<tgDMAttr>(size) {}
    tgDMAttrArray(const tgDMAttrArray& other);
    tgDMAttrArray& operator=(const tgDMAttrArray& other) = default;
    ~tgDMAttrArray() override;

    // Assigns the name, then the value, of each source element.
    void copyElements(tgDMAttr* to, const tgDMAttr* from, tgUInt4 count) override;
    // Byte-wise equality of every name and value, in index order.
    bool cmpElements(const tgDMAttr* other, tgUInt4 count) const override;

    // Appends a pair.
    void append(const tgString& name, const tgString& value) { tgArray<tgDMAttr>::append(tgDMAttr(name, value)); }
    using tgArray<tgDMAttr>::append;
};

}  // namespace Tesselgrid_4
