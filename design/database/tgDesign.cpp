#include "tgDesign.h"

#include "tgConstraintGroup.h"
#include "tgDMError.h"
#include "tgDesignData.h"
#include "tgDesignDataPvt.h"
#include "tgDesignError.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgSession.h"
#include "tgTechData.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

namespace {

tgDesignData* dataOf(const tgDesign* design) { return static_cast<tgDesignData*>(design->getPageDatabase()); }

// The database of a checked handle (1000 "invalid Tesselgrid").
tgDesignData* checked(const tgDesign* design)
{
    if (!design || !design->isValid() || design->getTypeNumber() != tgcDesignType || !design->getPageDatabase() ||
        design->getPageDatabase()->getType() != tgcDesignDBType)
        throw tgDesignError(tgcInvalidDesign, "invalid Tesselgrid");
    return dataOf(design);
}

void checkMode(char mode)
{
    if (mode != 'r' && mode != 'w' && mode != 'a' && mode != 'A')
        throw tgDesignError(tgcAttemptOpenDesignUndefinedAccessMode, mode);
}

// The session is made when needed (228 before the base start-up), then
// the thread-use model is checked (242).
void singleThread(const char* operation)
{
    tgSessionData::get();
    tgSessionData::validateSingleThread(tgString("design"), tgString(operation));
}

void checkLib(const tgScalarName& lib)
{
    if (!tgLib::find(lib))
        throw tgDesignError(tgcLibraryNotFound, tgDesignNameText(lib).getData());
}

tgDesign* handleOf(tgDesignData* db) { return db ? db->getDesign() : nullptr; }

}  // namespace

tgDesign* tgDesign::open(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                         const tgViewType* viewType, char mode)
{
    checkMode(mode);
    singleThread("open");
    checkLib(lib);
    if (!viewType || !viewType->isValid() || viewType->getTypeNumber() != tgcViewTypeType)
        throw tgDMError(tgcInvalidViewType, "invalid Tesselgrid");
    if (!tgDesignData::isDesignViewType(viewType)) {
        tgString name;
        viewType->getName(name);
        throw tgDesignError(tgcInvalidViewTypeNotSupportedDesignDatabaseOpen, name.getData());
    }
    return tgDesignData::open(lib, cell, view, viewType, mode)->getDesign();
}

tgDesign* tgDesign::open(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view, char mode)
{
    checkMode(mode);
    singleThread("open");
    checkLib(lib);
    return tgDesignData::open(lib, cell, view, mode)->getDesign();
}

tgDesign* tgDesign::find(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    return handleOf(tgDesignData::find(lib, cell, view));
}

tgDesign* tgDesign::findScratch(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    return handleOf(tgDesignData::findScratch(lib, cell, view));
}

int tgDesign::exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    return tgDesignData::exists(lib, cell, view);
}

int tgDesign::exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                     tgSaveRecoverType kind)
{
    return tgDesignData::exists(lib, cell, view, kind);
}

void tgDesign::destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    singleThread("destroy");
    tgDesignData::destroy(lib, cell, view);
}

void tgDesign::destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                       tgSaveRecoverType kind)
{
    singleThread("destroy");
    tgDesignData::destroy(lib, cell, view, kind);
}

tgDesignCollection tgDesign::getOpenDesigns()
{
    return tgDesignCollection((tgcDesignIterRegular | tgcDesignIterSubMaster | tgcDesignIterViaMaster) * 2, nullptr);
}

tgDesignCollection tgDesign::getOpenDesigns(unsigned flags)
{
    if ((flags & 0x1F) == 0)
        throw tgDesignError(tgcInvalidFlagsValueCollectionOpenDesignsSession);
    return tgDesignCollection((flags & 0xFF) * 2, nullptr);
}

unsigned tgDesign::getRevNumber() { return tgDesignData::revNumber; }

void tgDesign::save()
{
    tgDesignData* db = checked(this);
    db->preCheckSave();
    db->setZLevelOnSave(db->getLibData());
    db->save();
}

void tgDesign::save(tgSaveRecoverType kind)
{
    tgDesignData* db = checked(this);
    db->preCheckSave();
    db->setZLevelOnSave(db->getLibData());
    db->save(kind);
}

void tgDesign::saveAs(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view)
{
    tgDesignData* db = checked(this);
    if (db->getFlags2() & tgDesignData::compromisedFlag)
        tgDesignData::throwLCVError(tgcCannotSaveDesignBecauseChangesDiskFile, db->getLibName(), db->getCellName(),
                                    db->getViewName());
    db->validateSaveAs(lib, cell, view);
    db->setZLevelOnSave(tgLibData::find(lib));
    db->saveAs(lib, cell, view);
}

void tgDesign::close()
{
    singleThread("close");
    tgDesignData* db = checked(this);
    if (db->isPurging())
        throw tgDesignError(tgcAttemptCloseDesignBeingPurged);
    if (db->getRefCount() == 1)
        db->validatePurge();
    db->close();
}

void tgDesign::purge()
{
    singleThread("purge");
    tgDesignData* db = checked(this);
    if (db->isPurging())
        throw tgDesignError(tgcAttemptPurgeDesignBeingPurged);
    db->validatePurge();
    db->purge();
}

void tgDesign::reopen()
{
    tgDesignData* db = checked(this);
    if (db->isPurging())
        throw tgDesignError(tgcAttemptDesignBeingPurged, "reopen");
    db->addRef();
}

void tgDesign::reopen(char mode)
{
    if (mode == 'S' || mode == 's')
        throw tgDesignError(tgcCannotSetDesignsAccessModeScratch);
    if (mode == 'w')
        singleThread("truncate");
    else
        checkMode(mode);
    tgDesignData* db = checked(this);
    if (db->getMode() == 's' || db->getMode() == 'S')
        throw tgDesignError(tgcCannotModifyAccessModeScratchDesign);
    if (db->isPurging())
        throw tgDesignError(tgcAttemptDesignBeingPurged, "reopen");
    if (mode == 'w')
        db->validatePurge();
    db->reopen(mode);
}

void tgDesign::revert()
{
    singleThread("revert");
    tgDesignData* db = checked(this);
    if (db->isPurging())
        throw tgDesignError(tgcAttemptDesignBeingPurged, "revert");
    db->validatePurge();
    db->revert();
}

tgCellType tgDesign::getCellType() const { return dataOf(this)->getCellType(); }

void tgDesign::setCellType(tgCellType type) { checked(this)->setCellType(type); }

bool tgDesign::hasDefaultConstraintGroup() const { return dataOf(this)->hasDefaultConstraintGroup(); }

tgConstraintGroup* tgDesign::getDefaultConstraintGroup()
{
    tgDesignData* db = checked(this);
    const tgUInt4 g = db->getDefaultConstraintGroup();
    return reinterpret_cast<tgConstraintGroup*>(tgConstraintGroupTbl::get(db)->getObject(g));
}

void tgDesign::getFeatures(unsigned& dataModelRev, tgFeatureArray& features)
{
    checked(this)->getFeatures(dataModelRev, features);
}

unsigned tgDesign::getTimeStamp() const { return dataOf(this)->getTimeStamp(); }

void tgDesign::enableTimeStamps(bool on) { dataOf(this)->setTimeStampIncrement(on ? 1 : 0); }

tgTech* tgDesign::getTech()
{
    tgDesignData* db = dataOf(this);
    db->bindTech(1, 0);
    tgTechData* tech = db->getTechData();
    return tech ? tech->getTech() : nullptr;
}

tgLib* tgDesign::getLib() const { return dataOf(this)->getLibData()->getLib(); }
void tgDesign::getLibName(tgScalarName& name) const { name = dataOf(this)->getLibName(); }
void tgDesign::getCellName(tgScalarName& name) const { name = dataOf(this)->getCellName(); }
void tgDesign::getViewName(tgScalarName& name) const { name = dataOf(this)->getViewName(); }
void tgDesign::getLibName(const tgNameSpace& ns, tgString& name) const { dataOf(this)->getLibName().get(ns, name); }
void tgDesign::getCellName(const tgNameSpace& ns, tgString& name) const
{
    dataOf(this)->getCellName().get(ns, name);
}
void tgDesign::getViewName(const tgNameSpace& ns, tgString& name) const
{
    dataOf(this)->getViewName().get(ns, name);
}
tgViewType* tgDesign::getViewType() const { return dataOf(this)->getViewType(); }
char tgDesign::getMode() const { return dataOf(this)->getMode(); }
unsigned tgDesign::getRefCount() const { return dataOf(this)->getRefCount(); }
bool tgDesign::isModified() const { return dataOf(this)->isModified(); }
bool tgDesign::isRecovered() const { return dataOf(this)->isRecovered(); }
time_t tgDesign::getCreateTime() const { return dataOf(this)->getCreateTime(); }
time_t tgDesign::getReadInTime() const { return dataOf(this)->getLastReadTime(); }
time_t tgDesign::getLastSavedTime() const { return dataOf(this)->getLastSaveTime(); }

}  // namespace Tesselgrid_4
