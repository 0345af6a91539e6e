#include "tgConstraintDefDBTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgDesign.h"
#include "tgDesignData.h"
#include "tgDesignDataPvt.h"
#include "tgDesignError.h"
#include "tgDesignObserver.h"
#include "tgFeatureTbl.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgPolicy.h"
#include "tgSession.h"

namespace Tesselgrid_4 {

namespace {

tgObserverDispatcher<tgDesign>* dispatcher() { return tgObserverDispatcher<tgDesign>::ptr(); }

// ---------------------------------------------------------------- attributes

void nameValue(const tgScalarName& name, const tgNameSpace* ns, tgString& value)
{
    if (ns) {
        name.get(*ns, value);
    } else {
        name.get(tgNativeNS(), value);
    }
}

// The readers of the design attributes, in the order of their types.
struct AttrRow {
    tgDesignAttrTypeEnum type;
    void (*read)(tgDesignData* db, const tgNameSpace* ns, tgString& value);
};

const AttrRow attrRows[] = {
    {tgcLibNameDesignAttrType, [](tgDesignData* db, const tgNameSpace* ns, tgString& v) {
         nameValue(db->getLibName(), ns, v);
     }},
    {tgcCellNameDesignAttrType, [](tgDesignData* db, const tgNameSpace* ns, tgString& v) {
         nameValue(db->getCellName(), ns, v);
     }},
    {tgcViewNameDesignAttrType, [](tgDesignData* db, const tgNameSpace* ns, tgString& v) {
         nameValue(db->getViewName(), ns, v);
     }},
    {tgcCellTypeDesignAttrType, [](tgDesignData* db, const tgNameSpace*, tgString& v) { db->getCellType(v); }},
    {tgcLastSavedTimeDesignAttrType, [](tgDesignData* db, const tgNameSpace*, tgString& v) {
         tgDesignTimeText(static_cast<long>(db->getLastSaveTime()), v);
     }},
};
static_assert(sizeof(attrRows) / sizeof(attrRows[0]) == tgcNumDesignAttrTypes, "a reader for every attribute");

// ---------------------------------------------------------------- features

// The design features: identifier, name, domain, category, object type,
// data-model revision, policy ('o' open, 'a' open in append) with its
// revision, and the design table that holds what the feature marks.
struct DesignFeature {
    tgUInt4 id;
    const char* name;
    tgDomainEnum domain;
    tgCategoryEnum category;
    tgUInt4 objectType;
    tgUInt4 rev;
    char policy;
    tgUInt4 policyRev;
    tgUInt4 dataType;
};

constexpr tgUInt4 figGroupFeature = 1;
constexpr tgUInt4 reservedPurposeFeature = 23;
constexpr tgUInt4 viaVariantFeature = 36;

const DesignFeature designFeatures[] = {
    {figGroupFeature, "FigGroup", tgcBlockDomain, tgcGeometryCategory, 257, 2, 'a', 1, 75},
    {2, "Reference To FigGroup", tgcBlockDomain, tgcGeometryCategory, 257, 2, 'o', 1, 75},
    {reservedPurposeFeature, "New Reserved Purpose", tgcNoDomain, tgcGeometryCategory, 0, 4, 'o', 3, 24},
    {28, "New PinType Attribute", tgcNoDomain, tgcConnectivityCategory, 32, 4, 'a', 3, 28},
    {29, "New Spacing Attribute", tgcBlockDomain, tgcPlaceAndRouteCategory, 40, 4, 'a', 3, 51},
    {30, "New Soft Attribute", tgcBlockDomain, tgcPlaceAndRouteCategory, 40, 4, 'a', 3, 51},
    {31, "New ExceptPGNet Attribute", tgcBlockDomain, tgcPlaceAndRouteCategory, 40, 4, 'a', 3, 51},
    {viaVariantFeature, "New Via Variant", tgcNoDomain, tgcViaVariantCategory, 4, 4, 'o', 3, 79},
    {37, "Layer Range Blockage", tgcBlockDomain, tgcGeometryCategory, 280, 4, 'o', 3, 51},
    {38, "Layer Range Halo", tgcBlockDomain, tgcGeometryCategory, 281, 4, 'o', 3, 51},
};

// The group of the built-in default definition owned by the design: found,
// or made (making it links it to the design, which records it).
tgUInt4 defaultGroupOf(tgDesignData* db)
{
    tgConstraintGroupTbl* groups = tgConstraintGroupTbl::get(db);
    tgConstraintGroupDefDBTbl* defs = groups->getDefTbl(1);
    const tgUInt4 def = defs->getBuiltIn(tgcDefaultConstraintGroupType, 1);
    const tgUInt4 ownerType = groups->getDatabaseOwnerType();
    db->doGetDatabaseTbl();
    const tgUInt4 g = defs->find(def, 0, ownerType, tgDomain(tgcNoDomain));
    if (g != tgNullIndex)
        return g;
    return groups->create(def, tgStringNameRef(), tgConstraintGroupOperator(), 0, 0, ownerType,
                          tgDomain(tgcNoDomain), 0, 1);
}

}  // namespace

void tgDesignData::getAttrInfo(tgUInt4 attrType, tgString& name, tgString& value, const tgNameSpace* ns)
{
    if (attrType >= tgcNumDesignAttrTypes) {
        name = "Unknown";
        value = "???";
        return;
    }
    name = tgDesignAttrType(static_cast<tgDesignAttrTypeEnum>(attrType)).getName();
    value = "";
    attrRows[attrType].read(this, ns, value);
}

void tgDesignData::initFeatures()
{
    tgSessionData::get();
    tgFeatureTbl* registry = tgFeatureTbl::get();
    for (const DesignFeature& f : designFeatures) {
        const tgOpenPolicy open(f.policyRev);
        const tgOpenInAppendPolicy append(f.policyRev);
        const tgPolicy* policy = f.policy == 'o' ? static_cast<const tgPolicy*>(&open) : &append;
        const tgUInt4 entry = registry->create(f.id, tgString(f.name), tgcDesignDBType, f.domain, f.category,
                                               f.objectType, tgcAdditionDataModelModType, f.rev, policy, 0,
                                               f.dataType, 0);
        if (f.id == figGroupFeature)
            registry->addPolicy(entry, tgPolicy(tgcOpenOperationType, tgcKitOperationLimitType, 0, 1,
                                                tgString("2.2p"), 1, 35, tgcRefuseActionType));
        if (f.id == reservedPurposeFeature)
            registry->addDbDataType(entry, tgcViaDataType, 0);
    }
}

void tgDesignData::detectFeatures(tgUInt8 diskSize)
{
    tgDMDatabaseFile::detectFeatures(diskSize);
    tgConstraintGroupTbl* groups =
        isOnDisk(tgcConstraintGroupDataType) || getDataTbl(tgcConstraintGroupDataType) ? tgConstraintGroupTbl::find(this)
                                                                                      : nullptr;
    if (groups && groups->getNumUsed() != groups->getNumDeleted()) {
        tgArray<tgUInt4> owners(3);
        for (tgInt4 type : {tgcNetDataType, tgcRouteDataType, tgcGroupDataType})
            if (getDataTbl(tgUInt4(type)) || isOnDisk(tgUInt4(type)))
                owners.append(tgUInt4(type));
        if (owners.getNumElements() != 0)
            groups->detectDbFeatures(owners);
    }
    if (hasSlotMaker(tgcViaVariantDataType)) {
        tgDataTbl* variants = findDataTbl(tgcViaVariantDataType);
        if (variants && variants->getNumUsed() != variants->getNumDeleted())
            tgFeatureDBTbl::recordFeature(this, viaVariantFeature);
    }
}

// ---------------------------------------------------------------- design-level changes

void tgDesignData::preModify(tgDesignModTypeEnum kind)
{
    // An observer that refuses ends the change before anything is marked.
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchPreModifyObservers(getDesign(), kind);
    advanceTimeStamp();
    setModified(true);
    setAllDatabasesArePreconditioned(0);
}

void tgDesignData::postModify(tgDesignModTypeEnum kind)
{
    if (tgObserverDispatcher<tgDesign>* d = dispatcher())
        d->dispatchPostModifyObservers(getDesign(), kind);
}

void tgDesignData::setCellType(tgCellType type)
{
    if (getFlags() & subMasterFlag)
        throw tgDesignError(tgcOperationCannotPerformedSubMaster);
    preModify(tgcCellTypeDesignModType);
    setFlags((getFlags() & ~cellTypeMask) | (tgUInt4(tgCellTypeEnum(type)) & cellTypeMask));
    postModify(tgcCellTypeDesignModType);
}

void tgDesignData::setDefaultConstraintGroup(tgUInt4 group)
{
    preModify(tgcDefaultConstraintGroupDesignModType);
    defaultGroup = group;
    postModify(tgcDefaultConstraintGroupDesignModType);
}

void tgDesignData::linkConstraintGroup(tgUInt4 group)
{
    tgConstraintGroupTbl* groups = tgConstraintGroupTbl::find(this);
    tgConstraintGroupDefDBTbl* defs = groups ? groups->getDefTbl(0) : nullptr;
    if (!defs)
        return;
    const tgUInt4 def = groups->getDefEntry(group);
    if (def == tgNullIndex)
        return;
    const tgUInt4 session = defs->getSessionRow(def);
    if (session != tgNullIndex && session == tgConstraintGroupDefTbl::get()->getDefaultRow())
        setDefaultConstraintGroup(group);
}

void tgDesignData::unlinkConstraintGroup(tgUInt4 group)
{
    if (group != tgNullIndex && group == defaultGroup)
        setDefaultConstraintGroup(tgNullIndex);
}

tgUInt4 tgDesignData::getDefaultConstraintGroup()
{
    if (defaultGroup == tgNullIndex) {
        const tgUInt4 g = defaultGroupOf(this);
        if (defaultGroup == tgNullIndex)
            setDefaultConstraintGroup(g);
    }
    return defaultGroup;
}

}  // namespace Tesselgrid_4
