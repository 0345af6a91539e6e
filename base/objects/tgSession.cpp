#include "tgSession.h"

#include "tgDataPageMgr.h"
#include "tgDataTbl.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgObjectPage.h"
#include "tgStaticVarMemory.h"
#include "tgString.h"

namespace Tesselgrid_4 {

// The last two identifiers are those of tables that are never stored.
const tgUInt8 tgSessionData::builtInIDs[numBuiltInSlots] = {
    12,  13,  14,  15,  16,  17, 18, 19, 20, 21, 22, 24, 256, 257, 258, 259, 260, 26, 27, 38, 39,
    0xFFFFFFFFFFFFFFFEull, 0xFFFFFFFFFFFFFFFDull,
};

tgSessionData* tgSessionData::sData = nullptr;
tgThreadUseModelEnum tgSessionData::threadUseModel = tgcSingleThreadUseModel;

tgSessionData::tgSessionData() : tgDatabase(numBuiltInSlots, numListedApart, builtInIDs, tgcSessionDBType, 's') {}

bool tgSessionData::isInitialized() { return dtIndexMap[tgcSessionDBType][12] == 17; }

tgSessionData* tgSessionData::get()
{
    if (!sData) {
        if (!isInitialized())
            throw tgError(228);
        sData = new tgSessionData;
    }
    return sData;
}

void tgSessionData::initBaseDataTbls()
{
    for (tgUInt4 c = 12; c <= 17; c++)
        dtIndexMap[tgcSessionDBType][c] = c + 5;
}

void tgSessionData::setTblMaker(tgUInt4 slot, TblMaker make)
{
    if (slot >= numBuiltInSlots)
        throw tgError(tgcInternalError, "slot < numBuiltInSlots", "tgSession.cpp", __LINE__);
    tblMakers[slot] = make;
}

tgDataTbl* tgSessionData::allocDataTbl(tgUInt4 slot, tgUInt4 key)
{
    tgDataTbl* t;
    if (slot < numBuiltInSlots && tblMakers[slot] && key == slot)
        t = tblMakers[slot](this, slot);
    else if (key != tgNullIndex)
        throw tgError(120);
    else
        t = new tgDatabaseTbl(this, tgType(tgcSessionType), slot);
    setDataTblPtr(slot, t);
    if (threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
    return t;
}

void tgSessionData::validateSingleThread(const tgString& databaseKind, const tgString& operation)
{
    if (threadUseModel == tgcSingleThreadUseModel)
        return;
    throw tgError(242, (const char*)operation, (const char*)databaseKind,
                  (const char*)tgThreadUseModel(threadUseModel).getName());
}

void tgSessionData::setThreadUseModel(tgThreadUseModelEnum model)
{
    switch (model) {
        case tgcSingleThreadUseModel:
            tgSetThreadUseModelLocking(model, 0);
            break;
        case tgcMultipleReadersThreadUseModel:
        case tgcMultipleWritersThreadUseModel:
            initDatabases();
            tgSetThreadUseModelLocking(model, 1);
            break;
    }
    threadUseModel = model;
}

// Every open database is read completely and builds its derived data
// before the locks come on, so that no thread loads or builds anything
// later; databases whose data is current only refresh what plug-ins keep.
void tgSessionData::initDatabases()
{
    // A read may open further databases: the registry's length is taken
    // again after each one.
    for (tgUInt4 i = 0; i < getRegistrySize(); i++) {
        tgDatabase* db = getRegistered(i);
        if (db && !db->isDynamicDataCurrent())
            db->fullRead();
    }
    bool skip = tgDatabase::s_startInitFunc && tgDatabase::s_startInitFunc() && allDatabasesArePreconditioned();
    if (!skip) {
        for (tgUInt4 i = 0; i < getRegistrySize(); i++) {
            tgDatabase* db = getRegistered(i);
            if (!db)
                continue;
            if (db->isDynamicDataCurrent()) {
                db->initPluginDynamicData();
            } else {
                db->initDynamicData();
                db->initCrossDBData();
                if (db->getTimeStampIncrement())
                    db->setDynamicDataCurrent();
            }
        }
    }
    setAllDatabasesArePreconditioned(1);
    if (tgDatabase::s_endInitFunc)
        tgDatabase::s_endInitFunc();
}

tgUInt8 tgSessionData::calcTotalVMSize()
{
    tgUInt8 n = tgDataPageMgr::get()->calcVMSize() + tgObjectPage::calcVMSize() +
                tgStaticVarMemoryBase::calcTotalVMSize();
    for (tgUInt4 i = 0; i < getRegistrySize(); i++)
        if (tgDatabase* db = getRegistered(i))
            n += db->calcVMSize();
    return n;
}

void tgSessionData::minimizeDBVM()
{
    for (tgUInt4 i = 0; i < getRegistrySize(); i++)
        if (tgDatabase* db = getRegistered(i))
            db->minimizeVM();
}

void tgSessionData::minimizeSessionVM()
{
    minimizeStaticVM();
    tgDataPageMgr::get()->minimizeVM();
    tgObjectPage::minimizeVM();
}

void tgSessionData::minimizeTotalVM()
{
    minimizeDBVM();
    if (notifyStaticVMObservers)
        notifyStaticVMObservers();
    minimizeSessionVM();
}

// ---------------------------------------------------------------- tgSession

tgSession* tgSession::get() { return static_cast<tgSession*>(tgSessionData::get()->getObject()); }

tgThreadUseModel tgSession::getThreadUseModel()
{
    tgSessionData::get();
    return tgThreadUseModel(tgSessionData::threadUseModel);
}

void tgSession::setThreadUseModel(tgThreadUseModel model)
{
    tgSessionData::get();
    tgSessionData::setThreadUseModel(model);
}

tgUInt8 tgSession::calcVMSize()
{
    tgSessionData::get();
    return tgSessionData::calcTotalVMSize();
}

void tgSession::minimizeVM()
{
    tgSessionData::get();
    tgSessionData::minimizeTotalVM();
}

// The session's definition collections are walks over its slots (the
// application-definition ones walk their tables themselves and are made
// where those tables are).
tgCollection<tgConstraintParamDef, tgSession> tgSession::getConstraintParamDefs() const
{
    return tgCollection<tgConstraintParamDef, tgSession>(this, tgSessionData::constraintParamDefSlot);
}

tgCollection<tgConstraintDef, tgSession> tgSession::getConstraintDefs() const
{
    return tgCollection<tgConstraintDef, tgSession>(this, tgSessionData::constraintDefSlot);
}

tgCollection<tgDerivedLayerParamDef, tgSession> tgSession::getDerivedLayerParamDefs() const
{
    return tgCollection<tgDerivedLayerParamDef, tgSession>(this, tgSessionData::derivedLayerParamDefSlot);
}

tgCollection<tgDerivedLayerDef, tgSession> tgSession::getDerivedLayerDefs() const
{
    return tgCollection<tgDerivedLayerDef, tgSession>(this, tgSessionData::derivedLayerDefSlot);
}

tgCollection<tgGroupDef, tgSession> tgSession::getGroupDefs() const
{
    return tgCollection<tgGroupDef, tgSession>(this, tgSessionData::groupDefSlot);
}

tgCollection<tgConstraintGroupDef, tgSession> tgSession::getConstraintGroupDefs() const
{
    return tgCollection<tgConstraintGroupDef, tgSession>(this, tgSessionData::constraintGroupDefSlot);
}

void tgSession::cleanUpOnExit() { tgDatabase::cleanUpOnExit(); }

void tgSession::cleanUpOnAbort() { tgDatabase::cleanUpOnExit(); }

}  // namespace Tesselgrid_4
