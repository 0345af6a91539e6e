// The conflict search of technology graphs: attributes set differently,
// and objects of one kind that the graph cannot tell apart (through the
// graph caches of the kinds).
#include <unordered_set>

#include "tgString.h"
#include "tgTech.h"
#include "tgTechAttr.h"
#include "tgTechConflictObserverMgr.h"
#include "tgTechData.h"
#include "tgTechDataPvt.h"
#include "tgTechHeader.h"
#include "tgTechTbl.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

namespace {

// The cached kinds, in the order their conflicts are searched.
constexpr tgUInt4 conflictSlots[] = {12, 13, 14, 15, 18, 17, 8, 9, 30};

void appendTech(tgTechArray& a, tgTech* t)
{
    if (a.getNumElements() == a.getSize())
        a.resize(a.getSize() ? 2 * a.getSize() : 4);
    a.append(t);
}

tgTechArray startedWith(tgTech* t)
{
    tgTechArray a(4);
    a.append(t);
    return a;
}

}  // namespace

int tgTechData::findAttributeConflicts(tgTechConflictObserverMgr& mgr)
{
    typedef tgTechAttrBase A;
    tgTech* self = getTech();
    const tgTechAttrLocal& mine = *localAttrs;
    const tgUInt4 numViews = A::maxDesignViewType == tgNullIndex ? 0 : A::maxDesignViewType + 1;
    tgTechArray measure = startedWith(self), grid = startedWith(self), gate = startedWith(self),
                family = startedWith(self);
    std::vector<tgTechArray> dbu, units;
    for (tgUInt4 i = 0; i < numViews; i++) {
        dbu.push_back(startedWith(self));
        units.push_back(startedWith(self));
    }
    tgString myFamily;
    const bool hasFamily = getAttrCache().hasProcessFamily();
    if (hasFamily)
        getAttrCache().getProcessFamily(myFamily);

    const tgTechDataArray list(refList.getTechDataList());
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        tgTechData* x = list[k];
        if (x == this)
            continue;
        const tgTechAttrLocal& theirs = x->getLocalAttrs();
        auto differs = [&](tgUInt4 bit, bool different) {
            return mine.isSet(bit) && theirs.isSet(bit) && different;
        };
        if (differs(A::clearanceMeasureSetBit, mine.getClearanceMeasure() != theirs.getClearanceMeasure()))
            appendTech(measure, x->getTech());
        if (differs(A::defaultManufacturingGridSetBit,
                    mine.getDefaultManufacturingGrid() != theirs.getDefaultManufacturingGrid()))
            appendTech(grid, x->getTech());
        if (differs(A::gateGroundedSetBit, mine.isGateGrounded() != theirs.isGateGrounded()))
            appendTech(gate, x->getTech());
        if (hasFamily && theirs.hasProcessFamily()) {
            tgString text;
            theirs.getProcessFamily(text);
            if (text != myFamily)
                appendTech(family, x->getTech());
        }
        for (tgUInt4 i = 0; i < numViews; i++) {
            if (mine.isDBUPerUUSet(i) && theirs.isDBUPerUUSet(i) && mine.getDBUPerUU(i) != theirs.getDBUPerUU(i))
                appendTech(dbu[i], x->getTech());
            if (mine.isUserUnitsSet(i) && theirs.isUserUnitsSet(i) && mine.getUserUnits(i) != theirs.getUserUnits(i))
                appendTech(units[i], x->getTech());
        }
    }

    int found = 0;
    auto told = [&](const tgTechArray& a) {
        const bool any = a.getNumElements() > 1;
        found |= any ? 1 : 0;
        return any;
    };
    if (told(measure))
        mgr.notifyClearanceMeasure(measure);
    if (told(grid))
        mgr.notifyDefaultManufacturingGrid(grid);
    if (told(gate))
        mgr.notifyGateGrounded(gate);
    if (told(family))
        mgr.notifyProcessFamily(family);
    for (tgUInt4 i = 0; i < numViews; i++) {
        const bool u = told(units[i]);
        const bool d = told(dbu[i]);
        if (!u && !d)
            continue;
        tgViewType* viewType = tgViewType::get(tgReservedViewType(static_cast<tgReservedViewTypeEnum>(i)));
        if (u)
            mgr.notifyUserUnits(units[i], viewType);
        if (d)
            mgr.notifyDBUPerUU(dbu[i], viewType);
    }
    return found;
}

int tgTechData::findConflicts(tgTechConflictObserverMgr& mgr)
{
    int found = findAttributeConflicts(mgr);
    for (tgUInt4 slot : conflictSlots) {
        tgDataTbl* t = getFirstTblInGraph(slot);
        if (!t)
            continue;
        if (tgNamedTechDataTbl* named = dynamic_cast<tgNamedTechDataTbl*>(t))
            found |= named->getCacheMgr().detectConflicts(this, mgr);
        else if (tgTechGraphCacheOps[slot].detectConflicts)
            found |= tgTechGraphCacheOps[slot].detectConflicts(t, this, mgr);
    }
    return found ? 1 : 0;
}

int tgTechData::checkConflicts(tgTechConflictObserverMgr& mgr, int checkSelf, int skipOpening)
{
    int found = 0;
    bool searchedAbove = false;
    std::unordered_set<tgTechData*> searched;
    for (tgTechHeaderData h(usedInHeaders.getHeadTbl(), usedInHeaders.getHeadIndex()); !h.isNull();
         h = tgTechHeaderList::nextOf(h)) {
        tgTechData* user = h.tbl->getTechData();
        if (skipOpening && (user->getFlags() & beingOpenedFlag))
            continue;
        const tgTechDataArray leaves(user->getUsedInList().getLeaves());
        for (tgUInt4 k = 0; k < leaves.getNumElements(); k++) {
            if (!searched.insert(leaves[k]).second)
                continue;
            searchedAbove = true;
            found |= leaves[k]->findConflicts(mgr);
        }
    }
    // A technology that refers to nothing has no graph of its own to search.
    if (checkSelf && !searchedAbove && refList.getTechDataList().getNumElements() > 1)
        found |= findConflicts(mgr);
    return found ? 0 : 1;
}

int tgTechData::findConflictsForNewRefs(const tgTechDataArray& proposed)
{
    tgTechHeaderTbl* tbl = static_cast<tgTechHeaderTbl*>(getDataTbl(tgcHeaderTechDataType));
    if (!tbl) {
        if (proposed.getNumElements() == 0 && !isOnDisk(tgcHeaderTechDataType))
            return 0;
        tbl = getHeaderTbl(1);
        if (!tbl)
            return 0;
    }
    markAffected();
    tgTechConflictAccumulator found;
    invalidateCachesPreUnbind();
    tbl->initSkeletonGraph(proposed);
    // Whatever happens, the proposed graph goes and its caches with it.
    struct Cleanup {
        tgTechData* tech;
        tgTechHeaderTbl* tbl;
        ~Cleanup()
        {
            tbl->cleanupSkeletonGraph();
            tech->invalidateCachesPostBind();
            unsetAffectedByGraphUpdate();
        }
    };
    {
        Cleanup cleanup{this, tbl};
        checkConflicts(found, 1, 0);
    }
    const bool any = found.hasConflicts();
    found.notifyAll();
    return any ? 1 : 0;
}

}  // namespace Tesselgrid_4
