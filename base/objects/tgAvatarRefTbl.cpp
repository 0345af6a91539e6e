#include "tgAvatarRefTbl.h"

#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgLongPackedData.h"
#include "tgPackedTbl.h"

namespace Tesselgrid_4 {

namespace {

struct RefKey {
    tgUInt4 objectDataType;
    tgUInt4 objectIndex;
    tgUInt4 domain;
};

tgUInt4 keyWord(tgUInt4 objectDataType, tgUInt4 objectIndex, tgUInt4 domain)
{
    return (objectIndex << 8) | (domain << 6) | objectDataType;
}

void hashKey(tgUInt4 key, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
{
    tgUInt4 h1, h2;
    tgBaseHashTbl::hashBytes(key, 4, h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
}

tgUInt4 swapped(tgUInt4 v)
{
    return __builtin_bswap32(v);
}

// Bounded reading of a stored form.
class Reader {
public:
    Reader(const tgLongPackedData& data, tgUInt8& position) : data(data), pos(position) {}

    tgUInt8 left() const { return pos < data.getDataSize() ? data.getDataSize() - pos : 0; }
    void need(tgUInt8 n) const
    {
        if (left() < n)
            throw tgError(254);
    }
    tgUInt4 packed()
    {
        need(1);
        tgUInt4 v;
        // An unknown code is refused by the decoder itself (base error 253).
        if ((data.getData()[pos] & 0x0F) <= 9)
            need(((data.getData()[pos] >> 1) & 7) + 1);
        pos += data.readPackedUInt4(data.getData() + pos, v);
        return v;
    }
    tgUInt1 byte()
    {
        need(1);
        return data.getData()[pos++];
    }
    tgUInt4 fixed()
    {
        need(4);
        return data.readUInt4(pos);
    }
    void skip(tgUInt8 n)
    {
        need(n);
        pos += n;
    }

private:
    const tgLongPackedData& data;
    tgUInt8& pos;
};

}  // namespace

// ---------------------------------------------------------------- index

tgAvatarRefHashTbl::~tgAvatarRefHashTbl() {}

tgUInt8 tgAvatarRefHashTbl::calcVMSize() const
{
    return sizeof(*this) + tgUInt8(size) * 4;
}

void tgAvatarRefHashTbl::hash(tgUInt4 e, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(keyWord(tbl.getObjectDataType(e), tbl.getObjectIndex(e), tbl.getDomain(e)), size, slot, step);
}

bool tgAvatarRefHashTbl::compare(tgUInt4 e, const void* key) const
{
    const RefKey* k = static_cast<const RefKey*>(key);
    return tbl.getObjectDataType(e) == k->objectDataType && tbl.getObjectIndex(e) == k->objectIndex &&
           tbl.getDomain(e) == k->domain;
}

tgUInt4 tgAvatarRefHashTbl::find(tgUInt4 objectDataType, tgUInt4 objectIndex, tgUInt4 domain) const
{
    RefKey key{objectDataType, objectIndex, domain};
    tgUInt4 slot, step;
    hashKey(keyWord(objectDataType, objectIndex, domain), size, slot, step);
    return lookup(slot, step, &key);
}

// ---------------------------------------------------------------- table

tgAvatarRefTbl::tgAvatarRefTbl(tgDomain d)
    : tgBaseTbl(static_cast<tgIndexBaseMemTbl*>(nullptr), 4, tgNullIndex8),
      flags(((static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)) - 1) & 3) << 2), hashTbl(nullptr)
{
    addMemTbl(objectIndex, 769, tgColumn::holdsData);
    addMemTbl(objectDataType, 770, tgColumn::holdsData);
    addMemTbl(domain, 771, tgColumn::holdsData);
    addMemTbl(generation, 772, tgColumn::holdsData);
}

tgAvatarRefTbl::~tgAvatarRefTbl()
{
    delete hashTbl;
}

void tgAvatarRefTbl::initHashTbl() const
{
    if (hashTbl)
        return;
    tgUInt4 n = 16;
    while (n < 2 * numUsed)
        n *= 2;
    hashTbl = new tgAvatarRefHashTbl(*this, n);
    for (tgUInt4 e = 0; e < numUsed; e++)
        hashTbl->add(e);
}

tgUInt4 tgAvatarRefTbl::find(tgUInt4 dt, tgUInt4 index, tgDomain d) const
{
    initHashTbl();
    return hashTbl->find(dt, index, static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)));
}

tgUInt4 tgAvatarRefTbl::get(tgUInt4 dt, tgUInt4 index, tgDomain d, tgUInt4 gen)
{
    tgUInt4 e = find(dt, index, d);
    if (e != tgNullIndex)
        return e;
    tgUInt4 dom = static_cast<tgUInt4>(static_cast<tgDomainEnum>(d));
    e = alloc();
    objectDataType.set(e, dt);
    objectIndex.set(e, index);
    if (!(flags & mixedDomains) && dom != getCommonDomain())
        setMixedDomain();
    if (flags & mixedDomains)
        domain.set(e, dom);
    generation.set(e, gen);
    if (gen != 0)
        flags |= generationsPresent;
    if (hashTbl)
        hashTbl->add(e);
    return e;
}

void tgAvatarRefTbl::setMixedDomain()
{
    tgUInt4 common = getCommonDomain();
    for (tgUInt4 e = 0; e < numUsed; e++)
        domain.set(e, common);
    flags = (flags | mixedDomains) & ~0xCu;
}

void tgAvatarRefTbl::pack(tgPackedTbl& out) const
{
    out.addUInt4(numUsed);
    if (!numUsed)
        return;
    out.addUInt4(flags);
    for (tgUInt4 e = 0; e < numUsed; e++) {
        out.addUInt4(objectDataType.get(e));
        if (flags & mixedDomains) {
            out.preAppend(1);
            *out.getUsedPtr() = static_cast<unsigned char>(domain.get(e) & 0xFF);
            out.advance(1);
        }
        if (flags & generationsPresent)
            out.addUInt4(generation.get(e));
        out.addUnpackedUInt4(objectIndex.get(e));
    }
}

void tgAvatarRefTbl::writePacked(tgLongPackedData& data, tgUInt8& pos) const
{
    auto packed = [&](tgUInt4 v) { pos += data.writePackedUInt4(data.getData() + pos, v); };
    packed(numUsed);
    if (!numUsed)
        return;
    packed(flags);
    for (tgUInt4 e = 0; e < numUsed; e++) {
        packed(objectDataType.get(e));
        if (flags & mixedDomains)
            data.getData()[pos++] = static_cast<unsigned char>(domain.get(e) & 0xFF);
        if (flags & generationsPresent)
            packed(generation.get(e));
        tgUInt4 index = objectIndex.get(e);
        data.writeUInt4(pos, data.getSwap() ? swapped(index) : index);
    }
}

void tgAvatarRefTbl::readPacked(tgLongPackedData& data, tgUInt8& pos, int skipTrailer)
{
    Reader in(data, pos);
    tgUInt4 n = in.packed();
    if (n) {
        tgUInt4 f = in.packed();
        // Every entry takes at least a packed data type and a 4-byte index.
        if (in.left() / 5 < n)
            throw tgError(254);
        flags = f;
        resize(n);
        numUsed = n;
        for (tgUInt4 e = 0; e < n; e++) {
            objectDataType.set(e, in.packed());
            if (flags & mixedDomains)
                domain.set(e, in.byte());
            generation.set(e, (flags & generationsPresent) ? in.packed() : 0);
            objectIndex.set(e, in.fixed());
        }
    }
    if (skipTrailer) {
        tgUInt4 len = in.fixed();
        in.skip(len);
    }
    delete hashTbl;
    hashTbl = nullptr;
}

void tgAvatarRefTbl::remapObjectDataTypes(const tgUInt4* map)
{
    for (tgUInt4 e = 0; e < numUsed; e++) {
        tgUInt4 dt = objectDataType.get(e);
        if (dt != tgNullIndex)
            objectDataType.set(e, map[dt]);
    }
    delete hashTbl;
    hashTbl = nullptr;
}

void tgAvatarRefTbl::postDefragment(tgUInt4 dt, const tgDefragmentMap& map)
{
    // Entries are never removed: every entry below the count is visited.
    for (tgUInt4 e = 0; e < numUsed; e++)
        if (objectDataType.get(e) == dt)
            map.mapValue(objectIndex, e);
    delete hashTbl;
    hashTbl = nullptr;
}

void tgAvatarRefTbl::initDynamicData()
{
    tgBaseTbl::initDynamicData();
    initHashTbl();
}

tgUInt8 tgAvatarRefTbl::calcVMSize() const
{
    return tgBaseTbl::calcVMSize() + sizeof(*this);
}

}  // namespace Tesselgrid_4
