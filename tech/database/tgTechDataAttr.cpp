#include "tgConstraintDefDBTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgTechAttr.h"
#include "tgTechData.h"
#include "tgTechDataPvt.h"
#include "tgTechError.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

namespace {

const tgScalarName noName;

}  // namespace

// ---------------------------------------------------------------- reading

tgTechAttrCache& tgTechData::getAttrCache()
{
    if (!attrCache->isValid())
        attrCache->build();
    return *attrCache;
}

void tgTechData::invalidateAttrCache() { attrCache->invalidate(0); }

tgUInt4 tgTechData::getClearanceMeasure(int local)
{
    return local ? localAttrs->getClearanceMeasure() : getAttrCache().getClearanceMeasure();
}

tgUInt4 tgTechData::getDefaultManufacturingGrid(int local)
{
    return local ? localAttrs->getDefaultManufacturingGrid() : getAttrCache().getDefaultManufacturingGrid();
}

tgInt4 tgTechData::isGateGrounded(int local)
{
    return local ? localAttrs->isGateGrounded() : getAttrCache().isGateGrounded();
}

void tgTechData::getProcessFamily(tgString& text, int local)
{
    if (local)
        localAttrs->getProcessFamily(text);
    else
        getAttrCache().getProcessFamily(text);
}

bool tgTechData::hasProcessFamily(int local)
{
    return local ? localAttrs->hasProcessFamily() : getAttrCache().hasProcessFamily();
}

tgUInt4 tgTechData::getDBUPerUU(tgUInt4 index, int local)
{
    return local ? localAttrs->getDBUPerUU(index) : getAttrCache().getDBUPerUU(index);
}

tgUInt4 tgTechData::getUserUnits(tgUInt4 index, int local)
{
    return local ? localAttrs->getUserUnits(index) : getAttrCache().getUserUnits(index);
}

tgUInt4 tgTechData::getDesignViewTypeIndex(const tgViewType* viewType)
{
    const tgUInt4 index = viewType->getIndex();
    if (!tgTechAttrBase::isDesignViewType(index)) {
        tgString name;
        viewType->getName(name);
        throw tgTechError(tgcInvalidTechViewType, name.getData());
    }
    return index;
}

tgUInt4 tgTechData::getManufacturingGrid(tgUInt4 layerNumber, int flags)
{
    tgUInt4 grid = getLayerManufacturingGrid ? getLayerManufacturingGrid(this, layerNumber, flags) : 0;
    if (grid == 0 || grid == tgNullIndex)
        grid = getDefaultManufacturingGrid(0);
    return grid ? grid : 1;
}

tgUInt4 tgTechData::getFirstConstraintDef(const tgConstraintDef* def)
{
    const tgTechDataArray& list = refList.getTechDataList();
    const tgUInt4 session = reinterpret_cast<const tgObject*>(def)->getIndex();
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        tgConstraintDefDBTbl* defs =
            static_cast<tgConstraintDefDBTbl*>(list[k]->findDataTbl(tgcConstraintDefTechDataType));
        if (!defs)
            continue;
        const tgUInt4 i = defs->findDefIndex(session);
        if (i != tgNullIndex)
            return i;
    }
    return tgNullIndex;
}

// ---------------------------------------------------------------- changing

void tgTechChangeAttrs(tgTechData* db, tgTechModTypeEnum type, tgUInt4 argument,
                       const std::function<void(tgTechAttrLocal&)>& apply)
{
    db->preModify(type, argument, noName);
    apply(db->getLocalAttrs());
    db->invalidateAttrCache();
    const tgTechDataArray& users = db->getUsedInList().getTechDataList();
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        users[k]->invalidateAttrCache();
    db->postModify(type);
}

namespace {

template <class F>
void change(tgTechData* db, tgTechModTypeEnum type, tgUInt4 argument, F apply)
{
    tgTechChangeAttrs(db, type, argument, apply);
}

const char* viewTypeText(tgUInt4 index, tgString& name)
{
    tgViewType::get(tgReservedViewType(static_cast<tgReservedViewTypeEnum>(index)))->getName(name);
    return name.getData();
}

}  // namespace

void tgTechData::setClearanceMeasure(tgUInt4 value)
{
    if (!localAttrs->validateClearanceMeasure(value))
        throw tgTechError(tgcConflictingClearanceMeasureInTech,
                          tgClearanceMeasure(static_cast<tgClearanceMeasureEnum>(value)).getName().getData());
    change(this, tgcSetClearanceMeasureTechModType, tgNullIndex,
           [&](tgTechAttrLocal& a) { a.setClearanceMeasure(value, true); });
}

void tgTechData::unsetClearanceMeasure()
{
    if (!localAttrs->isSet(tgTechAttrBase::clearanceMeasureSetBit))
        throw tgTechError(tgcUnsetClearanceMeasureNotSet);
    change(this, tgcUnsetClearanceMeasureTechModType, tgNullIndex,
           [](tgTechAttrLocal& a) { a.setClearanceMeasure(0, false); });
}

void tgTechData::setDefaultManufacturingGrid(tgUInt4 value)
{
    if (!localAttrs->validateDefaultManufacturingGrid(value))
        throw tgTechError(tgcConflictingDefaultManufacturingGridInTech, static_cast<int>(value));
    change(this, tgcSetDefaultManufacturingGridTechModType, tgNullIndex,
           [&](tgTechAttrLocal& a) { a.setDefaultManufacturingGrid(value, true); });
}

void tgTechData::unsetDefaultManufacturingGrid()
{
    if (!localAttrs->isSet(tgTechAttrBase::defaultManufacturingGridSetBit))
        throw tgTechError(tgcUnsetDefaultManufacturingGridNotSet);
    change(this, tgcUnsetDefaultManufacturingGridTechModType, tgNullIndex,
           [](tgTechAttrLocal& a) { a.setDefaultManufacturingGrid(0, false); });
}

void tgTechData::setGateGrounded(tgInt4 value)
{
    if (!localAttrs->validateGateGrounded(value))
        throw tgTechError(tgcConflictingGateGroundedInTech, value ? "true" : "false");
    change(this, tgcSetGateGroundedTechModType, tgNullIndex,
           [&](tgTechAttrLocal& a) { a.setGateGrounded(value, true); });
}

void tgTechData::unsetGateGrounded()
{
    if (!localAttrs->isSet(tgTechAttrBase::gateGroundedSetBit))
        throw tgTechError(tgcUnsetGateGroundedNotSet);
    change(this, tgcUnsetGateGroundedTechModType, tgNullIndex, [](tgTechAttrLocal& a) { a.setGateGrounded(0, false); });
}

void tgTechData::setProcessFamily(const tgString& text)
{
    if (!localAttrs->validateProcessFamily(text))
        throw tgTechError(tgcConflictingProcessFamilyInTech, text.getData());
    change(this, tgcSetProcessFamilyTechModType, tgNullIndex, [&](tgTechAttrLocal& a) { a.setProcessFamily(text); });
}

void tgTechData::unsetProcessFamily()
{
    change(this, tgcUnsetProcessFamilyTechModType, tgNullIndex,
           [](tgTechAttrLocal& a) { a.setProcessFamily(tgString("")); });
}

void tgTechData::setDBUPerUU(tgUInt4 index, tgUInt4 value)
{
    if (!localAttrs->validateDBUPerUU(index, value)) {
        tgString name;
        throw tgTechError(tgcConflictingDBUPerUUInTech, viewTypeText(index, name), static_cast<int>(value));
    }
    change(this, tgcSetDBUPerUUTechModType, index, [&](tgTechAttrLocal& a) { a.setDBUPerUU(index, value, true); });
}

void tgTechData::unsetDBUPerUU(tgUInt4 index)
{
    if (!localAttrs->isDBUPerUUSet(index)) {
        tgString name;
        throw tgTechError(tgcUnsetDBUPerUUNotSet, viewTypeText(index, name));
    }
    change(this, tgcUnsetDBUPerUUTechModType, index, [&](tgTechAttrLocal& a) { a.setDBUPerUU(index, 0, false); });
}

void tgTechData::setUserUnits(tgUInt4 index, tgUInt4 value)
{
    if (!localAttrs->validateUserUnits(index, value)) {
        tgString name;
        throw tgTechError(tgcConflictingUserUnitsInTech, viewTypeText(index, name),
                          tgUserUnitsType(static_cast<tgUserUnitsTypeEnum>(value)).getName().getData());
    }
    change(this, tgcSetUserUnitsTechModType, index, [&](tgTechAttrLocal& a) { a.setUserUnits(index, value, true); });
}

void tgTechData::unsetUserUnits(tgUInt4 index)
{
    if (!localAttrs->isUserUnitsSet(index)) {
        tgString name;
        throw tgTechError(tgcUnsetUserUnitsNotSet, viewTypeText(index, name));
    }
    change(this, tgcUnsetUserUnitsTechModType, index, [&](tgTechAttrLocal& a) { a.setUserUnits(index, 0, false); });
}

// ---------------------------------------------------------------- default and foundry groups

namespace {

// The group of a built-in definition owned by the technology object: found,
// or made (making it links it to the technology, which records it).
tgUInt4 builtInGroup(tgTechData* db, tgConstraintGroupType type)
{
    tgConstraintGroupTbl* groups = tgConstraintGroupTbl::get(db);
    tgConstraintGroupDefDBTbl* defs = groups->getDefTbl(1);
    const tgUInt4 def = defs->getBuiltIn(type, 1);
    const tgUInt4 ownerType = groups->getDatabaseOwnerType();
    db->doGetDatabaseTbl();
    const tgUInt4 g = defs->find(def, 0, ownerType, tgDomain(tgcNoDomain));
    if (g != tgNullIndex)
        return g;
    return groups->create(def, tgStringNameRef(), tgConstraintGroupOperator(), 0, 0, ownerType,
                          tgDomain(tgcNoDomain), 0, 1);
}

}  // namespace

tgUInt4 tgTechData::getDefaultConstraintGroup(int create)
{
    if (defaultGroup == tgNullIndex && create) {
        const tgUInt4 g = builtInGroup(this, tgcDefaultConstraintGroupType);
        if (defaultGroup == tgNullIndex)
            setDefaultConstraintGroup(g);
    }
    return defaultGroup;
}

tgUInt4 tgTechData::getFoundryConstraintGroup(int create)
{
    if (foundryGroup == tgNullIndex && create) {
        const tgUInt4 g = builtInGroup(this, tgcFoundryConstraintGroupType);
        if (foundryGroup == tgNullIndex)
            setFoundryConstraintGroup(g);
    }
    return foundryGroup;
}

namespace {

tgUInt8 groupNameRef(tgTechData* db, tgUInt4 group)
{
    if (group == tgNullIndex)
        return tgStringNameRef().getValue();
    tgConstraintGroupTbl* groups = tgConstraintGroupTbl::find(db);
    return groups && groups->isLive(group) ? groups->getNameCol().get(group) : tgStringNameRef().getValue();
}

}  // namespace

void tgTechData::setDefaultConstraintGroup(tgUInt4 group)
{
    preModify(tgcSetDefaultConstraintGroupTechModType, tgNullIndex, noName);
    defaultGroup = group;
    defaultName.setValue(groupNameRef(this, group));
    postModify(tgcSetDefaultConstraintGroupTechModType);
}

void tgTechData::setFoundryConstraintGroup(tgUInt4 group)
{
    preModify(tgcSetFoundryConstraintGroupTechModType, tgNullIndex, noName);
    foundryGroup = group;
    foundryName.setValue(groupNameRef(this, group));
    postModify(tgcSetFoundryConstraintGroupTechModType);
}

void tgTechData::linkConstraintGroup(tgUInt4 group)
{
    tgConstraintGroupTbl* groups = tgConstraintGroupTbl::find(this);
    tgConstraintGroupDefDBTbl* defs = groups ? groups->getDefTbl(0) : nullptr;
    if (!defs)
        return;
    const tgUInt4 def = groups->getDefEntry(group);
    if (def == tgNullIndex)
        return;
    const tgUInt4 session = defs->getSessionRow(def);
    tgConstraintGroupDefTbl* builtIns = tgConstraintGroupDefTbl::get();
    if (session != tgNullIndex && session == builtIns->getDefaultRow())
        setDefaultConstraintGroup(group);
    else if (session != tgNullIndex && session == builtIns->getFoundryRow())
        setFoundryConstraintGroup(group);
}

void tgTechData::unlinkConstraintGroup(tgUInt4 group)
{
    if (group == defaultGroup)
        setDefaultConstraintGroup(tgNullIndex);
    if (group == foundryGroup)
        setFoundryConstraintGroup(tgNullIndex);
}

}  // namespace Tesselgrid_4
