#include "tgTechInit.h"

#include "tgAvatarTbl.h"
#include "tgBuildInfo.h"
#include "tgConstraint.h"
#include "tgConstraintDefDBTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgConstraintParam.h"
#include "tgConstraintParamDef.h"
#include "tgDMInit.h"
#include "tgFeatureTbl.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"
#include "tgLayerTbl.h"
#include "tgPropTbl.h"
#include "tgPurposeTbl.h"
#include "tgSession.h"
#include "tgSoftwareInfo.h"
#include "tgString.h"
#include "tgTech.h"
#include "tgTechAttr.h"
#include "tgTechData.h"
#include "tgTechDataType.h"
#include "tgTechHeader.h"
#include "tgTechLayerHeaderTbl.h"
#include "tgTechObserver.h"
#include "tgType.h"
#include "tgTechValueTbl.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

namespace {

const tgBuildInfo tgTechBuild(tgString("tgTech"), tgString("22.50.102"), tgString("Mon Sep 23 14:33:45 2019"),
                              31902, 22, 50);

template <class V>
tgObjectV* makeV()
{
    return new V;
}

// The behaviour objects of the technology object types this library holds
// so far, in registration order: type, data-table slot, sub-table index
// and the maker. The types of layers, sites, via definitions, values and
// constraints of technologies come with their tables.
struct TechTypeReg {
    tgUInt4 type;
    tgUInt4 dataTblIndex;
    tgUInt4 subTblIndex;
    tgObjectV* (*make)();
};

const TechTypeReg techTypes[] = {
    {tgcTechType, tgNullIndex, tgNullIndex, makeV<tgTechV>},
    {tgcPhysicalLayerType, tgcLayerTechDataType, tgcPhysicalLayerSubType, makeV<tgPhysicalLayerV>},
    {tgcPurposeType, tgcPurposeTechDataType, tgNullIndex, makeV<tgPurposeV>},
    {tgcTechHeaderType, tgcHeaderTechDataType, tgNullIndex, makeV<tgTechHeaderV>},
    {tgcTechLayerHeaderType, tgcLayerHeaderTechDataType, tgNullIndex, makeV<tgTechLayerHeaderV>},
    {tgcPurposeValueType, tgcValueTechDataType, tgcPurposeValueSubType, makeV<tgPurposeValueV>},
};

// The table of each slot, made for a technology database.
template <class T>
tgDataTbl* plain(tgTechData* db, tgUInt4, bool)
{
    return new T(db);
}

template <class T>
tgDataTbl* bySlot(tgTechData* db, tgUInt4 slot, bool)
{
    return new T(db, slot);
}

tgDataTbl* featurePolicies(tgTechData* db, tgUInt4 slot, bool) { return new tgFeaturePolicyTbl(db, slot, 1); }

struct SlotReg {
    tgUInt4 slot;
    tgTechData::SlotMaker make;
};

const SlotReg techSlots[] = {
    {tgcPropTechDataType, plain<tgPropTbl>},
    {tgcGroupTechDataType, plain<tgGroupTbl>},
    {tgcGroupMemTechDataType, plain<tgGroupMemTbl>},
    {tgcAvatarTechDataType, plain<tgAvatarTbl>},
    {tgcValueTechDataType, plain<tgTechValueTbl>},
    {tgcConstraintParamDefTechDataType, plain<tgConstraintParamDefDBTbl>},
    {tgcConstraintParamTechDataType, plain<tgConstraintParamTbl>},
    {tgcConstraintDefTechDataType, plain<tgConstraintDefDBTbl>},
    {tgcConstraintTechDataType, plain<tgConstraintTbl>},
    {tgcConstraintGroupTechDataType, plain<tgConstraintGroupTbl>},
    {tgcConstraintGroupMemTechDataType, plain<tgConstraintGroupMemTbl>},
    {tgcConstraintGroupHeaderTechDataType, plain<tgConstraintGroupHeaderTbl>},
    {tgcLayerTechDataType, tgLayerTbl::make},
    {tgcPurposeTechDataType, tgPurposeTbl::make},
    {tgcFeatureTechDataType, bySlot<tgFeatureDBTbl>},
    {tgcFeaturePolicyTechDataType, featurePolicies},
    {tgcHeaderTechDataType, plain<tgTechHeaderTbl>},
    {tgcLayerHeaderTechDataType, tgTechLayerHeaderTbl::make},
    {tgcGroupDefTechDataType, bySlot<tgGroupDefDBTbl>},
    {tgcConstraintGroupDefTechDataType, bySlot<tgConstraintGroupDefDBTbl>},
};

// The abstract types (rows of the descendant table) and the object types
// that are kinds of them.
struct TechDescendants {
    tgUInt4 abstractType;
    tgUInt4 types[2];
};

const TechDescendants techDescendants[] = {
    {tgcTechObjectType, {tgcPurposeType, tgcTechHeaderType}},
    {tgcTechObjectType, {tgcPhysicalLayerType, tgcTechLayerHeaderType}},
    {tgcValueType, {tgcPurposeValueType, tgcPurposeValueType}},
};

bool techDBStarted = false;

}  // namespace

const tgBuildInfo& tgTechBuildInfo() { return tgTechBuild; }

void tgTechInit(unsigned int major, unsigned int minor)
{
    tgSoftwareInfo::validateRevs(major, minor);
    tgInitTechObservers(minor);
    tgInitTechDB();
}

void tgTechInit(unsigned int major, unsigned int minor, unsigned int dataModelRev)
{
    tgSoftwareInfo::validateRevs(major, minor, static_cast<unsigned short>(dataModelRev));
    tgInitTechObservers(minor);
    tgInitTechDB();
}

bool tgIsTechDBInitialized() { return techDBStarted; }

void tgInitTechDB()
{
    if (techDBStarted)
        return;
    techDBStarted = true;
    tgInitDMDB();
    tgSessionData::get();
    for (const TechTypeReg& r : techTypes)
        tgObjectV::regObject(r.make(), r.type, r.dataTblIndex, r.subTblIndex);
    for (const SlotReg& r : techSlots)
        tgTechData::setSlotMaker(r.slot, r.make);
    tgTechData::initBaseDataTbls();
    tgTechData::initLibObserver();
    tgTechData::hasExcludedLayers = [](tgTechData* db) {
        tgLayerTbl* t = tgLayerTbl::find(db);
        return t && t->hasExcludedLayers();
    };
    tgTechData::getLayerManufacturingGrid = &tgLayerTbl::getManufacturingGridOf;
    tgTechLayerHeaderTbl::registerOps();
    tgTechData::initFeatures();
    tgTechAttrBase::initStaticValues();
    tgInitTechValidators();
}

void tgInitTechValidators()
{
    for (const TechDescendants& d : techDescendants)
        for (tgUInt4 t : d.types)
            tgAbstractValidatorBase::descendants[d.abstractType * tgType::numTypes + t] = 1;
}

}  // namespace Tesselgrid_4
