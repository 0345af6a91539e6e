#include "tgDesignDataTbl.h"

#include "tgDesignData.h"

namespace Tesselgrid_4 {

namespace {

tgDesignDataTbl::MarkerOps markerOps = {};
tgDesignEMHDataTbl::OccHeaderOps occHeaderOps = {};

}  // namespace

void tgDesignDataTbl::setMarkerOps(const MarkerOps& ops) { markerOps = ops; }

void tgDesignEMHDataTbl::setOccHeaderOps(const OccHeaderOps& ops) { occHeaderOps = ops; }

// ---------------------------------------------------------------- design tables

tgDesignDataTbl::tgDesignDataTbl(tgDesignData* design, tgUInt4 dataType, tgType baseType, tgUInt8 id,
                                 tgIndexBaseMemTbl* freeListMem, tgUInt4 numMemTbls, tgDomain domain,
                                 tgUInt4 numDomains, tgUInt4 numSubTbls)
    : tgDataTbl(design, dataType, baseType, id, freeListMem, numMemTbls, domain, numDomains, numSubTbls)
{
    defineMarkerFlag();
}

tgDesignDataTbl::tgDesignDataTbl(tgDesignData* design, tgUInt4 dataType, tgType baseType, tgUInt8 id,
                                 tgLongIndexBaseMemTbl* freeListMem, tgUInt4 numMemTbls, tgDomain domain,
                                 tgUInt4 numDomains, tgUInt4 numSubTbls)
    : tgDataTbl(design, dataType, baseType, id, freeListMem, numMemTbls, domain, numDomains, numSubTbls)
{
    defineMarkerFlag();
}

tgDesignDataTbl::~tgDesignDataTbl() {}

void tgDesignDataTbl::defineMarkerFlag() { getFlagWordTbl().defineFlags(markerFlagID, 9, 1); }

tgDesignData* tgDesignDataTbl::getDesignData() const { return static_cast<tgDesignData*>(getDatabase()); }

void tgDesignDataTbl::preModify(tgUInt4 index)
{
    if (hasMarker(index) && markerOps.objModified)
        markerOps.objModified(getDesignData(), index, getDataType());
    tgDataTbl::preModify(index);
}

void tgDesignDataTbl::preDestroy(tgUInt4 index, tgDomain d, int markModified)
{
    if (tgDomainEnum(d) == tgcBlockDomain && hasMarker(index) && markerOps.detachFromAll)
        markerOps.detachFromAll(getDesignData(), index, getDataType());
    tgDataTbl::preDestroy(index, d, markModified);
}

void tgDesignDataTbl::preDestroy(tgUInt4 index, int markModified) { preDestroy(index, getDomain(), markModified); }

void tgDesignDataTbl::move(tgUInt4, const tgTransform&, tgFigCopyMoveHash&, tgFigCopyMovePolicy&) {}

void tgDesignDataTbl::transform(tgUInt4, double, double, tgFigTransformHash&) {}

tgUInt4 tgDesignDataTbl::copy(tgUInt4, const tgTransform&, tgFigCopyMoveHash&, tgFigCopyMovePolicy&)
{
    return tgNullIndex;
}

tgUInt4 tgDesignDataTbl::copy(tgUInt4, const tgTransform&, tgDesignDataTbl*, tgFigCopyMoveHash&,
                              tgFigCopyMovePolicy&)
{
    return tgNullIndex;
}

tgUInt4 tgDesignDataTbl::copyInOwnerContext(tgUInt4 index, const tgTransform& t, tgDesignDataTbl* target,
                                            tgDesignDataTypeEnum, tgFigCopyMoveHash& hash,
                                            tgFigCopyMovePolicy& policy)
{
    return copy(index, t, target, hash, policy);
}

void tgDesignDataTbl::destroyBlockObjs()
{
    if (tgDomainEnum(getDomain()) != tgcBlockDomain || getNumObjectPageTbls() != 1)
        return;
    // The count is read again after every destruction.
    for (tgUInt4 i = 0; i < getNumUsed(); i++)
        if (!(getFlags(i) & deletedFlag))
            destroy(i);
}

tgUInt8 tgDesignDataTbl::calcVMSize() const { return tgDataTbl::calcVMSize(); }

// ---------------------------------------------------------------- embedded module hierarchy

tgDesignEMHDataTbl::~tgDesignEMHDataTbl() {}

void tgDesignEMHDataTbl::setTimeStamp(tgUInt4 stamp)
{
    tgDataTbl::setTimeStamp(stamp);
    if (occHeaderOps.syncTimeStamps)
        occHeaderOps.syncTimeStamps(getDesignData(), getDataType());
}

void tgDesignEMHDataTbl::preAppDataModify(tgUInt4 index)
{
    tgDataTbl::preAppDataModify(index);
    if (occHeaderOps.hasUsers && occHeaderOps.hasUsers(getDesignData()) && occHeaderOps.preModify)
        occHeaderOps.preModify(getDesignData(), getDataType(), index);
}

void tgDesignEMHDataTbl::postAppDataModify(tgUInt4 index)
{
    if (occHeaderOps.hasUsers && occHeaderOps.hasUsers(getDesignData()) && occHeaderOps.postModify)
        occHeaderOps.postModify(getDesignData(), getDataType(), index);
    tgDataTbl::postAppDataModify(index);
}

// ---------------------------------------------------------------- headers

tgDesignUsedInMemTbl::~tgDesignUsedInMemTbl() {}

void tgDesignUsedInMemTbl::unbind(tgUInt4 header) { static_cast<tgDesignHeaderTbl*>(getOwner())->unbind(header); }

void tgDesignUsedInMemTbl::update(tgUInt4 header) { static_cast<tgDesignHeaderTbl*>(getOwner())->update(header); }

tgDesignHeaderTbl::tgDesignHeaderTbl(tgDesignData* design, tgUInt4 dataType, tgType baseType, tgUInt8 id,
                                     tgIndexBaseMemTbl* freeListMem, tgUInt4 numMemTbls, tgDomain domain,
                                     tgUInt4 numDomains)
    : tgDesignDataTbl(design, dataType, baseType, id, freeListMem, numMemTbls + 1, domain, numDomains, 0)
{
    // A run-time column: never written to or read from the design file.
    addMemTbl(usedIn, usedInID, 0, 1, 0);
}

tgDesignHeaderTbl::~tgDesignHeaderTbl() {}

void tgDesignHeaderTbl::getUsedInNext(tgUInt4 header, tgUInt4, tgUInt4, tgUInt4& nextIndex,
                                      tgDesignHeaderTbl*& nextTbl, tgUInt4) const
{
    tgUsedInMemTbl* next = usedIn.getNextUserTbl(header);
    if (!next) {
        nextIndex = tgNullIndex;
        return;
    }
    nextTbl = static_cast<tgDesignHeaderTbl*>(next->getOwner());
    nextIndex = usedIn.getNextUser(header);
}

tgUInt8 tgDesignHeaderTbl::calcVMSize() const { return tgDesignDataTbl::calcVMSize() + sizeof(usedIn); }

}  // namespace Tesselgrid_4
