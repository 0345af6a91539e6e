#include "tgDesignInit.h"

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
#include "tgDesign.h"
#include "tgDesignData.h"
#include "tgDesignKinds.h"
#include "tgDesignObservers.h"
#include "tgFeatureTbl.h"
#include "tgGroupDef.h"
#include "tgGroupMemTbl.h"
#include "tgGroupTbl.h"
#include "tgPropTbl.h"
#include "tgSession.h"
#include "tgSoftwareInfo.h"
#include "tgString.h"
#include "tgTechInit.h"
#include "tgType.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

namespace {

const tgBuildInfo tgDesignBuild(tgString("tgDesign"), tgString("22.50.102"), tgString("Mon Sep 23 14:33:45 2019"),
                                31902, 22, 50);

template <class T>
tgDataTbl* plain(tgDesignData* db, tgUInt4)
{
    return new T(db);
}

template <class T>
tgDataTbl* bySlot(tgDesignData* db, tgUInt4 slot)
{
    return new T(db, slot);
}

tgDataTbl* featurePolicies(tgDesignData* db, tgUInt4 slot) { return new tgFeaturePolicyTbl(db, slot, 1); }

// The tables this build holds, by data type; the others come with their
// subsystems (a design file holding one of them is refused, never saved
// without it).
struct SlotReg {
    tgDesignDataTypeEnum type;
    tgDesignData::SlotMaker make;
};

const SlotReg designSlots[] = {
    {tgcPropDataType, plain<tgPropTbl>},
    {tgcGroupDataType, plain<tgGroupTbl>},
    {tgcGroupMemDataType, plain<tgGroupMemTbl>},
    {tgcAvatarDataType, plain<tgAvatarTbl>},
    {tgcValueDataType, plain<tgValueTbl>},
    {tgcConstraintParamDefDataType, plain<tgConstraintParamDefDBTbl>},
    {tgcConstraintParamDataType, plain<tgConstraintParamTbl>},
    {tgcConstraintDefDataType, plain<tgConstraintDefDBTbl>},
    {tgcConstraintDataType, plain<tgConstraintTbl>},
    {tgcConstraintGroupDataType, plain<tgConstraintGroupTbl>},
    {tgcConstraintGroupMemDataType, plain<tgConstraintGroupMemTbl>},
    {tgcConstraintGroupHeaderDataType, plain<tgConstraintGroupHeaderTbl>},
    {tgcFeatureDataType, bySlot<tgFeatureDBTbl>},
    {tgcFeaturePolicyDataType, featurePolicies},
    {tgcGroupDefDataType, bySlot<tgGroupDefDBTbl>},
    {tgcConstraintGroupDefDataType, bySlot<tgConstraintGroupDefDBTbl>},
};

// The behaviour objects of the design object types, from the table.
struct KindReg {
    tgUInt4 type;
    tgObjectV* (*make)();
    tgUInt4 dataType;
    tgUInt4 kind;
};

#define TG_DESIGN_KIND_REG(type, cls, base, dataType, kind) {type, [] { return static_cast<tgObjectV*>(new cls); }, dataType, kind},
const KindReg designKinds[] = {TG_DESIGN_KIND_TABLE(TG_DESIGN_KIND_REG, TG_DESIGN_KIND_REG)};
#undef TG_DESIGN_KIND_REG
static_assert(sizeof(designKinds) / sizeof(designKinds[0]) == 157, "every design object type has its row");

bool designDBStarted = false;

}  // namespace

const tgBuildInfo& tgDesignBuildInfo() { return tgDesignBuild; }

void tgDesignInit(unsigned int major, unsigned int minor)
{
    tgSoftwareInfo::validateRevs(major, minor);
    tgInitDesignObservers(minor);
    tgInitDesignDB();
}

void tgDesignInit(unsigned int major, unsigned int minor, unsigned int dataModelRev)
{
    tgSoftwareInfo::validateRevs(major, minor, static_cast<unsigned short>(dataModelRev));
    tgInitDesignObservers(minor);
    tgInitDesignDB();
}

bool tgIsDesignDBInitialized() { return designDBStarted; }

void tgInitDesignDB()
{
    if (designDBStarted)
        return;
    tgInitTechDB();
    tgSessionData::get();
    for (const KindReg& k : designKinds)
        tgObjectV::regObject(k.make(), k.type, k.dataType, k.kind);
    for (const SlotReg& r : designSlots)
        tgDesignData::setSlotMaker(r.type, r.make);
    tgDesignData::initBaseDataTbls();
    tgDesignData::initLibObserver();
    tgDesignData::initFeatures();
    tgInitDesignValidators();
    // Marked only now: a start-up that failed above runs again next time.
    designDBStarted = true;
}

void tgInitDesignValidators()
{
    tgUInt4* row = nullptr;
#define TG_DESIGN_MEMBERS(first, last)        \
    for (tgUInt4 t = first; t <= last; t++) \
        row[t] = 1;
#define TG_DESIGN_ROW(abstractType, ...)                                                    \
    row = &tgAbstractValidatorBase::descendants[tgUInt4(abstractType) * tgType::numTypes]; \
    __VA_ARGS__
    TG_DESIGN_MEMBERSHIP_TABLE(TG_DESIGN_ROW, TG_DESIGN_MEMBERS)
#undef TG_DESIGN_ROW
#undef TG_DESIGN_MEMBERS
}

}  // namespace Tesselgrid_4

extern "C" void tgInitAppBuild(const char* buildName) { Tesselgrid_4::tgSoftwareInfo::setAppBuildName(buildName); }
