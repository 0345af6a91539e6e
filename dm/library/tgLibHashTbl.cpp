#include "tgLibHashTbl.h"

#include <cstring>

#include "tgDMDataDB.h"
#include "tgLibData.h"
#include "tgDMTblUtil.h"
#include "tgNativeNS.h"

namespace Tesselgrid_4 {

namespace {

// Start slot and step of a library name's text.
void hashText(const char* text, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
{
    tgUInt4 h1 = 0;
    tgUInt4 h2 = 0;
    for (const char* p = text; *p; p++) {
        const tgUInt4 c = static_cast<tgUInt4>(static_cast<tgInt4>(static_cast<signed char>(*p)));
        h1 = (h1 + 733u * c) * 1973u;
        h2 = (h2 + 1973u * c) * 733u;
    }
    slot = h1 & (size - 1);
    step = tgSTPHashPolicy::primes[h2 & 15] & (size - 1);
}

// The library database registered at index, or null.
const tgLibData* libAt(tgUInt4 index)
{
    tgDatabase* db = tgDatabase::getRegistered(index);
    return db && db->getType() == tgcLibDBType ? static_cast<const tgLibData*>(db) : nullptr;
}

}  // namespace

tgLibHashTbl::~tgLibHashTbl() {}

void tgLibHashTbl::hash(tgUInt4 index, tgUInt4& slot, tgUInt4& step) const
{
    const tgLibData* lib = libAt(index);
    if (!lib) {
        slot = 0;
        step = 1;
        return;
    }
    hashText(lib->getNativeName(), getSize(), slot, step);
}

void tgLibHashTbl::hash(const tgScalarName& name, tgUInt4& slot, tgUInt4& step) const
{
    tgString text;
    name.get(tgDMNativeNS(), text);
    hashText(text, getSize(), slot, step);
}

bool tgLibHashTbl::compare(tgUInt4 index, const void* key) const
{
    const tgLibData* lib = libAt(index);
    if (!lib)
        return false;
    tgString text;
    static_cast<const tgScalarName*>(key)->get(tgDMNativeNS(), text);
    return lib->getNativeName() == text;
}

tgUInt4 tgLibHashTbl::find(const tgScalarName& name) const
{
    tgString text;
    name.get(tgDMNativeNS(), text);
    tgUInt4 slot;
    tgUInt4 step;
    hashText(text, getSize(), slot, step);
    Probe pr(slot, step, getSize());
    for (;;) {
        const tgUInt4 e = getSlot(pr.slot);
        if (e == tgHashMarks<tgUInt4>::empty())
            return tgNullIndex;
        if (e != tgHashMarks<tgUInt4>::deleted()) {
            const tgLibData* lib = libAt(e);
            if (lib && lib->getNativeName() == text)
                return e;
        }
        pr.next();
    }
}

tgLibSessionObserverPvt::~tgLibSessionObserverPvt() {}

void tgLibSessionObserverPvt::onMinimizeStaticVM() { tgLibData::minimizeStaticVM(); }

tgUInt8 tgDMStaticVarMemory::calcVMSize()
{
    tgUInt8 n = 0;
    if (tgLibData::hashTbl)
        n += tgUInt8(tgLibData::hashTbl->getSize()) * 4 + 32;
    if (tgDMDataDB::hashTbl)
        n += tgUInt8(tgDMDataDB::hashTbl->getSize()) * 4 + 32;
    return n;
}

// ------------------------------------------------------- tgLibData look-up

void tgLibData::initLibHashTbl()
{
    tgLibHashTbl* t = new tgLibHashTbl;
    for (tgUInt4 i = 0; i < getRegistrySize(); i++)
        if (libAt(i))
            t->add(i);
    delete hashTbl;
    hashTbl = t;
}

void tgLibData::minimizeStaticVM()
{
    delete hashTbl;
    hashTbl = nullptr;
}

tgLibData* tgLibData::find(const tgScalarName& name)
{
    if (!hashTbl)
        initLibHashTbl();
    const tgUInt4 index = hashTbl->find(name);
    return index == tgNullIndex ? nullptr : static_cast<tgLibData*>(getRegistered(index));
}

}  // namespace Tesselgrid_4
