// The application-data services of a database: the index of long reference
// lists and the values of one application definition.
#include "tgAppDataDefs.h"
#include "tgAppDataTbl.h"
#include "tgAppObject.h"
#include "tgAppRefTbl.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDiskTOC.h"
#include "tgFileItems.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

namespace {

// The table that a definition's values live in, loaded when it is still in
// the file; null when the database has none.
tgDataTbl* appDataOwner(tgDatabase* db, tgUInt4 defRow)
{
    tgAppDataDefInfo info;
    if (!tgAppDataDefs::getInfo(defRow, info)) {
        return nullptr;
    }
    if (info.kindWord & 0x40u) {
        return db->getAppObjectTbl(info.dataType, 0);
    }
    if (info.dataType == tgNullIndex) {
        return db->doGetDatabaseTbl();
    }
    if (info.dataType >= db->getNumSlots()) {
        return nullptr;
    }
    tgDataTbl* t = db->findDataTbl(info.dataType);
    return t && t->getDataType() == info.dataType ? t : nullptr;
}

}  // namespace

tgAppRefMap* tgDatabase::createAppRefMap()
{
    if (!appRefMap) {
        appRefMap = new tgAppRefMap;
    }
    return appRefMap;
}

void tgDatabase::destroyAppRefMap()
{
    delete appRefMap;
    appRefMap = nullptr;
}

bool tgDatabase::hasAppData(tgUInt4 defRow)
{
    tgDataTbl* t = appDataOwner(this, defRow);
    return t && t->hasAppData(defRow);
}

void tgDatabase::destroyAppData(tgUInt4 defRow)
{
    if (tgDataTbl* t = appDataOwner(this, defRow)) {
        t->destroyAppData(defRow);
    }
}

// ---------------------------------------------------------------- item 8

tgUInt8 tgDatabase::calcAppDataItemSize() const
{
    const tgAppDataTbl* a = dbTbl ? dbTbl->getAppDataTbl() : nullptr;
    return a ? a->calcDiskSize() + 8 : 0;
}

void tgDatabase::writeAppDataItem(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 base)
{
    tgAppDataTbl* a = dbTbl ? dbTbl->getAppDataTbl() : nullptr;
    if (!a) {
        return;
    }
    loc.align(8);
    newTOC.startData(tgDatabaseItem::appData, loc.offset - base);
    a->write(loc);
    newTOC.endData(tgDatabaseItem::appData, loc.offset - base);
}

void tgDatabase::readAppDataItem(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc)
{
    const tgUInt4 pos = diskTOC.find(tgDatabaseItem::appData);
    if (pos == tgNullIndex || diskTOC.getOffset(pos) == tgNullIndex8 || diskTOC.getSize(pos) == 0) {
        return;
    }
    tgLongMapMemoryLoc at(loc.window, loc.level, loc.offset + diskTOC.getOffset(pos));
    doGetDatabaseTbl()->createAppDataTbl()->read(at);
}

}  // namespace Tesselgrid_4
