// The repair of application pointers after a file was read that lacks the
// mark of consistent application data. Pointers into the tables of
// application objects, and the references that pointers from such objects
// leave on their targets, record table numbers; the tables of application
// objects are numbered per database, so in such a file these numbers may
// name the wrong table. The repair gives them the current numbers, marking
// what it has matched (reference flag bit 1, the inter-pointer repair
// states) until the clean-up at its end.
#include <utility>
#include <vector>

#include "tgAppDataTbl.h"
#include "tgAppDefTbl.h"
#include "tgAppObject.h"
#include "tgAppObjectDef.h"
#include "tgAppPointerTbl.h"
#include "tgAppRefTbl.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"

namespace Tesselgrid_4 {

namespace {

// The current number of application-object table a: the one its
// definition's slot in the database's map names (none when it names none).
tgUInt4 currentNumber(tgAppObjectTbl* a)
{
    tgDatabase* db = a->getDatabase();
    tgAppObjectDefMap* map = db->getAppObjectDefMap() ? db->getAppObjectDefMap() : db->createAppObjectDefMap();
    return map->getDataTblIndex(a->getDefIndex());
}

// The table numbered n in db, loaded when still in the file; null when there
// is none or it cannot be read.
tgDataTbl* tableOf(tgDatabase* db, tgUInt4 n)
{
    if (!db || n >= db->getNumSlots())
        return nullptr;
    try {
        return db->findDataTbl(n);
    } catch (const tgException&) {
        return nullptr;
    }
}

bool isAppObjectTbl(const tgDataTbl* t) { return t && t->getDataType() == tgAppObjectTbl::appObjectDataType; }

}  // namespace

// ---------------------------------------------------------------- pointer tables

void tgAppIntraPointerTbl::repairBackPointers(tgAppObjectTbl* a)
{
    tgAppDataTbl* appData = getAppDataTbl();
    if (!holdsData() || !appData)
        return;
    const tgUInt4 number = currentNumber(a);
    for (tgUInt4 i = 0; i < a->getNumUsed(); i++) {
        if (a->isDeleted(i))
            continue;
        const tgUInt4 t = get(i);
        if (t == tgNullIndex)
            continue;
        if (!a->isLive(t))
            destroy(i);
        else
            appData->repairBackPointer(t, i, number);
    }
}

void tgAppInterPointerTbl::repairBackPointers(tgAppObjectTbl* a, tgUInt4 fixed)
{
    tgAppDataTbl* appData = getAppDataTbl();
    if (!holdsData() || !appData)
        return;
    tgDatabase* db = a->getDatabase();
    const tgUInt4 number = currentNumber(a);
    for (tgUInt4 i = 0; i < a->getNumUsed(); i++) {
        tgUInt4 t, tt;
        tgDomain d;
        if (a->isDeleted(i) || !get(i, t, tt, d) || tt >= fixed)
            continue;
        tgDataTbl* targetTbl = tableOf(db, tt);
        if (!targetTbl || !targetTbl->isLive(t)) {
            destroy(i);
            continue;
        }
        targetTbl->createAppDataTbl()->repairBackPointer(t, i, number);
        setRepaired(i);
    }
}

// ---------------------------------------------------------------- application data tables

void tgAppDataTbl::repairBackPointer(tgUInt4 target, tgUInt4 source, tgUInt4 newSourceTbl)
{
    tgDatabase* db = getDatabase();
    const tgUInt4 fixed = db ? db->getNumBuiltInSlots() : 0;
    const tgUInt4 own = getOwnNumber();
    // A reference that already carries the number comes first; then one
    // whose number may be a stale number of an application-object table.
    // A reference from a fixed-number table belongs to a pointer of that
    // table and is left alone.
    if (refTbl) {
        for (int pass = 0; pass < 2; pass++) {
            for (tgUInt4 e = firstRefTbl.get(target); e != tgNullIndex; e = refTbl->getNext(e)) {
                const tgUInt1 f = refTbl->getRefFlags(e);
                const tgUInt4 st = refTbl->getSourceTbl(e);
                if ((f & tgAppRefTbl::repairedFlag) || refTbl->getSource(e) != source)
                    continue;
                if (pass == 0 ? st != newSourceTbl : st < fixed)
                    continue;
                if (st != newSourceTbl) {
                    refTbl->setSourceTbl(e, newSourceTbl);
                    tgAppRefMap* map = db ? db->getAppRefMap() : nullptr;
                    if (map && map->hasKey(source, st, target, own)) {
                        map->removeRef(source, st, target, own);
                        map->addRef(source, newSourceTbl, target, own, e);
                    }
                }
                refTbl->setRefFlags(e, f | tgAppRefTbl::repairedFlag);
                return;
            }
        }
    }
    // References on application objects are found by the repair of the
    // pointers to them, never added here.
    if (isAppObjectTbl(getOwnerTbl()))
        return;
    addBackPointer(target, source, newSourceTbl);
    for (tgUInt4 e = firstRefTbl.get(target); e != tgNullIndex; e = refTbl->getNext(e)) {
        const tgUInt1 f = refTbl->getRefFlags(e);
        if (!(f & tgAppRefTbl::repairedFlag) && refTbl->getSource(e) == source &&
            refTbl->getSourceTbl(e) == newSourceTbl) {
            refTbl->setRefFlags(e, f | tgAppRefTbl::repairedFlag);
            return;
        }
    }
}

void tgAppDataTbl::repairBackPointers(tgAppObjectTbl* a, tgUInt4 fixed)
{
    tgAppDataMemIter it(this, tgcInterPointerAppDefKind);
    while (tgSparseMemTbl* t = it.getNext())
        static_cast<tgAppInterPointerTbl*>(t)->repairBackPointers(a, fixed);
}

bool tgAppDataTbl::repairForwardPointers(tgAppObjectTbl* a, tgUInt4 fixed)
{
    if (!refTbl)
        return true;
    tgDatabase* db = getDatabase();
    const tgUInt4 number = currentNumber(a);
    bool ok = true;
    for (tgUInt4 obj = 0; obj < a->getNumUsed(); obj++) {
        if (a->isDeleted(obj))
            continue;
        // Destroying a reference changes the list: the references are
        // collected first.
        std::vector<std::pair<tgUInt4, tgUInt4>> list;
        for (tgUInt4 e = firstRefTbl.get(obj); refTbl && e != tgNullIndex; e = refTbl->getNext(e))
            if (!refTbl->isDeletedRef(e))
                list.emplace_back(refTbl->getSource(e), refTbl->getSourceTbl(e));
        for (const auto& [source, st] : list) {
            tgDataTbl* sourceTbl = tableOf(db, st);
            if (!sourceTbl) {
                removeBackPointer(obj, source, st);
                continue;
            }
            if (isAppObjectTbl(sourceTbl))
                continue;
            if (tgAppDataTbl* sourceData = sourceTbl->getAppDataTbl()) {
                if (!sourceTbl->isLive(source))
                    removeBackPointer(obj, source, st);
                else if (!sourceData->repairForwardPointer(source, obj, number))
                    ok = false;
            } else if (st < fixed) {
                ok = false;
            }
        }
    }
    return ok;
}

bool tgAppDataTbl::repairForwardPointer(tgUInt4 source, tgUInt4 appObject, tgUInt4 newTargetTbl)
{
    tgAppDataMemIter it(this, tgcInterPointerAppDefKind);
    while (tgSparseMemTbl* m = it.getNext()) {
        tgAppInterPointerTbl* p = static_cast<tgAppInterPointerTbl*>(m);
        tgUInt4 t, tt;
        tgDomain d;
        // A value matched before belongs to another reference: two pointers
        // of one source to one object leave two references.
        if (!p->get(source, t, tt, d) || t != appObject || p->isClean(source) || p->isRepaired(source))
            continue;
        if (tt == newTargetTbl)
            p->setClean(source);
        else
            p->repairToDtIndex(source, newTargetTbl);
        return true;
    }
    return false;
}

bool tgAppDataTbl::repairAppObjectPointers(tgAppObjectTbl* a, tgUInt4 fixed)
{
    tgDatabase* db = getDatabase();
    const tgUInt4 number = currentNumber(a);
    tgAppObjectDefTbl* defs = tgAppObjectDefTbl::findTbl();
    bool ok = true;
    tgAppDataMemIter it(this, tgcInterPointerAppDefKind);
    while (tgSparseMemTbl* m = it.getNext()) {
        tgAppInterPointerTbl* p = static_cast<tgAppInterPointerTbl*>(m);
        for (tgUInt4 i = 0; i < a->getNumUsed(); i++) {
            tgUInt4 t, tt;
            tgDomain d;
            if (a->isDeleted(i) || !p->get(i, t, tt, d) || p->isRepaired(i))
                continue;
            // The table the value names, when that is no application-object
            // table: its reference, renumbered by the back-pointer repair.
            tgDataTbl* targetTbl = tableOf(db, tt);
            tgAppDataTbl* targetData = targetTbl ? targetTbl->getAppDataTbl() : nullptr;
            if (targetTbl && !isAppObjectTbl(targetTbl) && targetData && targetData->refTbl) {
                tgAppRefTbl* r = targetData->refTbl;
                bool found = false;
                for (tgUInt4 e = targetData->getFirstRef(t); e != tgNullIndex; e = r->getNext(e)) {
                    if (r->getSource(e) == i && r->getSourceTbl(e) == number &&
                        !(r->getRefFlags(e) & tgAppRefTbl::repairedFlag)) {
                        r->setRefFlags(e, r->getRefFlags(e) | tgAppRefTbl::repairedFlag);
                        found = true;
                        break;
                    }
                }
                if (found) {
                    p->setRepaired(i);
                    continue;
                }
            }
            // The reference of i that an application-object table's object
            // t carries with a number of an application-object table, not
            // matched before, is claimed for A's current number.
            const auto claim = [&](tgAppDataTbl* data) {
                tgAppRefTbl* r = data ? data->refTbl : nullptr;
                for (tgUInt4 e = r ? data->getFirstRef(t) : tgNullIndex; e != tgNullIndex; e = r->getNext(e)) {
                    const tgUInt1 f = r->getRefFlags(e);
                    if (r->getSource(e) != i || r->getSourceTbl(e) < fixed || (f & tgAppRefTbl::repairedFlag))
                        continue;
                    r->setSourceTbl(e, number);
                    r->setRefFlags(e, f | tgAppRefTbl::repairedFlag);
                    return true;
                }
                return false;
            };
            if (!defs || defs->getNumUsed() == defs->getNumDeleted()) {
                ok = false;
                continue;
            }
            // Otherwise the one other application-object table whose object
            // t carries an unmatched reference of i is the target's table.
            // Only when there is none, A itself is asked: a pointer between
            // two objects of one definition.
            tgUInt4 matches = 0;
            for (int own = 0; own < 2 && matches == 0; own++) {
                for (tgUInt4 def = 0; def < defs->getNumUsed(); def++) {
                    if (defs->isDeleted(def))
                        continue;
                    tgAppObjectTbl* b = db->getAppObjectTbl(def, 0);
                    if (!b || (b == a) != (own == 1) || !b->isLive(t) || !claim(b->getAppDataTbl()))
                        continue;
                    p->repairToDtIndex(i, currentNumber(b));
                    matches++;
                }
            }
            if (matches != 1)
                ok = false;
        }
    }
    tgAppDataMemIter intra(this, tgcIntraPointerAppDefKind);
    while (tgSparseMemTbl* m = intra.getNext())
        static_cast<tgAppIntraPointerTbl*>(m)->repairBackPointers(a);
    return ok;
}

void tgAppDataTbl::repairCleanUp()
{
    tgAppDataMemIter it(this, tgcInterPointerAppDefKind);
    while (tgSparseMemTbl* t = it.getNext())
        static_cast<tgAppInterPointerTbl*>(t)->repairCleanUp();
    if (refTbl)
        refTbl->repairCleanUp();
}

// ---------------------------------------------------------------- database

void tgDatabase::repairAppData()
{
    flags2 &= ~damagedAppDataFlag;
    readAppDataRelatedTbls();
    const tgUInt4 fixed = getNumBuiltInSlots();
    tgAppObjectDefTbl* defs = tgAppObjectDefTbl::findTbl();
    // Every loaded table drops the marks of the repair, also when it fails.
    struct CleanUp {
        tgDatabase* db;
        ~CleanUp()
        {
            for (tgUInt4 s = 0; s < db->getNumSlots(); s++)
                if (tgDataTbl* t = db->getDataTbl(s))
                    if (tgAppDataTbl* a = t->getAppDataTbl())
                        a->repairCleanUp();
        }
    } cleanUp{this};
    if (!defs)
        return;
    auto failed = [&](tgUInt4 def) {
        if (defs->isMadeByGet(def)) {
            tgString name;
            getDatabaseName(name);
            throw tgError(tgcInconsistentAppData, (const char*)name);
        }
        flags2 |= damagedAppDataFlag;
    };
    auto tableOfDef = [&](tgUInt4 def) -> tgAppObjectTbl* {
        if (defs->isDeleted(def))
            return nullptr;
        tgAppObjectTbl* a = getAppObjectTbl(def, 0);
        return a && a->getAppDataTbl() ? a : nullptr;
    };
    for (tgUInt4 def = 0; def < defs->getNumUsed(); def++) {
        if (tgAppObjectTbl* a = tableOfDef(def)) {
            a->getAppDataTbl()->repairBackPointers(a, fixed);
            if (!a->getAppDataTbl()->repairForwardPointers(a, fixed))
                failed(def);
        }
    }
    for (tgUInt4 def = 0; def < defs->getNumUsed(); def++) {
        if (tgAppObjectTbl* a = tableOfDef(def))
            if (!a->getAppDataTbl()->repairAppObjectPointers(a, fixed))
                failed(def);
    }
}

}  // namespace Tesselgrid_4
