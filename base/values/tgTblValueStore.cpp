#include "tgTblValueStore.h"

#include "tgDatabase.h"
#include "tgException.h"
#include "tgRangeType.h"
#include "tgString.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {
namespace tgTblValueStore {

namespace {

tgStringTbl* stringsOf(const tgInternalStringMemTbl& col)
{
    tgStringTbl* t = col.getStringTbl();
    if (!t) {
        t = col.getDatabase()->createStringTbl();
    }
    return t;
}

}  // namespace

void initNameCol(tgInternalStringMemTbl& col, tgDatabase* db) { col.setStringTbl(db->createStringTbl()); }

void storeName(tgInternalStringMemTbl& col, tgUInt4 entry, const tgString& text)
{
    col.set(entry, stringsOf(col)->add(text));
}

const char* nameText(const tgInternalStringMemTbl& col, tgUInt4 entry)
{
    const tgStringTbl* t = stringsOf(col);
    const tgUInt8 ref = col.get(entry);
    if (!t->validateRef(ref)) {
        throw tgError(tgcInvalidStringIndex);
    }
    return t->getTextUnchecked(ref);
}

void checkName(const tgInternalStringMemTbl& col, tgUInt4 entry) { (void)nameText(col, entry); }

void saveName(tgUndoData* d, const tgInternalStringMemTbl& col, tgUInt4 entry)
{
    const tgStringTbl* t = stringsOf(col);
    const tgUInt8 ref = col.get(entry);
    d->addString(t->validateRef(ref) ? t->getTextUnchecked(ref) : "");
}

bool sameName(const tgInternalStringMemTbl& a, tgUInt4 ea, const tgInternalStringMemTbl& b, tgUInt4 eb)
{
    if (stringsOf(a) == stringsOf(b)) {
        return a.get(ea) == b.get(eb);
    }
    // The first text is copied: looking up the second may not move it, but
    // the copy keeps this independent of how the tables store their texts.
    const tgString first(nameText(a, ea));
    return std::strcmp(first.getData(), nameText(b, eb)) == 0;
}

void checkStored(bool ok)
{
    if (!ok) {
        throw tgError(tgcCorruptedBaseTbl);
    }
}

bool countsAddUp(const tgUInt4* counts, tgUInt4 n, tgUInt4 total)
{
    tgUInt8 sum = 0;
    for (tgUInt4 i = 0; i < n; i++) {
        sum += counts[i];
        if (sum > total) {
            return false;
        }
    }
    return sum == total;
}

tgIntRange rangeFromFields(tgInt4 type, tgInt4 lower, tgInt4 upper)
{
    const tgRangeType t = static_cast<tgRangeTypeEnum>(type);
    if (type >= tgcLessThanRangeType && type <= tgcGreaterThanEqualRangeType) {
        return tgIntRange(t, lower);
    }
    return tgIntRange(t, lower, upper);
}

}  // namespace tgTblValueStore
}  // namespace Tesselgrid_4
