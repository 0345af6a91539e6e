// Strings of a database's string table mapped to 32-bit values (typically
// object indexes), so that objects can be found by name. Keys are string-table
// references; a key hashes by the text it refers to, so a look-up needs only
// the name's text. Keys and values sit in two flat arrays; the hash is
// computed from the text on every probe and never stored.
#pragma once

#include "tgHashTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;
class tgStringTbl;

class tgStringValueHashTbl : public tgHashTbl<unsigned long long, tgSTPHashPolicy> {
public:
    // numSlots is a power of two; a request below 4 gets 4.
    tgStringValueHashTbl(tgStringTbl& strings, tgUInt4 numSlots);
    ~tgStringValueHashTbl() override;

    // Keys must be references of live strings of the table's string table;
    // another reference raises base error 222.
    void hash(unsigned long long key, tgUInt4& slot, tgUInt4& step) const override;
    // True when the text of key equals the tgString that name points to.
    bool compare(unsigned long long key, const void* name) const override;
    // New arrays of numSlots slots; every key moves with its value.
    void resize(tgUInt4 numSlots) override;
    tgUInt8 calcVMSize() const override;

    // The value stored at a slot that add returned.
    tgUInt4 getValue(tgUInt4 slot) const { return values[slot]; }
    void setValue(tgUInt4 slot, tgUInt4 value) { values[slot] = value; }

    // The value of the first key in probe order whose text is name, or
    // 0xFFFFFFFF.
    tgUInt4 find(const tgString& name) const;

    // Start slot and step of a text in a table of size slots: two
    // multiplicative accumulators over the bytes taken as signed numbers.
    static void hashText(const char* text, tgUInt4 size, tgUInt4& slot, tgUInt4& step);

private:
    tgStringTbl& strings;
    tgUInt4* values;
};

}  // namespace Tesselgrid_4
