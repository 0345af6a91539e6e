#include "tgBaseInit.h"

#include "tgAppDataTbl.h"
#include "tgAppDef.h"
#include "tgAppDefTbl.h"
#include "tgAppObject.h"
#include "tgAppObjectDef.h"
#include "tgConstraint.h"
#include "tgConstraintDef.h"
#include "tgConstraintDefTbl.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgConstraintParam.h"
#include "tgConstraintParamDef.h"
#include "tgDataPageMgr.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgGroupDef.h"
#include "tgGroup.h"
#include "tgGroupMemTbl.h"
#include "tgGroupMember.h"
#include "tgLockSet.h"
#include "tgLongMapWindow.h"
#include "tgMemory.h"
#include "tgObject.h"
#include "tgProp.h"
#include "tgPropTbl.h"
#include "tgSession.h"
#include "tgSimpleConstraint.h"
#include "tgSoftwareInfo.h"
#include "tgType.h"
#include "tgValue.h"
#include "tgVerilogNS.h"
#include "tgVhdlNS.h"
#include "tgWinNS.h"

namespace Tesselgrid_4 {

namespace {

// Rows of the descendant table that the base library fills: an abstract
// type and ranges of the object types that are kinds of it.
struct DescendantRange {
    tgUInt4 abstractType;
    tgUInt4 first;
    tgUInt4 last;
};

const DescendantRange baseDescendants[] = {
    {51, 212, 214}, {51, 263, 263},                                              // Constraint
    {52, 166, 178},                                                              // Prop
    {53, 1, 1},     {53, 207, 207}, {53, 209, 211}, {53, 237, 248}, {53, 256, 256},  // SessionObject
    {53, 262, 262}, {53, 272, 272}, {53, 285, 286},
    {54, 218, 220}, {54, 222, 231}, {54, 264, 267}, {54, 279, 279}, {54, 282, 284},  // Value
    {55, 237, 247},                                                              // AppDef
    {56, 209, 211}, {56, 262, 262},                                              // ConstraintDef
    {71, 285, 286},                                                              // GroupDef
};

// The behaviour objects the base library registers, in registration order:
// type, data-table number, sub-table number (0xFFFFFFFF none, 0xFFFFFFFE
// application objects) and the maker of the behaviour object. Types whose
// behaviour classes come with the property, group, value, application and
// constraint code are registered by that code's start-up.
struct BaseTypeReg {
    tgUInt4 type;
    tgUInt4 dataTblIndex;
    tgUInt4 subTblIndex;
    tgObjectV* (*make)();
};

template <class V>
tgObjectV* makeV()
{
    return new V;
}

const BaseTypeReg baseTypes[] = {
    {0, tgNullIndex, tgNullIndex, makeV<tgObjectV>},
    {1, tgNullIndex, tgNullIndex, makeV<tgSessionV>},
#define TG_PROP_KIND_REG(s) {166 + s, 0, s, makeV<tgPropKindV<166 + s>>},
    TG_PROP_KIND_REG(0) TG_PROP_KIND_REG(1) TG_PROP_KIND_REG(2) TG_PROP_KIND_REG(3) TG_PROP_KIND_REG(4)
    TG_PROP_KIND_REG(5) TG_PROP_KIND_REG(6) TG_PROP_KIND_REG(7) TG_PROP_KIND_REG(8) TG_PROP_KIND_REG(9)
    TG_PROP_KIND_REG(10) TG_PROP_KIND_REG(11) TG_PROP_KIND_REG(12)
#undef TG_PROP_KIND_REG
// Values: the kinds the base value table makes (data table 4, sub-table
// number = subtype).
#define TG_VALUE_KIND_REG(n, Stem, type, id, made) \
    TG_VALUE_IF_BASE_MADE_##made({type, 4, n, makeV<tg##Stem##ValueV>},)
    TG_VALUE_SUBTYPE_LIST(TG_VALUE_KIND_REG)
#undef TG_VALUE_KIND_REG
    {179, 1, tgNullIndex, makeV<tgGroupV>},
    {180, 2, tgNullIndex, makeV<tgGroupMemV>},
    {285, 16, 0, makeV<tgGroupDefV<tgcFlatGroupDefType>>},
    {286, 16, 1, makeV<tgGroupDefV<tgcHierGroupDefType>>},
    {207, 5, tgNullIndex, makeV<tgConstraintParamDefV>},
    {209, 7, 0, makeV<tgSimpleConstraintDefV>},
    {210, 7, 1, makeV<tgLayerConstraintDefV>},
    {211, 7, 2, makeV<tgLayerPairConstraintDefV>},
    {262, 7, 3, makeV<tgLayerArrayConstraintDefV>},
    {272, 17, tgNullIndex, makeV<tgConstraintGroupDefV>},
    {215, 9, tgNullIndex, makeV<tgConstraintGroupV>},
    {216, 10, tgNullIndex, makeV<tgConstraintGroupMemV>},
    {217, 11, tgNullIndex, makeV<tgConstraintGroupHeaderV>},
    {208, 6, tgNullIndex, makeV<tgConstraintParamV>},
    {212, 8, 0, makeV<tgSimpleConstraintV>},
    {213, 8, 1, makeV<tgConstraintKindV<213>>},
    {214, 8, 2, makeV<tgConstraintKindV<214>>},
    {263, 8, 3, makeV<tgConstraintKindV<263>>},
#define TG_APPDEF_KIND_REG(k) {237 + k, 15, k, makeV<tgAppDefKindV<237 + k>>},
    TG_APPDEF_KIND_REG(0) TG_APPDEF_KIND_REG(1) TG_APPDEF_KIND_REG(2) TG_APPDEF_KIND_REG(3) TG_APPDEF_KIND_REG(4)
    TG_APPDEF_KIND_REG(5) TG_APPDEF_KIND_REG(6) TG_APPDEF_KIND_REG(7) TG_APPDEF_KIND_REG(8) TG_APPDEF_KIND_REG(9)
    TG_APPDEF_KIND_REG(10)
#undef TG_APPDEF_KIND_REG
    {248, 16, tgNullIndex, makeV<tgAppObjectDefV>},
    {192, tgNullIndex, 0xFFFFFFFE, makeV<tgAppObjectV>},
};

// Guard of the memory reserve: the lock of resource type 4.
tgStaticResource<int, tgcMemoryReserveResource>& reserveLock()
{
    static tgStaticResource<int, tgcMemoryReserveResource>* r = new tgStaticResource<int, tgcMemoryReserveResource>();
    return *r;
}

void lockReserve(void*) { reserveLock().lock(); }
void unlockReserve(void*) { reserveLock().unlock(); }

tgUInt8 libraryMemory() { return tgSessionData::calcTotalVMSize(); }

}  // namespace

void tgInitBaseDB()
{
    if (tgSessionData::isBaseStarted())
        return;
    reserveLock();
    tgLockSetMgr::get()->initResources();
    tgMemoryErrorFactory::setLockHooks(lockReserve, unlockReserve, nullptr);
    tgInitBaseMemory();
    tgLongMapWindow::initMemBuffer();
    tgMemoryInfo::setLibMemoryFunc(libraryMemory);
    if (!tgDataPageMgr::mgr)
        tgDataPageMgr::get();
    // A retried start-up registers only what the failed one did not.
    static bool registered[sizeof(baseTypes) / sizeof(baseTypes[0])] = {};
    for (size_t k = 0; k < sizeof(baseTypes) / sizeof(baseTypes[0]); k++) {
        if (registered[k])
            continue;
        const BaseTypeReg& r = baseTypes[k];
        tgObjectV::regObject(r.make(), r.type, r.dataTblIndex, r.subTblIndex);
        registered[k] = true;
    }
    { tgVerilogNS ns; }
    { tgVhdlNS ns; }
    { tgWinNS ns; }
    tgInitBaseValidators();
    tgDatabase::initBaseDataTbls();
    tgSessionData::initBaseDataTbls();
    // The session's definition tables, made on first use (the group
    // definition slots are known once the session's slots are recorded).
    tgSessionData::setTblMaker(tgAppDefTbl::sessionSlot,
                               [](tgSessionData* s, tgUInt4) -> tgDataTbl* { return new tgAppDefTbl(s); });
    tgSessionData::setTblMaker(tgAppObjectDefTbl::sessionSlot,
                               [](tgSessionData* s, tgUInt4) -> tgDataTbl* { return new tgAppObjectDefTbl(s); });
    tgSessionData::setTblMaker(tgBaseConstraintParamDefTbl::dataTblIndex,
                               [](tgSessionData* s, tgUInt4) -> tgDataTbl* { return new tgConstraintParamDefTbl(s); });
    tgSessionData::setTblMaker(tgBaseConstraintDefTbl::slot,
                               [](tgSessionData* s, tgUInt4) -> tgDataTbl* { return new tgConstraintDefTbl(s); });
    tgSessionData::setTblMaker(tgObjectDefTraits<tgGroupDef>::sessionSlot(), tgObjectDefTraits<tgGroupDef>::makeSessionTbl);
    tgSessionData::setTblMaker(tgObjectDefTraits<tgConstraintGroupDef>::sessionSlot(),
                               tgObjectDefTraits<tgConstraintGroupDef>::makeSessionTbl);
    // The data tables' application-value tables, and what the higher layers
    // destroy with a data table's entry.
    tgDataTbl::setAppDataMaker(tgAppDataTbl::make);
    tgDataTbl::setDestroyHook(tgDataTbl::propsDestroyHook, tgPropTbl::destroyOwned);
    tgDataTbl::setDestroyHook(tgDataTbl::membershipsDestroyHook, tgGroupMemTbl::destroyMemberships);
    tgDataTbl::setDestroyHook(tgDataTbl::constraintGroupsDestroyHook, tgConstraintGroupTbl::destroyOwned);
    // The built-in definitions of the session (the first of them makes the
    // session database): constraint definitions, constraint parameter
    // definitions, features, constraint group definitions, group definitions.
    tgConstraintDefTbl::initialize();
    tgConstraintParamDefTbl::initialize();
    // Definitions dropped on read take their constraints and parameters.
    tgConstraintTbl::installHooks();
    tgFeatureTbl::initialize();
    tgConstraintGroupDefTbl::initialize();
    tgGroupDefTbl::initialize();
    tgSessionData::setBaseStarted();
}

bool tgIsBaseDBInitialized() { return tgSessionData::isBaseStarted(); }

void tgBaseInit(unsigned int major, unsigned int minor)
{
    tgSoftwareInfo::validateRevs(major, minor);
    tgInitBaseObservers(minor);
    tgInitBaseDB();
}

void tgBaseInit(unsigned int major, unsigned int minor, unsigned int dataModelRev)
{
    tgSoftwareInfo::validateRevs(major, minor, static_cast<unsigned short>(dataModelRev));
    tgInitBaseObservers(minor);
    tgInitBaseDB();
}

void tgInitBaseValidators()
{
    for (const DescendantRange& r : baseDescendants)
        for (tgUInt4 t = r.first; t <= r.last; t++)
            tgAbstractValidatorBase::descendants[r.abstractType * tgType::numTypes + t] = 1;
}

}  // namespace Tesselgrid_4

extern "C" void tgBaseInitAppBuild(const char* buildName)
{
    Tesselgrid_4::tgSoftwareInfo::setAppBuildName(buildName);
}
