#include "tgThreadUseModel.h"

#include <cstring>

#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

const char* const modelNames[] = {"single", "multipleReaders", "multipleWriters"};
constexpr tgUInt4 numModels = sizeof(modelNames) / sizeof(modelNames[0]);

const tgString* nameTable()
{
    static const tgString* names = [] {
        tgString* n = new tgString[numModels];
        for (tgUInt4 i = 0; i < numModels; i++)
            n[i] = modelNames[i];
        return n;
    }();
    return names;
}

const tgLockResourceTypeEnum allTypes[] = {
    tgcLockSetResource,        tgcDataPageResource, tgcObjectPageResource, tgcInstTermHeaderResource,
    tgcMemoryReserveResource,  tgcUnusedResource,   tgcOccShapeResource,
};
const tgLockResourceTypeEnum readerTypes[] = {
    tgcLockSetResource,       tgcDataPageResource, tgcObjectPageResource,
    tgcMemoryReserveResource, tgcUnusedResource,   tgcOccShapeResource,
};

}  // namespace

tgThreadUseModel::tgThreadUseModel(const tgString& name)
{
    for (tgUInt4 i = 0; i < numModels; i++) {
        if (std::strcmp(name, modelNames[i]) == 0) {
            value = static_cast<tgThreadUseModelEnum>(i);
            return;
        }
    }
    throw tgError(240, (const char*)name);
}

const tgString& tgThreadUseModel::getName() const
{
    tgUInt4 v = static_cast<tgUInt4>(value);
    if (v >= numModels)
        throw tgError(132, "value < 3", "tgThreadUseModel.cpp", __LINE__);
    return nameTable()[v];
}

const tgLockResourceTypeEnum* tgThreadUseModelResourceTypeMappingMgr::getResourceTypeVector(
    tgThreadUseModelEnum model, tgUInt4& count)
{
    switch (model) {
        case tgcSingleThreadUseModel:
        case tgcMultipleWritersThreadUseModel:
            count = sizeof(allTypes) / sizeof(allTypes[0]);
            return allTypes;
        case tgcMultipleReadersThreadUseModel:
            count = sizeof(readerTypes) / sizeof(readerTypes[0]);
            return readerTypes;
    }
    count = 0;
    return nullptr;
}

void tgSetThreadUseModelLocking(tgThreadUseModelEnum model, int enabled)
{
    tgUInt4 count = 0;
    const tgLockResourceTypeEnum* types = tgThreadUseModelResourceTypeMappingMgr::getResourceTypeVector(model, count);
    tgLockSetMgr::get()->setLockingEnabled(types, count, enabled);
}

}  // namespace Tesselgrid_4
