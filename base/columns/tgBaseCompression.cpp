#include "tgBaseCompression.h"

#include "tgBaseTbl.h"
#include "tgDatabaseStrings.h"
#include "tgIndexMemTbl.h"
#include "tgMemberTbl.h"
#include "tgNameTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

tgBaseCompression::~tgBaseCompression() {}
tgStringAccessor::~tgStringAccessor() {}
tgNameAccessor::~tgNameAccessor() {}

void tgBaseCompression::visitCells(const tgMemberTbl& member, CellFn fn, void* ctx)
{
    const tgBaseTbl* owner = member.getOwner();
    if (!owner || !member.holdsData()) {
        return;
    }
    owner->forEachLiveEntry(fn, ctx);
}

void tgBaseCompression::countString(tgStringTbl* t, tgUInt8 ref)
{
    if (namesString(ref)) {
        t->incrRefCount(tgStringRef(ref));
    }
}

tgUInt8 tgBaseCompression::mapString(tgStringTbl* t, tgUInt8 ref)
{
    return namesString(ref) ? t->getMappedStringRef(tgStringRef(ref)) : ref;
}

void tgBaseCompression::countStringName(tgStringTbl* t, tgUInt8 ref)
{
    if (namesStringName(ref)) {
        t->incrRefCount(tgStringRef(ref / 2));
    }
}

tgUInt8 tgBaseCompression::mapStringName(tgStringTbl* t, tgUInt8 ref)
{
    if (!namesStringName(ref)) {
        return ref;
    }
    const tgUInt8 n = t->getMappedStringRef(tgStringRef(ref / 2));
    return n >= tgStringTbl::firstNoneRef ? ~tgUInt8(0) : n * 2;
}

void tgBaseCompression::countName(tgNameTbl* t, tgUInt4 ref)
{
    if (namesName(ref)) {
        t->incrRefCount(tgInternalNameRef(ref / 2));
    }
}

tgUInt4 tgBaseCompression::mapName(tgNameTbl* t, tgUInt4 ref)
{
    if (!namesName(ref)) {
        return ref;
    }
    const tgUInt4 n = t->getMappedNameRef(tgInternalNameRef(ref / 2));
    return n >= 0xFFFFFFFEu ? 0xFFFFFFFFu : n * 2;
}

void tgBaseCompression::countInternalName(tgNameTbl* t, tgUInt4 ref)
{
    if (namesInternalName(ref)) {
        t->incrRefCount(tgInternalNameRef(ref));
    }
}

tgUInt4 tgBaseCompression::mapInternalName(tgNameTbl* t, tgUInt4 ref)
{
    return namesInternalName(ref) ? t->getMappedNameRef(tgInternalNameRef(ref)) : ref;
}

// ---------------------------------------------------------------------------

tgStringRefAccessor::tgStringRefAccessor(tgDatabase* db, tgStringRef ref) : tgStringRef(ref)
{
    if (db) {
        tgDatabaseStrings::registerStringAccessor(db, this);
    }
}

tgStringRefAccessor::~tgStringRefAccessor() {}

void tgStringRefAccessor::countStringRef(tgStringTbl* t) { countString(t, value); }

void tgStringRefAccessor::postStringCompression(tgStringTbl* t)
{
    if (value < tgStringTbl::firstNoneRef) {
        value = t->getMappedStringRef(tgStringRef(value));
    }
}

tgStringNameRefAccessor::tgStringNameRefAccessor(tgDatabase* db, tgStringNameRef ref) : tgStringNameRef(ref)
{
    if (db) {
        tgDatabaseStrings::registerStringAccessor(db, this);
    }
}

tgStringNameRefAccessor::~tgStringNameRefAccessor() {}

void tgStringNameRefAccessor::countStringRef(tgStringTbl* t) { countStringName(t, value); }

void tgStringNameRefAccessor::postStringCompression(tgStringTbl* t) { value = mapStringName(t, value); }

}  // namespace Tesselgrid_4
