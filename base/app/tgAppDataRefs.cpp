// The reference lists of an application data table: one reference per
// application pointer that points at an object of the owner table.
#include <vector>

#include "tgAppDataDefs.h"
#include "tgAppDataTbl.h"
#include "tgAppPointerTbl.h"
#include "tgAppRefTbl.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgSession.h"
#include "tgThreadUseModel.h"

namespace Tesselgrid_4 {

namespace {

bool isMultipleWriters()
{
    return tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel;
}

}  // namespace

void tgAppDataTbl::deleteRefTbl()
{
    delete refTbl;
    refTbl = nullptr;
}

void tgAppDataTbl::addBackPointer(tgUInt4 target, tgUInt4 source, tgUInt4 sourceTbl)
{
    if (!refTbl) {
        refTbl = new tgAppRefTbl(this);
        if (isMultipleWriters()) {
            refTbl->initDynamicData();
        }
    }
    const tgUInt4 e = refTbl->create(source, sourceTbl);
    const tgUInt4 head = firstRefTbl.get(target);
    refTbl->setNext(e, head);
    if (head != tgNullIndex) {
        refTbl->setPrev(head, e);
    }
    tgDatabase* db = getDatabase();
    tgAppRefMap* map = db ? db->getAppRefMap() : nullptr;
    const tgUInt4 own = getOwnNumber();
    if (map && head != tgNullIndex &&
        map->hasKey(refTbl->getSource(head), refTbl->getSourceTbl(head), target, own)) {
        map->addRef(source, sourceTbl, target, own, e);
    }
    firstRefTbl.set(target, e);
}

tgUInt4 tgAppDataTbl::findBackPointer(tgUInt4 target, tgUInt4 source, tgUInt4 sourceTbl, int& foundInMap)
{
    tgDatabase* db = getDatabase();
    const tgUInt4 own = getOwnNumber();
    if (tgAppRefMap* map = db ? db->getAppRefMap() : nullptr) {
        const tgUInt4 e = map->getFirstRef(source, sourceTbl, target, own);
        if (e != tgNullIndex) {
            foundInMap = 1;
            return e;
        }
        foundInMap = 0;
    } else if (foundInMap) {
        return tgNullIndex;
    }
    if (!refTbl) {
        return tgNullIndex;
    }
    tgUInt4 walked = 0;
    for (tgUInt4 e = firstRefTbl.get(target); e != tgNullIndex; e = refTbl->getNext(e)) {
        if (refTbl->getSourceTbl(e) == sourceTbl && refTbl->getSource(e) == source) {
            return e;
        }
        if (++walked >= maxListWalk) {
            // A long list: index it once and ask the index from now on.
            initBackPointerMap(target);
            const tgUInt4 m = db->getAppRefMap()->getFirstRef(source, sourceTbl, target, own);
            foundInMap = m != tgNullIndex ? 1 : 0;
            return m;
        }
    }
    return tgNullIndex;
}

void tgAppDataTbl::initBackPointerMap(tgUInt4 target)
{
    tgDatabase* db = getDatabase();
    if (!db || !refTbl) {
        return;
    }
    tgAppRefMap* map = db->getAppRefMap() ? db->getAppRefMap() : db->createAppRefMap();
    const tgUInt4 own = getOwnNumber();
    // A list indexed before keeps its keys: indexing it again would count
    // every reference twice.
    const tgUInt4 head = firstRefTbl.get(target);
    if (head == tgNullIndex || map->hasKey(refTbl->getSource(head), refTbl->getSourceTbl(head), target, own)) {
        return;
    }
    for (tgUInt4 e = head; e != tgNullIndex; e = refTbl->getNext(e)) {
        map->addRef(refTbl->getSource(e), refTbl->getSourceTbl(e), target, own, e);
    }
}

void tgAppDataTbl::removeBackPointer(tgUInt4 target, tgUInt4 source, tgUInt4 sourceTbl)
{
    if (!refTbl) {
        return;
    }
    int foundInMap = 0;
    const tgUInt4 e = findBackPointer(target, source, sourceTbl, foundInMap);
    if (e == tgNullIndex) {
        return;
    }
    if (!refTbl->hasPrevTbl()) {
        refTbl->initPrevTbl();
    }
    const tgUInt4 p = refTbl->getPrev(e);
    const tgUInt4 n = refTbl->getNext(e);
    if (firstRefTbl.get(target) == e) {
        if (n == tgNullIndex) {
            firstRefTbl.destroy(target);
        } else {
            firstRefTbl.set(target, n);
        }
        refTbl->setPrev(n, tgNullIndex);
    } else {
        if (p != tgNullIndex) {
            refTbl->setNext(p, n);
        }
        refTbl->setPrev(n, p);
    }
    refTbl->destroy(e);
    tgDatabase* db = getDatabase();
    if (foundInMap && db && db->getAppRefMap()) {
        tgAppRefMap* map = db->getAppRefMap();
        map->removeRef(source, sourceTbl, target, getOwnNumber());
        if (map->isEmpty()) {
            db->destroyAppRefMap();
        }
    }
    if (!refTbl->hasLiveRefs()) {
        deleteRefTbl();
    }
}

void tgAppDataTbl::destroyRefs(tgUInt4 target, tgDomain domain)
{
    if (!refTbl) {
        return;
    }
    // Each removal changes the list: the sources are collected first.
    std::vector<tgUInt4> sources;
    std::vector<tgUInt4> sourceTbls;
    sources.reserve(8);
    sourceTbls.reserve(8);
    for (tgUInt4 e = firstRefTbl.get(target); e != tgNullIndex; e = refTbl->getNext(e)) {
        sources.push_back(refTbl->getSource(e));
        sourceTbls.push_back(refTbl->getSourceTbl(e));
    }
    const tgUInt4 own = getOwnNumber();
    for (size_t k = 0; k < sources.size(); k++) {
        if (tgAppDataTbl* src = getOtherAppDataTbl(sourceTbls[k], 0)) {
            src->removePointer(sources[k], target, own, domain);
        }
    }
}

void tgAppDataTbl::removePointer(tgUInt4 source, tgUInt4 target, tgUInt4 targetTbl, tgDomain domain)
{
    const tgUInt4 own = getOwnNumber();
    const tgDomain none(tgcNoDomain);
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        tgSparseMemTbl* t = getSparseMemTbl(s);
        if (!t || !t->holdsData()) {
            continue;
        }
        if (tgAppIntraPointerTbl* p = dynamic_cast<tgAppIntraPointerTbl*>(t)) {
            if (targetTbl != own || p->get(source) != target || !slotMatchesDomain(s, domain)) {
                continue;
            }
            p->saveUndo(source, 1);
            p->destroy(source);
            return;
        }
        if (tgAppInterPointerTbl* p = dynamic_cast<tgAppInterPointerTbl*>(t)) {
            tgUInt4 tg, tt;
            tgDomain d;
            if (!p->get(source, tg, tt, d) || tg != target || tt != targetTbl || (d != domain && d != none)) {
                continue;
            }
            p->saveUndo(source, 1);
            p->destroy(source);
            return;
        }
    }
}

void tgAppDataTbl::getNumIPADs(tgUInt4 sourceTbl, tgUInt4 source, tgUInt4 targetTbl, tgUInt4 target,
                               tgUInt4& persistentCount, tgUInt4& otherCount) const
{
    persistentCount = 0;
    otherCount = 0;
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        const tgSparseMemTbl* t = getSparseMemTbl(s);
        if (!t || !t->holdsData()) {
            continue;
        }
        bool counts = false;
        if (const tgAppIntraPointerTbl* p = dynamic_cast<const tgAppIntraPointerTbl*>(t)) {
            counts = targetTbl == sourceTbl && p->get(source) == target;
        } else if (const tgAppInterPointerTbl* p = dynamic_cast<const tgAppInterPointerTbl*>(t)) {
            tgUInt4 tg, tt;
            tgDomain d;
            counts = p->get(source, tg, tt, d) && tg == target && tt == targetTbl;
        }
        if (counts) {
            (t->isPersistent() ? persistentCount : otherCount)++;
        }
    }
}

tgMemberTbl* tgAppDataTbl::replaceFirstRefTbl(tgMemberTbl* tbl)
{
    tgMemberTbl* old = memTbls[firstRefSlot];
    memTbls[firstRefSlot] = tbl;
    return old;
}

bool tgAppDataTbl::hasNonPersistentPointers() const
{
    for (tgUInt4 s = firstValueSlot; s < numMemTbls; s++) {
        const tgSparseMemTbl* t = getSparseMemTbl(s);
        if (t && t->holdsData() && !t->isPersistent() &&
            (dynamic_cast<const tgAppIntraPointerTbl*>(t) || dynamic_cast<const tgAppInterPointerTbl*>(t))) {
            return true;
        }
    }
    return false;
}

bool tgAppDataTbl::keepsEveryRef() const
{
    // Runs of references from one source table share its tables.
    tgUInt4 lastTbl = tgNullIndex;
    const tgDataTbl* sources = nullptr;
    for (tgUInt4 e = 0; e < refTbl->getNumUsed(); e++) {
        if (refTbl->isDeletedRef(e)) {
            continue;
        }
        const tgUInt4 st = refTbl->getSourceTbl(e);
        if (st != lastTbl) {
            lastTbl = st;
            const tgAppDataTbl* data = getOtherAppDataTbl(st, 0);
            sources = data ? data->getOwnerTbl() : nullptr;
            if (!sources || data->hasNonPersistentPointers()) {
                return false;
            }
        }
        if (!sources->isLive(refTbl->getSource(e))) {
            return false;
        }
    }
    return true;
}

tgAppRefTbl* tgAppDataTbl::createPersistentAppRefTbl()
{
    if (!refTbl) {
        return nullptr;
    }
    // The usual case, found in one pass over the references in table
    // order: every source is alive and holds persistent pointer values
    // only, so no reference counts as non-persistent and the table is
    // written as it is.
    if (keepsEveryRef()) {
        return refTbl;
    }
    const tgDataTbl* owner = getOwnerTbl();
    const tgUInt4 n = owner ? owner->getNumUsed() : 1;
    const tgUInt4 own = getOwnNumber();

    // One walk: per target and per source, how many of the source's pointer
    // values to the target are persistent and how many are not.
    struct SourceCount {
        tgUInt4 target;
        tgUInt4 source;
        tgUInt4 sourceTbl;
        tgUInt4 persistent;
    };
    std::vector<SourceCount> kept;
    bool needCopy = false;
    for (tgUInt4 target = 0; target < n; target++) {
        const tgUInt4 head = firstRefTbl.get(target);
        if (head == tgNullIndex) {
            continue;
        }
        for (tgUInt4 e = head; e != tgNullIndex; e = refTbl->getNext(e)) {
            if (refTbl->getRefFlags(e) & tgAppRefTbl::visitedFlag) {
                continue;
            }
            const tgUInt4 st = refTbl->getSourceTbl(e);
            const tgUInt4 src = refTbl->getSource(e);
            tgUInt4 p = 0, q = 0;
            const tgAppDataTbl* srcData = getOtherAppDataTbl(st, 0);
            const tgDataTbl* srcTbl = srcData ? srcData->getOwnerTbl() : nullptr;
            // A source that is gone keeps no reference in the file.
            if (srcData && srcTbl && srcTbl->isLive(src)) {
                srcData->getNumIPADs(st, src, own, target, p, q);
            } else {
                q = 1;
            }
            if (q > 0) {
                needCopy = true;
            }
            if (p > 0) {
                kept.push_back(SourceCount{target, src, st, p});
            }
            // The other references of this source are counted already.
            refTbl->markVisitedRefs(e, p + q, st, src);
        }
        for (tgUInt4 e = head; e != tgNullIndex; e = refTbl->getNext(e)) {
            refTbl->setRefFlags(e, refTbl->getRefFlags(e) & tgUInt1(~tgAppRefTbl::visitedFlag));
        }
    }
    if (!needCopy) {
        return refTbl;
    }
    if (kept.empty()) {
        replaceFirstRefTbl(nullptr);
        return nullptr;
    }
    tgAppRefTbl* subset = new tgAppRefTbl(this);
    tgFirstAppRefTbl* heads = new tgFirstAppRefTbl;
    try {
        heads->init(firstRefTbl);
        size_t k = 0;
        while (k < kept.size()) {
            const tgUInt4 target = kept[k].target;
            tgUInt4 first = tgNullIndex;
            tgUInt4 last = tgNullIndex;
            for (; k < kept.size() && kept[k].target == target; k++) {
                for (tgUInt4 c = 0; c < kept[k].persistent; c++) {
                    const tgUInt4 e = subset->create(kept[k].source, kept[k].sourceTbl);
                    if (last == tgNullIndex) {
                        first = e;
                    } else {
                        subset->setNext(last, e);
                    }
                    last = e;
                }
            }
            heads->addRef(first, target);
        }
    } catch (...) {
        delete subset;
        delete heads;
        throw;
    }
    replaceFirstRefTbl(heads);
    return subset;
}

}  // namespace Tesselgrid_4
