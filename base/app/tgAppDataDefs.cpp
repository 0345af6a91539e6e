#include "tgAppDataDefs.h"

#include "tgAppDef.h"
#include "tgAppDefObserver.h"
#include "tgAppDefTbl.h"
#include "tgObject.h"

namespace Tesselgrid_4 {

namespace tgAppDataDefs {

bool getInfo(tgUInt4 row, tgAppDataDefInfo& info)
{
    tgAppDefTbl* t = tgAppDefTbl::get();
    if (row == tgNullIndex || row >= t->getNumRows()) {
        return false;
    }
    info.kindWord = t->getKindWord(row);
    info.kind = t->getKind(row);
    info.domain = t->getDefDomain(row);
    info.persistent = t->isPersistent(row);
    info.undoable = t->isUndoable(row);
    info.mapIndex = t->getMapIndex(row);
    info.dbType = t->getDBType(row);
    info.dataType = t->getDataTypeCol(row);
    return true;
}

void getName(tgUInt4 row, tgString& name)
{
    tgAppDefTbl::get()->getName(row, name);
}

void getDefault(tgUInt4 row, tgUInt4 kind, tgAppDataDefault& value)
{
    tgAppDefTbl* t = tgAppDefTbl::get();
    switch (kind) {
    case tgcIntAppDefKind:
        value.intValue = t->getIntDefault(row);
        break;
    case tgcFloatAppDefKind:
        value.floatValue = t->getFloatDefault(row);
        break;
    case tgcStringAppDefKind:
        t->getStringDefault(row, value.text);
        break;
    case tgcDataAppDefKind:
        value.size = t->getDataSize(row);
        value.bytes = t->getDataDefault(row);
        break;
    case tgcVarDataAppDefKind:
        value.size = t->getVarDataSize(row);
        value.bytes = t->getVarDataDefault(row);
        break;
    case tgcTimeAppDefKind:
        value.timeValue = t->getTimeDefault(row);
        break;
    case tgcDoubleAppDefKind:
        value.doubleValue = t->getDoubleDefault(row);
        break;
    case tgcBooleanAppDefKind:
        value.bit = t->getBooleanDefault(row);
        break;
    default:
        break;
    }
}

void writeAppDef(tgUInt4 row, tgDatabase* db, tgLongMapMemoryLoc& loc)
{
    tgAppDefTbl::get()->writeAppDef(row, db, loc);
}

tgUInt4 readAppDef(tgDatabase* db, tgLongMapMemoryLoc& loc, tgUInt8 end)
{
    return tgAppDefTbl::get()->readAppDef(db, loc, end);
}

tgUInt8 calcDiskSizeAppDef(tgUInt4 row)
{
    return tgAppDefTbl::get()->calcDiskSizeAppDef(row);
}

tgUInt4 find(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgUInt4 appObjectDefRow)
{
    return tgAppDefTbl::get()->find(name, dbType, dataType, appObjectDefRow);
}

tgObject* getHandle(tgUInt4 row)
{
    return tgAppDefTbl::get()->getDefObject(row);
}

void notifyPreModify(tgObject* object, tgObject* def)
{
    tgAppDefObserverMgrPvt::notifyPreModify(object, static_cast<tgAppDef*>(def));
}

void notifyPostModify(tgObject* object, tgObject* def)
{
    tgAppDefObserverMgrPvt::notifyPostModify(object, static_cast<tgAppDef*>(def));
}

}  // namespace tgAppDataDefs

}  // namespace Tesselgrid_4
