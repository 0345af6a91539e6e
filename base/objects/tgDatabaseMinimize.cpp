// tgDatabase: its string and name tables, and the minimisation of both
// while the database is read.
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "tgBaseCompression.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgFileItems.h"
#include "tgNameTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

// Registered accessors in registration order; removed ones leave nulls.
struct tgDatabase::AccessorList {
    std::vector<tgBaseCompression*> entries;
};

namespace {

tgUInt8 itemSize(const tgDiskTOC& toc, tgUInt8 id)
{
    const tgUInt4 e = toc.find(id);
    return e == tgNullIndex ? 0 : toc.getSize(e);
}

void unregisterFrom(std::vector<tgBaseCompression*>& list, tgBaseCompression* a, bool& done)
{
    for (size_t i = list.size(); !done && i-- > 0;) {
        if (list[i] == a) {
            list[i] = nullptr;
            done = true;
        }
    }
}

}  // namespace

void tgDatabase::destroyStringTbls()
{
    delete stringAccessors;
    stringAccessors = nullptr;
    delete nameAccessors;
    nameAccessors = nullptr;
    // The name table refers to the string table.
    delete nameTbl;
    nameTbl = nullptr;
    delete stringTbl;
    stringTbl = nullptr;
}

namespace {

// Taken while a string or name table is made, so that threads reading a
// database at once make it only once.
std::mutex& tblCreationLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

}  // namespace

tgStringTbl* tgDatabase::createStringTbl()
{
    if (tgStringTbl* t = stringTbl)
        return t;
    std::lock_guard<std::mutex> guard(tblCreationLock());
    if (tgStringTbl* t = stringTbl)
        return t;
    std::unique_ptr<tgStringTbl> made(new tgStringTbl(this));
    readStringTbl(*made);
    stringTbl = made.get();
    return made.release();
}

tgNameTbl* tgDatabase::createNameTbl()
{
    if (tgNameTbl* t = nameTbl)
        return t;
    tgStringTbl* strings = createStringTbl();
    std::lock_guard<std::mutex> guard(tblCreationLock());
    if (tgNameTbl* t = nameTbl)
        return t;
    std::unique_ptr<tgNameTbl> made(new tgNameTbl(*strings, this));
    readNameTbl(*made);
    nameTbl = made.get();
    return made.release();
}

// ---------------------------------------------------------------- accessors

void tgDatabase::setupStringMinimization()
{
    if (!stringAccessors) {
        stringAccessors = new AccessorList;
    }
    if (!nameAccessors) {
        nameAccessors = new AccessorList;
    }
}

void tgDatabase::cleanupStringMinimization()
{
    if (stringTbl) {
        stringTbl->freeRefCount();
    }
    if (nameTbl) {
        nameTbl->freeRefCount();
    }
    delete stringAccessors;
    stringAccessors = nullptr;
    delete nameAccessors;
    nameAccessors = nullptr;
}

void tgDatabase::registerStringAccessor(tgStringAccessor* a)
{
    if (stringAccessors && a) {
        stringAccessors->entries.push_back(a);
    }
}

void tgDatabase::registerNameAccessor(tgNameAccessor* a)
{
    if (nameAccessors && a) {
        nameAccessors->entries.push_back(a);
    }
}

void tgDatabase::unregisterAccessor(tgBaseCompression* a)
{
    bool done = false;
    if (stringAccessors) {
        unregisterFrom(stringAccessors->entries, a, done);
    }
    if (nameAccessors) {
        unregisterFrom(nameAccessors->entries, a, done);
    }
}

tgUInt4 tgDatabase::getNumStringAccessors() const
{
    return stringAccessors ? tgUInt4(stringAccessors->entries.size()) : 0;
}

tgUInt4 tgDatabase::getNumNameAccessors() const
{
    return nameAccessors ? tgUInt4(nameAccessors->entries.size()) : 0;
}

// ---------------------------------------------------------------- decision

bool tgDatabase::isStringMinimizationAllowed() const
{
    switch (type) {
    case tgcDesignDBType: {
        if (explicitMinimize) {
            return true;
        }
        if (mode != 'a') {
            return false;
        }
        const char* env = std::getenv("TG_STRING_COMPRESS");
        return !(env && (env[0] == 'f' || env[0] == 'F'));
    }
    case tgcTechDBType:
        return true;
    default:
        return false;
    }
}

tgUInt8 tgDatabase::calcStringAndNameDiskSize() const
{
    tgUInt8 q;
    if (stringTbl) {
        q = stringTbl->calcDiskSize();
    } else {
        const tgUInt8 a = itemSize(toc, tgDatabaseItem::wideStrings);
        const tgUInt8 b = itemSize(toc, tgDatabaseItem::strings);
        q = a > b ? a : b;
    }
    q += nameTbl ? nameTbl->calcDiskSize() : itemSize(toc, tgDatabaseItem::names);
    return q;
}

tgUInt8 tgDatabase::calcSlotsDiskSize() const
{
    tgUInt8 t = 0;
    for (tgUInt4 s = 0; s < numSlots; s++) {
        if (const tgDataTbl* d = getDataTbl(s)) {
            t += d->calcDiskSize();
        } else if (map.getDataID(s)) {
            t += itemSize(toc, map.getDataID(s));
        }
    }
    return t;
}

bool tgDatabase::estimateStringMinimization(float* ratio) const
{
    const tgUInt8 q = calcStringAndNameDiskSize();
    const tgUInt8 t = q + calcSlotsDiskSize();
    const float r = t ? float(q) / float(t) : 0.0f;
    if (ratio) {
        *ratio = r;
    }
    if (t == 0 || r < 0.35f) {
        return false;
    }
    const tgUInt8 t0 = minimizedTotalSize;
    if (t0 == 0) {
        return true;
    }
    if (t < t0) {
        return float(t0 - t) / float(t0) >= 0.3f;
    }
    if (float(t - t0) / float(t0) < 0.3f) {
        return false;
    }
    // Grown by 30 % or more: worth it when the strings and names grew too.
    return minimizedStringSize == 0 || float(q) / float(minimizedStringSize) >= 1.1f;
}

bool tgDatabase::wantsStringMinimization() const
{
    return isStringMinimizationAllowed() && (explicitMinimize || estimateStringMinimization());
}

// ---------------------------------------------------------------- minimisation

void tgDatabase::preNameCompression()
{
    if (!nameAccessors) {
        return;
    }
    tgNameTbl* names = createNameTbl();
    names->allocRefCount();
    for (size_t i = 0; i < nameAccessors->entries.size(); i++) {
        if (tgBaseCompression* a = nameAccessors->entries[i]) {
            static_cast<tgNameAccessor*>(a)->countNameRef(names);
        }
    }
}

void tgDatabase::preStringAndNameCompression()
{
    if (!stringAccessors || !nameAccessors) {
        return;
    }
    preNameCompression();
    tgStringTbl* strings = createStringTbl();
    strings->allocRefCount();
    // The name table holds the component texts of the names just marked.
    createNameTbl()->countStringRef(strings);
    for (size_t i = 0; i < stringAccessors->entries.size(); i++) {
        if (tgBaseCompression* a = stringAccessors->entries[i]) {
            static_cast<tgStringAccessor*>(a)->countStringRef(strings);
        }
    }
}

void tgDatabase::postStringCompression()
{
    tgStringTbl* strings = createStringTbl();
    if (nameTbl) {
        nameTbl->postStringCompression(strings);
    }
    if (stringAccessors) {
        for (size_t i = 0; i < stringAccessors->entries.size(); i++) {
            if (tgBaseCompression* a = stringAccessors->entries[i]) {
                static_cast<tgStringAccessor*>(a)->postStringCompression(strings);
            }
        }
    }
    postDBTypeStringCompression();
}

void tgDatabase::postNameCompression()
{
    tgNameTbl* names = createNameTbl();
    if (nameAccessors) {
        for (size_t i = 0; i < nameAccessors->entries.size(); i++) {
            if (tgBaseCompression* a = nameAccessors->entries[i]) {
                static_cast<tgNameAccessor*>(a)->postNameCompression(names);
            }
        }
    }
}

bool tgDatabase::verifyStringAndNameRefs()
{
    if (!stringAccessors || !nameAccessors) {
        return true;
    }
    bool ok = true;
    try {
        preStringAndNameCompression();
    } catch (const tgException&) {
        ok = false;
    }
    stringTbl->freeRefCount();
    nameTbl->freeRefCount();
    return ok;
}

bool tgDatabase::minimizeStringAndNameTbls()
{
    tgStringTbl* strings = createStringTbl();
    tgNameTbl* names = createNameTbl();
    try {
        preStringAndNameCompression();
    } catch (const tgException&) {
        // A reference that cannot be counted: keep the tables as read.
        strings->freeRefCount();
        names->freeRefCount();
        return false;
    }
    bool removed = false;
    try {
        // Strings first: the name table rewrites its words before its own
        // records are rebuilt.
        removed = strings->defragment();
        removed = names->defragment() != 0 || removed;
    } catch (...) {
        stringMinimizationFailed = true;
        strings->freeRefCount();
        names->freeRefCount();
        throw;
    }
    strings->freeRefCount();
    names->freeRefCount();
#ifndef NDEBUG
    // Every registered reference must name an entry of the compacted tables.
    try {
        preStringAndNameCompression();
    } catch (...) {
        stringMinimizationFailed = true;
        strings->freeRefCount();
        names->freeRefCount();
        throw;
    }
    strings->freeRefCount();
    names->freeRefCount();
#endif
    minimizedStringSize = calcStringAndNameDiskSize();
    minimizedTotalSize = minimizedStringSize + calcSlotsDiskSize();
    if (removed && explicitMinimize) {
        advanceTimeStamp();
        setModified(true);
        setAllDatabasesArePreconditioned(0);
    }
    return removed;
}

}  // namespace Tesselgrid_4
