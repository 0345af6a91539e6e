#include "tgTechValueTbl.h"

#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgPurposeValueTbl.h"
#include "tgSession.h"
#include "tgTechData.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt4 newValueTypeFeature = 24;

}  // namespace

tgTechValueTbl::tgTechValueTbl(tgTechData* db) : tgValueTbl(db) {}

tgTechValueTbl::~tgTechValueTbl() {}

void tgTechValueTbl::makeSubTbl(tgUInt4 subtype)
{
    if (subtype != tgcPurposeValueSubType || getSubTbl(subtype)) {
        tgValueTbl::makeSubTbl(subtype);
        return;
    }
    tgValueSubTbl* t = new tgPurposeValueTbl();
    t->initTbl(this, subtype);
    t->resize(0);
    if (!tgSessionData::isBaseStarted())
        throw tgError(tgcNotInitialized);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        t->initDynamicData();
}

void tgTechValueTbl::detectFeatures()
{
    tgValueTbl::detectFeatures();
    const tgValueSubTbl* purposes = findValueSubTbl(tgcPurposeValueSubType);
    if (purposes && purposes->hasLiveEntry())
        tgFeatureDBTbl::recordFeature(database, newValueTypeFeature);
}

}  // namespace Tesselgrid_4
