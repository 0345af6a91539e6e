#include "tgDatabaseFeatureSet.h"

#include "tgFeatureTbl.h"
#include "tgOperationTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

tgDatabaseFeatureSet::tgDatabaseFeatureSet() = default;

tgDatabaseFeatureSet::~tgDatabaseFeatureSet() = default;

void tgDatabaseFeatureSet::setCacheTbl(tgFeatureCacheTbl* t)
{
    if (t == cache.get()) {
        return;
    }
    cache.reset(t);
}

void tgDatabaseFeatureSet::setOperationTbl(std::unique_ptr<tgOperationTbl> t) { operations = std::move(t); }

void tgDatabaseFeatureSet::dropOperationTbl() { operations.reset(); }

tgPreDM5StringTbl* tgDatabaseFeatureSet::createPreDM5StringTbl()
{
    if (!preDM5Strings) {
        preDM5Strings = std::make_unique<tgPreDM5StringTbl>();
    }
    return preDM5Strings.get();
}

void tgDatabaseFeatureSet::dropPreDM5StringTbl() { preDM5Strings.reset(); }

void tgDatabaseFeatureSet::clear()
{
    operations.reset();
    cache.reset();
    preDM5Strings.reset();
}

}  // namespace Tesselgrid_4
