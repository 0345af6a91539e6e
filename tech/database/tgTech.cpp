#include "tgTech.h"

#include <cmath>
#include <unordered_set>

#include "tgAppObject.h"
#include "tgConstraintGroup.h"
#include "tgDMError.h"
#include "tgDMTblUtil.h"
#include "tgDatabase.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgNativeNS.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgTechAttacher.h"
#include "tgTechAttr.h"
#include "tgTechConflictObserverMgr.h"
#include "tgTechData.h"
#include "tgTechDataPvt.h"
#include "tgTechError.h"
#include "tgTechHeader.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

namespace {

constexpr unsigned techGroupMask = 1u << tgcNoDomain;

tgTechData* dataOf(const tgTech* tech) { return static_cast<tgTechData*>(tech->getPageDatabase()); }

bool isTechHandle(const tgTech* tech)
{
    return tech && tech->isValid() && tech->getTypeNumber() == tgcTechType && tech->getPageDatabase() &&
           tech->getPageDatabase()->getType() == tgcTechDBType;
}

// The database of a checked handle (2000).
tgTechData* checked(const tgTech* tech)
{
    if (!isTechHandle(tech))
        throw tgTechError(tgcInvalidTech);
    return dataOf(tech);
}

tgLibData* libDataOf(const tgLib* lib) { return static_cast<tgLibData*>(lib->getPageDatabase()); }

// The library of a checked handle (3000 "invalid Tesselgrid").
tgLibData* checkedLib(const tgLib* lib)
{
    if (!lib || !lib->isValid() || lib->getTypeNumber() != tgcLibType)
        throw tgDMError(tgcInvalidLib, "invalid Tesselgrid");
    return libDataOf(lib);
}

// The open library of that name (2002).
tgLibData* openLib(const tgScalarName& name)
{
    tgLibData* lib = tgLibData::find(name);
    if (!lib)
        throw tgTechError(tgcTechLibNotFound);
    return lib;
}

void checkMode(char mode)
{
    if (mode != 'r' && mode != 'w' && mode != 'a' && mode != 'A')
        throw tgTechError(tgcOpenUndefinedModeTech, mode);
}

void singleThread(const char* operation) { tgSessionData::validateSingleThread(tgString("tech"), tgString(operation)); }

tgTech* handleOf(tgTechData* db) { return db ? db->getTech() : nullptr; }

tgString libText(const tgTechData* db)
{
    tgString name;
    db->getLibName().get(tgNativeNS(), name);
    return name;
}

tgUInt4 viewIndex(const tgViewType* viewType) { return tgTechData::getDesignViewTypeIndex(viewType); }

double dbuOf(const tgTech* tech, const tgViewType* viewType)
{
    return double(dataOf(tech)->getDBUPerUU(viewIndex(viewType), 0));
}

// A converted value that does not fit its result, or that is not a number.
[[noreturn]] void outOfRange(const tgTech* tech, const tgViewType* viewType)
{
    throw tgTechError(tgcInvalidDBUPerUU, static_cast<int>(dataOf(tech)->getDBUPerUU(viewIndex(viewType), 0)));
}

// Rounds half away from zero as the conversions do: the sign of sign picks
// the direction.
double rounded(double x, double sign) { return std::trunc(sign > 0 ? x + 0.5 : x - 0.5); }

tgConstraintGroup* groupHandle(tgTechData* db, tgUInt4 g)
{
    tgConstraintGroupTbl* groups = tgConstraintGroupTbl::get(db);
    return reinterpret_cast<tgConstraintGroup*>(groups->getObject(g));
}

}  // namespace

// ---------------------------------------------------------------- opening and finding

tgTech* tgTech::open(const tgScalarName& libName, char mode)
{
    checkMode(mode);
    singleThread("open");
    return handleOf(tgTechData::open(openLib(libName), mode));
}

tgTech* tgTech::open(tgLib* lib, char mode)
{
    checkMode(mode);
    singleThread("open");
    return handleOf(tgTechData::open(checkedLib(lib), mode));
}

tgTech* tgTech::create(const tgScalarName& libName)
{
    singleThread("create");
    return handleOf(tgTechData::create(openLib(libName)));
}

tgTech* tgTech::create(tgLib* lib)
{
    singleThread("create");
    return handleOf(tgTechData::create(checkedLib(lib)));
}

tgTech* tgTech::find(const tgScalarName& libName)
{
    tgLibData* lib = tgLibData::find(libName);
    return lib ? handleOf(tgTechData::findAttached(lib)) : nullptr;
}

tgTech* tgTech::find(const tgLib* lib) { return handleOf(tgTechData::findAttached(libDataOf(lib))); }

bool tgTech::exists(const tgScalarName& libName, int followAttachment)
{
    tgLibData* lib = tgLibData::find(libName);
    return lib && tgTechData::exists(lib, followAttachment);
}

bool tgTech::exists(tgLib* lib, int followAttachment) { return tgTechData::exists(libDataOf(lib), followAttachment); }

bool tgTech::exists(const tgScalarName& libName, tgSaveRecoverType type)
{
    tgLibData* lib = tgLibData::find(libName);
    return lib && tgTechData::exists(lib, type);
}

bool tgTech::exists(tgLib* lib, tgSaveRecoverType type) { return tgTechData::exists(libDataOf(lib), type); }

tgTech* tgTech::recover(const tgScalarName& libName, tgSaveRecoverType type)
{
    singleThread("recover");
    return handleOf(tgTechData::recover(openLib(libName), type));
}

tgDatabaseCollection tgTech::getOpenTechs() { return tgDatabaseCollection(tgcTechDBType); }

unsigned tgTech::getRevNumber() { return tgTechData::revNumber; }

void tgTech::destroy(tgLib* lib)
{
    singleThread("destroy");
    tgLibData* data = checkedLib(lib);
    if (tgTechData::find(data))
        throw tgTechError(tgcDestroyTechOpen);
    if (tgTechAttacher(data).hasAttachment())
        throw tgTechError(tgcDestroyWithAttachProperty, tgDMNativeText(data->getName()).getData());
    tgTechData::destroy(data);
}

void tgTech::destroy(const tgScalarName& libName)
{
    singleThread("destroy");
    destroy(openLib(libName)->getLib());
}

void tgTech::destroy(const tgScalarName& libName, tgSaveRecoverType type)
{
    singleThread("destroy");
    tgTechData::destroy(openLib(libName), type);
}

// ---------------------------------------------------------------- the open technology

void tgTech::reopen(char mode)
{
    checkMode(mode);
    if (mode == 'w')
        singleThread("truncate");
    tgTechData* db = checked(this);
    if (mode == 'w')
        db->validatePurge();
    db->reopen(mode);
}

void tgTech::save()
{
    tgTechData* db = checked(this);
    if (db->getMode() == 'r')
        throw tgTechError(tgcSaveReadOnlyTech);
    db->preCheckSave();
    db->save();
}

void tgTech::save(tgSaveRecoverType type)
{
    tgTechData* db = checked(this);
    if (db->getMode() == 'r')
        throw tgTechError(tgcSaveReadOnlyTech);
    db->preCheckSave();
    db->save(type);
}

void tgTech::saveAs(const tgScalarName& libName)
{
    tgLibData* lib = openLib(libName);
    tgTechData* db = checked(this);
    db->preCheckSave();
    db->saveAs(lib);
}

void tgTech::close()
{
    singleThread("close");
    tgTechData* db = checked(this);
    if (db->isPurging())
        throw tgTechError(tgcCloseTechBeingPurged);
    db->close();
}

void tgTech::purge()
{
    singleThread("purge");
    tgTechData* db = checked(this);
    if (db->isPurging())
        throw tgTechError(tgcPurgeTechBeingPurged);
    db->validatePurge();
    db->purge();
}

void tgTech::revert()
{
    singleThread("revert");
    tgTechData* db = checked(this);
    db->validatePurge();
    db->revert();
}

bool tgTech::validate() const
{
    tgTechConflictObserverMgr conflicts;
    return dataOf(this)->findConflicts(conflicts) == 0;
}

// ---------------------------------------------------------------- reading

tgLib* tgTech::getLib() const { return dataOf(this)->getLibData()->getLib(); }

void tgTech::getLibName(tgScalarName& name) const { name = dataOf(this)->getLibName(); }

void tgTech::getLibName(const tgNameSpace& ns, tgString& name) const { dataOf(this)->getLibName().get(ns, name); }

char tgTech::getMode() const { return dataOf(this)->getMode(); }

unsigned tgTech::getRefCount() const { return dataOf(this)->getOpenCount(); }

bool tgTech::isModified() const { return dataOf(this)->isModified(); }

bool tgTech::isRecovered() const { return dataOf(this)->isRecovered(); }

time_t tgTech::getCreateTime() const { return dataOf(this)->getCreateTime(); }

time_t tgTech::getReadInTime() const { return dataOf(this)->getLastReadTime(); }

time_t tgTech::getLastSavedTime() const { return dataOf(this)->getLastSaveTime(); }

tgUInt4 tgTech::getTimeStamp(tgTechDataType type) const
{
    const tgUInt4 t = type;
    if (!(t <= tgcConstraintGroupDefTechDataType || t == tgcViaVariantTechDataType ||
          t == tgcViaVariantHeaderTechDataType || t == tgcTechTechDataType))
        throw tgTechError(tgcInvalidTechDataTypeForTimeStamp);
    return dataOf(this)->getTimeStamp(t);
}

tgUInt4 tgTech::getTimeStamp(const tgAppObjectDef* def) const
{
    const tgObject* obj = reinterpret_cast<const tgObject*>(def);
    if (!obj || !obj->isValid() || obj->getTypeNumber() != tgcAppObjectDefType)
        throw tgError(60, "invalid Tesselgrid");
    tgAppObjectTbl* tbl = dataOf(this)->getAppObjectTbl(obj->getIndex(), 0);
    return tbl ? reinterpret_cast<tgDataTbl*>(tbl)->getTimeStamp() : 0;
}

tgUInt8 tgTech::calcVMSize() const { return dataOf(this)->calcVMSize(); }

void tgTech::enableTimeStamps(int on) { checked(this)->setTimeStampIncrement(on ? 1 : 0); }

void tgTech::minimizeVM() { checked(this)->minimizeVM(); }

void tgTech::getFeatures(unsigned& dataModelRev, tgFeatureArray& features) const
{
    tgUInt4 rev = 0;
    checked(this)->getFeatures(rev, features);
    dataModelRev = rev;
}

// ---------------------------------------------------------------- attributes

tgClearanceMeasure tgTech::getClearanceMeasure(int local) const
{
    return tgClearanceMeasure(static_cast<tgClearanceMeasureEnum>(dataOf(this)->getClearanceMeasure(local)));
}

void tgTech::setClearanceMeasure(tgClearanceMeasure measure) { checked(this)->setClearanceMeasure(measure); }

void tgTech::unsetClearanceMeasure() { checked(this)->unsetClearanceMeasure(); }

bool tgTech::isClearanceMeasureSet() const
{
    return dataOf(this)->getLocalAttrs().isSet(tgTechAttrBase::clearanceMeasureSetBit);
}

tgClearanceMeasure tgTech::getDefaultClearanceMeasure() { return tgcEuclidianClearanceMeasure; }

unsigned tgTech::getDefaultManufacturingGrid(int local) const
{
    return dataOf(this)->getDefaultManufacturingGrid(local);
}

void tgTech::setDefaultManufacturingGrid(unsigned grid) { checked(this)->setDefaultManufacturingGrid(grid); }

void tgTech::unsetDefaultManufacturingGrid() { checked(this)->unsetDefaultManufacturingGrid(); }

bool tgTech::isDefaultManufacturingGridSet() const
{
    return dataOf(this)->getLocalAttrs().isSet(tgTechAttrBase::defaultManufacturingGridSetBit);
}

unsigned tgTech::getDefaultDefaultManufacturingGrid() { return 0; }

int tgTech::isGateGrounded(int local) const { return dataOf(this)->isGateGrounded(local); }

void tgTech::setGateGrounded(int grounded) { checked(this)->setGateGrounded(grounded); }

void tgTech::unsetGateGrounded() { checked(this)->unsetGateGrounded(); }

bool tgTech::isGateGroundedSet() const
{
    return dataOf(this)->getLocalAttrs().isSet(tgTechAttrBase::gateGroundedSetBit);
}

int tgTech::getDefaultIsGateGrounded() { return 0; }

void tgTech::getProcessFamily(tgString& name, int local) const { dataOf(this)->getProcessFamily(name, local); }

bool tgTech::hasProcessFamily(int local) const { return dataOf(this)->hasProcessFamily(local); }

void tgTech::setProcessFamily(const tgString& name) { checked(this)->setProcessFamily(name); }

void tgTech::unsetProcessFamily() { checked(this)->unsetProcessFamily(); }

unsigned tgTech::getDBUPerUU(const tgViewType* viewType, int local) const
{
    return dataOf(this)->getDBUPerUU(viewIndex(viewType), local);
}

void tgTech::setDBUPerUU(const tgViewType* viewType, unsigned dbuPerUU)
{
    if (dbuPerUU == 0)
        throw tgTechError(tgcInvalidDBUPerUU, 0);
    const tgUInt4 index = viewIndex(viewType);
    checked(this)->setDBUPerUU(index, dbuPerUU);
}

void tgTech::unsetDBUPerUU(const tgViewType* viewType)
{
    const tgUInt4 index = viewIndex(viewType);
    checked(this)->unsetDBUPerUU(index);
}

bool tgTech::isDBUPerUUSet(const tgViewType* viewType) const
{
    return dataOf(this)->getLocalAttrs().isDBUPerUUSet(viewIndex(viewType));
}

unsigned tgTech::getDefaultDBUPerUU(const tgViewType* viewType)
{
    return tgTechAttrBase::getDefaultDBUPerUU(viewIndex(viewType));
}

tgUserUnitsType tgTech::getUserUnits(const tgViewType* viewType, int local) const
{
    return tgUserUnitsType(static_cast<tgUserUnitsTypeEnum>(dataOf(this)->getUserUnits(viewIndex(viewType), local)));
}

void tgTech::setUserUnits(const tgViewType* viewType, tgUserUnitsType units)
{
    const tgUInt4 index = viewIndex(viewType);
    checked(this)->setUserUnits(index, units);
}

void tgTech::unsetUserUnits(const tgViewType* viewType)
{
    const tgUInt4 index = viewIndex(viewType);
    checked(this)->unsetUserUnits(index);
}

bool tgTech::isUserUnitsSet(const tgViewType* viewType) const
{
    return dataOf(this)->getLocalAttrs().isUserUnitsSet(viewIndex(viewType));
}

tgUserUnitsType tgTech::getDefaultUserUnits(const tgViewType* viewType)
{
    return tgUserUnitsType(static_cast<tgUserUnitsTypeEnum>(tgTechAttrBase::getDefaultUserUnits(viewIndex(viewType))));
}

// ---------------------------------------------------------------- conversions

int tgTech::uuToDBU(const tgViewType* viewType, double uu) const
{
    const double x = rounded(dbuOf(this, viewType) * uu, dbuOf(this, viewType) * uu);
    if (!(x >= -2147483648.0 && x <= 2147483647.0))
        outOfRange(this, viewType);
    return static_cast<int>(x);
}

unsigned tgTech::uuToDBUDistance(const tgViewType* viewType, double uu) const
{
    const double x = rounded(dbuOf(this, viewType) * uu, uu);
    if (!(x >= 0.0 && x <= 4294967295.0))
        outOfRange(this, viewType);
    return static_cast<unsigned>(x);
}

tgUInt8 tgTech::uuToDBUArea(const tgViewType* viewType, double uu) const
{
    const double d = dbuOf(this, viewType);
    const double x = rounded(d * d * uu, uu);
    if (!(x >= 0.0 && x < 18446744073709551616.0))
        outOfRange(this, viewType);
    return static_cast<tgUInt8>(x);
}

double tgTech::dbuToUU(const tgViewType* viewType, int dbu) const { return dbu / dbuOf(this, viewType); }

double tgTech::dbuToUUDistance(const tgViewType* viewType, unsigned dbu) const { return dbu / dbuOf(this, viewType); }

double tgTech::dbuToUUArea(const tgViewType* viewType, tgUInt8 dbu) const
{
    const double d = dbuOf(this, viewType);
    return double(dbu) / (d * d);
}

// ---------------------------------------------------------------- constraint groups

bool tgTech::hasDefaultConstraintGroup() const { return dataOf(this)->hasDefaultConstraintGroup(); }

tgConstraintGroup* tgTech::getDefaultConstraintGroup() const
{
    tgTechData* db = dataOf(this);
    return groupHandle(db, db->getDefaultConstraintGroup(1));
}

tgConstraintGroup* tgTech::getFoundryRules() const
{
    tgTechData* db = dataOf(this);
    return groupHandle(db, db->getFoundryConstraintGroup(1));
}

// ---------------------------------------------------------------- references

namespace {

// Every technology of the graph of each of techs can be opened: 0 with the
// failing header otherwise.
void openGraphs(const tgTechDataArray& techs, tgUInt4 failId)
{
    for (tgUInt4 k = 0; k < techs.getNumElements(); k++) {
        tgTechHeaderTbl* failTbl = nullptr;
        tgUInt4 failIndex = tgNullIndex;
        if (!techs[k]->openGraph(failTbl, failIndex)) {
            tgString refName, holder;
            failTbl->getRefLibName(failIndex, tgNativeNS(), refName);
            holder = libText(failTbl->getTechData());
            throw tgTechError(failId, refName.getData(), holder.getData());
        }
    }
}

// None of techs is t or has t in its graph.
void refuseCycles(tgTechData* t, const tgTechDataArray& techs, tgUInt4 cycleId)
{
    for (tgUInt4 k = 0; k < techs.getNumElements(); k++)
        if (techs[k] == t || techs[k]->getRefList().contains(t))
            throw tgTechError(cycleId);
}

}  // namespace

// ---------------------------------------------------------------- attachment

void tgTech::attach(tgLib* lib, const tgScalarName& techLibName)
{
    tgLibData* l = checkedLib(lib);
    if (tgTechData::exists(l, 0)) {
        const tgString self = tgTechLibText(l);
        tgString other;
        techLibName.get(tgNativeNS(), other);
        throw tgTechError(tgcAttachLibraryHasLocalTech, self.getData(), other.getData(), self.getData());
    }
    tgTechAttacher(l).attach(techLibName);
}

void tgTech::detach(tgLib* lib) { tgTechAttacher(checkedLib(lib)).detach(); }

bool tgTech::hasAttachment(const tgLib* lib) { return tgTechAttacher(checkedLib(lib)).hasAttachment(); }

void tgTech::getAttachment(const tgLib* lib, tgScalarName& techLibName)
{
    tgLibData* l = checkedLib(lib);
    tgTechAttacher a(l);
    if (!a.hasAttachment())
        throw tgTechError(tgcGetAttachmentNoAttachment, tgTechLibText(l).getData());
    a.getAttachmentValue(techLibName);
}

// ---------------------------------------------------------------- references

void tgTech::setRefs(const tgTechArray& techs)
{
    tgTechData* t = checked(this);
    if (t->isBeingOpened())
        throw tgTechError(tgcSetRefsTechOpen);
    tgTechDataArray refs(techs.getNumElements());
    for (tgUInt4 k = 0; k < techs.getNumElements(); k++)
        refs.append(checked(techs[k]));
    std::unordered_set<tgTechData*> seen;
    for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
        if (!seen.insert(refs[k]).second)
            throw tgTechError(tgcTechCannotSetDuplicateRefs, libText(refs[k]).getData());
    openGraphs(refs, tgcTechSetRefsCannotOpenAllRefGraphs);
    refuseCycles(t, refs, tgcTechSetRefsCircularReference);
    if (t->findConflictsForNewRefs(refs))
        throw tgTechError(tgcTechSetRefsConflicts);
    t->setRefs(refs);
}

void tgTech::addRef(tgTech* tech)
{
    if (tech == this)
        throw tgTechError(tgcTechAddRefSelfReference);
    tgTechData* t = checked(this);
    tgTechData* ref = checked(tech);
    if (t->isBeingOpened())
        throw tgTechError(tgcAddRefTechOpen);
    const tgTechDataArray graph(ref->getRefList().getTechDataList());
    openGraphs(graph, tgcTechAddRefCannotOpenAllRefGraphs);
    refuseCycles(t, graph, tgcTechAddRefCircularReference);
    // The graph after the change: the references held now (those bound to
    // a technology), then the new one.
    tgTechDataArray proposed;
    if (tgTechHeaderTbl* headers = t->getHeaderTbl(0)) {
        const tgTechHeaderDataArray& held = headers->getOrderedList();
        proposed.resize(held.getNumElements() + 1);
        for (tgUInt4 k = 0; k < held.getNumElements(); k++)
            if (tgTechData* bound = held[k].tbl->getBoundTech(held[k].index))
                proposed.append(bound);
    }
    proposed.append(ref);
    if (t->findConflictsForNewRefs(proposed))
        throw tgTechError(tgcTechAddRefConflicts);
    t->addRef(ref);
}

void tgTech::removeRef(tgTechHeader* header)
{
    const tgObject* h = header;
    if (!h || !h->isValid() || h->getTypeNumber() != tgcTechHeaderType)
        throw tgTechError(tgcInvalidTechHeader, "invalid Tesselgrid");
    tgTechHeaderTbl* tbl = header->getHeaderTbl();
    if (!isTechHandle(this) || tbl->getTechData() != dataOf(this))
        throw tgTechError(tgcTechRemoveUnreferencedRef, libText(tbl->getTechData()).getData());
    tgTechData* t = checked(this);
    tgScalarName name;
    tbl->getRefLibName(header->getIndex(), name);
    if (tgLibData* lib = tgLibData::find(name)) {
        if (tgTechData* ref = tgTechData::find(lib)) {
            if (!isTechHandle(ref->getTech()))
                throw tgTechError(tgcInvalidTech);
            if (ref->isBeingOpened())
                throw tgTechError(tgcRemoveRefTechOpen);
        }
    }
    t->removeRef(header->getIndex());
}

void tgTech::unsetRefs()
{
    tgTechData* t = checked(this);
    if (t->isBeingOpened())
        throw tgTechError(tgcUnsetRefsTechOpen);
    t->unsetRefs();
}

void tgTech::getTechHeaders(tgTechHeaderArray& headers, int direct) const
{
    tgTechData* t = dataOf(this);
    headers.setNumElements(0);
    const auto add = [&](const tgTechHeaderData& h) {
        headers.append(reinterpret_cast<tgTechHeader*>(h.tbl->getObject(h.index)));
    };
    if (direct) {
        const tgTechHeaderDataArray& list = t->getHeaderTbl(1)->getOrderedList();
        headers.resize(list.getNumElements());
        for (tgUInt4 k = 0; k < list.getNumElements(); k++)
            add(list[k]);
    } else {
        const tgTechHeaderDataArray& list = t->getRefList().getTechHeaderList();
        headers.resize(list.getNumElements());
        for (tgUInt4 k = 0; k < list.getNumElements(); k++)
            add(list[k]);
    }
}

bool tgTech::hasUnboundRefs() const { return dataOf(this)->hasUnboundRefs(); }

// ---------------------------------------------------------------- collections

tgCollection<tgTechHeader, tgTech> tgTech::getUsedIn() const
{
    return tgCollection<tgTechHeader, tgTech>(this, tgcHeaderTechDataType, tgDomain(tgcNoDomain), tgcOwnerCollType,
                                              0, 0, nullptr);
}

tgGroupCollection tgTech::getGroups() const { return tgGroupCollection(this, techGroupMask, ~tgUInt8(0)); }

tgGroupCollection tgTech::getGroups(const tgGroupDef* def) const
{
    return tgGroupCollection(this, techGroupMask | tgGroupCollection::byDefMask,
                             static_cast<unsigned>(reinterpret_cast<const tgObject*>(def)->getIndex()));
}

tgGroupCollection tgTech::getGroupsByName(const tgString& name) const
{
    tgTechData* db = dataOf(this);
    if (!db->findDataTbl(tgcGroupTechDataType))
        return getGroups();
    const tgStringRef ref = db->createStringTbl()->add(name);
    return tgGroupCollection(this, techGroupMask, ref.getValue());
}

tgCollection<tgAppDef, tgObject> tgTech::getAppDefsByDataType(tgTechDataType type) const
{
    if (static_cast<tgUInt4>(type) == tgcTechTechDataType)
        return tgCollection<tgAppDef, tgObject>(this);
    return tgCollection<tgAppDef, tgObject>(this, static_cast<unsigned>(type), tgDomain(tgcNoDomain));
}

tgAppObjectDefCollection tgTech::getAppObjectDefs() const { return tgAppObjectDefCollection(this); }

tgAppObjectCollection tgTech::getAppObjects(const tgAppObjectDef* def) const
{
    return tgAppObjectCollection(this, def);
}

}  // namespace Tesselgrid_4
