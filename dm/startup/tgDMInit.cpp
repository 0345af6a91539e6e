#include "tgDMInit.h"

#include "tgBaseInit.h"
#include "tgBuildInfo.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMData.h"
#include "tgDMDataDB.h"
#include "tgDMFileTbl.h"
#include "tgDMObservers.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgLibDefList.h"
#include "tgLibDefListMemTbl.h"
#include "tgLibDefListTbl.h"
#include "tgSoftwareInfo.h"
#include "tgString.h"
#include "tgType.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

namespace {

const tgBuildInfo tgDMBuild(tgString("tgDM"), tgString("22.50.102"), tgString("Mon Sep 23 14:33:45 2019"), 31902,
                            22, 50);

template <class V>
tgObjectV* makeV()
{
    return new V;
}

// The behaviour objects of library management, in registration order: type,
// data-table slot (in the library database for 193-196, in the session for
// 206 and 249) and the maker.
struct DMTypeReg {
    tgUInt4 type;
    tgUInt4 dataTblIndex;
    tgObjectV* (*make)();
};

const DMTypeReg dmTypes[] = {
    {tgcLibType, tgNullIndex, makeV<tgLibV>},
    {tgcCellType, tgLibData::cellSlot, makeV<tgCellV>},
    {tgcViewType, tgLibData::viewSlot, makeV<tgViewV>},
    {tgcCellViewType, tgLibData::cellViewSlot, makeV<tgCellViewV>},
    {tgcDMFileType, tgLibData::fileSlot, makeV<tgDMFileV>},
    {tgcViewTypeType, tgViewTypeTbl::sessionSlot, makeV<tgViewTypeV>},
    {tgcLibDefListType, tgLibDefListTbl::sessionSlot, makeV<tgLibDefListV>},
    {tgcLibDefType, tgNullIndex, makeV<tgLibDefV>},
    {tgcLibDefListRefType, tgNullIndex, makeV<tgLibDefListRefV>},
    {tgcLibDMDataType, tgNullIndex, makeV<tgLibDMDataV>},
    {tgcCellDMDataType, tgNullIndex, makeV<tgCellDMDataV>},
    {tgcViewDMDataType, tgNullIndex, makeV<tgViewDMDataV>},
    {tgcCellViewDMDataType, tgNullIndex, makeV<tgCellViewDMDataV>},
};

// The abstract types (rows of the descendant table) and the object types
// that are kinds of them.
struct DMDescendants {
    tgUInt4 abstractType;
    tgUInt4 types[5];
};

const DMDescendants dmDescendants[] = {
    {tgcSessionObjectType, {tgcViewTypeType, tgcLibDefListType, tgcLibDefType, tgcLibDefListRefType, 0}},
    {tgcDMDataType, {tgcLibDMDataType, tgcCellDMDataType, tgcViewDMDataType, tgcCellViewDMDataType, 0}},
    {tgcDMObjectType, {tgcLibType, tgcCellType, tgcViewType, tgcCellViewType, tgcDMFileType}},
    {tgcDMContainerType, {tgcLibType, tgcCellType, tgcViewType, tgcCellViewType, 0}},
    {tgcLibDefListMemType, {tgcLibDefType, tgcLibDefListRefType, 0, 0, 0}},
};

bool dmDBStarted = false;

}  // namespace

const tgBuildInfo& tgDMBuildInfo() { return tgDMBuild; }

void tgDMInit(unsigned int major, unsigned int minor)
{
    tgSoftwareInfo::validateRevs(major, minor);
    tgInitDMObservers(minor);
    tgInitDMDB();
}

void tgDMInit(unsigned int major, unsigned int minor, unsigned int dataModelRev)
{
    tgSoftwareInfo::validateRevs(major, minor, static_cast<unsigned short>(dataModelRev));
    tgInitDMObservers(minor);
    tgInitDMDB();
}

bool tgIsDMDBInitialized() { return dmDBStarted; }

void tgInitDMDB()
{
    // Set first: nested and later calls return at once.
    if (dmDBStarted)
        return;
    dmDBStarted = true;
    tgInitBaseDB();
    for (const DMTypeReg& r : dmTypes)
        tgObjectV::regObject(r.make(), r.type, r.dataTblIndex, tgNullIndex);
    tgViewTypeTbl::initialize();
    tgLibDefListTbl::initialize();
    tgLibDefListMemTbl::initialize();
    tgLibData::initBaseDataTbls();
    tgLibData::initObservers();
    tgLibData::initAppDefs();
    tgDMDataDB::initBaseDataTbls();
    tgDMDataDB::initObservers();
    tgInitDMValidators();
}

void tgInitDMValidators()
{
    for (const DMDescendants& d : dmDescendants)
        for (tgUInt4 t : d.types)
            if (t)
                tgAbstractValidatorBase::descendants[d.abstractType * tgType::numTypes + t] = 1;
}

}  // namespace Tesselgrid_4
