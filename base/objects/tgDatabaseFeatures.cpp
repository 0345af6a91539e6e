// tgDatabase: its data-model features. Before a save every table records the
// features its data uses; the recorded features give the file its data-model
// revision and decide whether strings take their wide forms. When a file of
// a newer data model than this software's is read, the policies stored with
// its features say which operations this software must refuse; the
// operation table holds that verdict until the database is saved.
#include <vector>

#include "tgCompatibilityError.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgLongMapFile.h"
#include "tgNameTbl.h"
#include "tgOperationTbl.h"
#include "tgSession.h"
#include "tgSoftwareInfo.h"
#include "tgStringTbl.h"
#include "tgThreadUseModel.h"

namespace Tesselgrid_4 {

namespace {

// Base-table kinds of the feature and policy tables.
constexpr tgUInt4 featureKind = 12;
constexpr tgUInt4 policyKind = 13;

tgUInt4 kindSlot(const tgDatabase* db, tgUInt4 kind)
{
    if (db->getType() >= tgDatabase::numDBTypes) {
        return tgNullIndex;
    }
    const tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][kind];
    return slot < db->getNumSlots() ? slot : tgNullIndex;
}

}  // namespace

tgPreDM5StringTbl* tgDatabase::createPreDM5StringTbl()
{
    if (!preDM5StringTbl) {
        preDM5StringTbl = new tgPreDM5StringTbl;
    }
    return preDM5StringTbl;
}

tgFeatureDBTbl* tgDatabase::findFeatureTbl()
{
    const tgUInt4 slot = kindSlot(this, featureKind);
    return slot == tgNullIndex ? nullptr : static_cast<tgFeatureDBTbl*>(findDataTbl(slot));
}

void tgDatabase::setFeatureCacheTbl(tgFeatureCacheTbl* cache)
{
    if (cache != featureCacheTbl) {
        delete featureCacheTbl;
    }
    featureCacheTbl = cache;
}

void tgDatabase::destroyFeatureTbls()
{
    delete operationTbl;
    operationTbl = nullptr;
    delete featureCacheTbl;
    featureCacheTbl = nullptr;
    delete preDM5StringTbl;
    preDM5StringTbl = nullptr;
}

void tgDatabase::clearFeatureTbls()
{
    const tgUInt4 slot = kindSlot(this, featureKind);
    if (slot == tgNullIndex) {
        return;
    }
    if (tgDataTbl* t = findDataTbl(slot)) {
        t->resize(0);
    }
    // The policies go with the entries they belong to.
    const tgUInt4 policies = kindSlot(this, policyKind);
    if (policies != tgNullIndex) {
        if (tgDataTbl* t = findDataTbl(policies)) {
            t->resize(0);
        }
    }
}

void tgDatabase::detectFeatures(tgUInt8)
{
    // Strings and names beyond the narrow forms need their wide forms.
    if ((stringTbl && stringTbl->needsWideForm()) || (nameTbl && nameTbl->needsWideForm())) {
        tgFeatureDBTbl::recordFeature(this, tgcHugeStringNameDataInRev5FeatureID);
    }
    // A table that reports may bring further tables into memory; each table
    // reports once.
    std::vector<const tgDataTbl*> reported(numSlots, nullptr);
    for (bool again = true; again;) {
        again = false;
        for (tgUInt4 s = 0; s < numSlots; s++) {
            tgDataTbl* t = getDataTbl(s);
            if (reported.size() < numSlots) {
                reported.resize(numSlots, nullptr);
            }
            if (t && reported[s] != t) {
                reported[s] = t;
                t->detectFeatures();
                again = true;
            }
        }
    }
    tgFeatureDBTbl::mergeOnDiskFeatures(this);
}

void tgDatabase::getFeatures(tgUInt4& rev, tgFeatureArray& features)
{
    tgUInt8 header = 0;
    const tgUInt8 size = calcDiskSize(header);
    clearFeatureTbls();
    detectFeatures(size);
    rev = 0;
    features.setNumElements(0);
    if (const tgFeatureDBTbl* t = findFeatureTbl()) {
        t->getFeatures(rev, features);
    }
}

void tgDatabase::allocOperationTbl()
{
    delete operationTbl;
    operationTbl = nullptr;
    // The table names its features through the session's registry.
    tgSessionData::get();
    tgOperationTbl* t = new tgOperationTbl(this);
    try {
        if (tgSession::getThreadUseModel() == tgcMultipleWritersThreadUseModel) {
            t->initDynamicData();
        }
        t->init(findFeatureTbl());
    } catch (...) {
        delete t;
        throw;
    }
    operationTbl = t;
}

void tgDatabase::verifyOpenOperation(char m) const
{
    if (!operationTbl) {
        return;
    }
    tgString name;
    getDatabaseName(name);
    operationTbl->checkOpen(m, name, tgDBType(static_cast<tgDBTypeEnum>(type)).getName(), dataModelRev,
                            &releaseName);
}

void tgDatabase::verifySaveOperation() const
{
    if (!operationTbl) {
        return;
    }
    tgString name;
    getDatabaseName(name);
    operationTbl->checkSave(name, tgDBType(static_cast<tgDBTypeEnum>(type)).getName(), dataModelRev, &releaseName);
}

void tgDatabase::checkFeaturesOnRead()
{
    if (readFile && readFile->isOpen()) {
        if (!featureCacheTbl) {
            featureCacheTbl = new tgFeatureCacheTbl(this, tgNullIndex);
        }
        try {
            featureCacheTbl->init(findFeatureTbl());
        } catch (const tgException& e) {
            // Names of features that are not in the string table.
            if (e.getMsgId() == tgcInvalidStringIndex) {
                throwCorruptedDBError("");
            }
            throw;
        }
    } else {
        setFeatureCacheTbl(nullptr);
    }
    if (dataModelRev > tgSoftwareInfo::kitDataModelRev || dataModelRev > tgSoftwareInfo::getAppDataModelRev()) {
        // A save takes its data-model revision from the features it records
        // (the highest of theirs): a newer revision without a feature table,
        // or one its features do not give, is a damaged file, and says so
        // before anything that needs the started libraries.
        const tgFeatureDBTbl* features = findFeatureTbl();
        if (!features) {
            throwCorruptedDBError("The data-model revision has no data-model features. ");
        }
        tgUInt2 recorded = 0, schema = 0;
        features->calcRevNums(recorded, schema);
        if (recorded != dataModelRev) {
            throwCorruptedDBError("The data-model revision is not that of its data-model features. ");
        }
        if (!operationTbl) {
            allocOperationTbl();
        }
        verifyOpenOperation(mode);
    }
}

}  // namespace Tesselgrid_4
