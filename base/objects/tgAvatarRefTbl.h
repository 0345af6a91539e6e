// The objects that one packed block of data refers to, each with the
// generation of its slot when the block was packed. The block's contents
// refer to objects by their entry number here; the table is stored at the
// head of the block in a compact form (packed integers, a domain byte only
// when the entries do not share one domain, generations only when some is
// not 0, 4-byte object indexes).
#pragma once

#include "tgBaseTbl.h"
#include "tgDomain.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAvatarRefTbl;
class tgDefragmentMap;
class tgLongPackedData;
class tgPackedTbl;

class __attribute__((visibility("default"))) tgAvatarRefHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgAvatarRefHashTbl(const tgAvatarRefTbl& tbl, tgUInt4 n) : tgHashTbl(n), tbl(tbl) {}
    ~tgAvatarRefHashTbl() override;
    tgUInt8 calcVMSize() const override;
    void hash(tgUInt4 entry, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 entry, const void* key) const override;
    tgUInt4 find(tgUInt4 objectDataType, tgUInt4 objectIndex, tgUInt4 domain) const;

private:
    const tgAvatarRefTbl& tbl;
};

class __attribute__((visibility("default"))) tgAvatarRefTbl : public tgBaseTbl {
public:
    static constexpr tgUInt4 generationsPresent = 0x1;
    static constexpr tgUInt4 mixedDomains = 0x2;

    explicit tgAvatarRefTbl(tgDomain domain);
    ~tgAvatarRefTbl() override;

    tgUInt4 find(tgUInt4 objectDataType, tgUInt4 objectIndex, tgDomain domain) const;
    // The entry of the object, added with generation when absent (an
    // existing entry keeps its generation).
    tgUInt4 get(tgUInt4 objectDataType, tgUInt4 objectIndex, tgDomain domain, tgUInt4 generation);
    void setMixedDomain();

    // The stored form: appended to a packed table, or written / read at a
    // position of a block, which advances past it. Reading checks every
    // count and item against the bytes left in the block (base errors 253
    // and 254 for a damaged block) and, when asked, skips the trailer (a
    // 4-byte length and that many bytes) that follows.
    void pack(tgPackedTbl& out) const;
    void writePacked(tgLongPackedData& data, tgUInt8& position) const;
    void readPacked(tgLongPackedData& data, tgUInt8& position, int skipTrailer);

    // Rewrites the data types through map (entries of data type all ones
    // keep it); the lookup index is rebuilt on the next look-up.
    virtual void remapObjectDataTypes(const tgUInt4* map);
    // After table dataType was compacted: the object indexes of the entries
    // of that data type become their new indexes; the lookup index is
    // rebuilt on the next look-up.
    virtual void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map);
    void initDynamicData() override;
    tgUInt8 calcVMSize() const override;
    void initHashTbl() const;

    tgUInt4 getFlags() const { return flags; }
    tgUInt4 getCommonDomain() const { return ((flags >> 2) & 3) + 1; }
    tgUInt4 getObjectIndex(tgUInt4 e) const { return objectIndex.get(e); }
    tgUInt4 getObjectDataType(tgUInt4 e) const { return objectDataType.get(e); }
    // The entry's domain: its own in the mixed form, else the common one.
    tgUInt4 getDomain(tgUInt4 e) const { return (flags & mixedDomains) ? domain.get(e) : getCommonDomain(); }
    tgUInt4 getGeneration(tgUInt4 e) const { return generation.get(e); }

private:
    tgIndexMemTbl objectIndex;
    tgIndexMemTbl objectDataType;
    tgIndexMemTbl domain;
    tgIndexMemTbl generation;
    tgUInt4 flags;
    mutable tgAvatarRefHashTbl* hashTbl;
};

}  // namespace Tesselgrid_4
