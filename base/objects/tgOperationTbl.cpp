#include "tgOperationTbl.h"

#include "tgArray.h"
#include "tgCompatibilityError.h"
#include "tgFeatureTbl.h"
#include "tgSoftwareInfo.h"
#include "tgString.h"

namespace Tesselgrid_4 {

tgOperationTbl::tgOperationTbl(tgDatabase* db) : tgBaseTbl(&freeList, 5, 0), db(db)
{
    addMemTbl(freeList, 1000, tgColumn::holdsData);
    addMemTbl(operation, operationID, tgColumn::holdsData);
    addMemTbl(action, actionID, tgColumn::holdsData);
    addMemTbl(limits, limitsID, tgColumn::holdsData);
    addMemTbl(featureList, featuresID, tgColumn::holdsData);
}

tgOperationTbl::~tgOperationTbl() {}

void tgOperationTbl::init(tgFeatureDBTbl* featureTbl)
{
    if (!featureTbl) {
        return;
    }
    tgFeaturePolicyTbl* policies = featureTbl->readPolicyTbl();
    if (!policies) {
        return;
    }
    const tgUInt4 n = featureTbl->getNumUsed();
    for (tgUInt4 i = 0; i < n; i++) {
        if (featureTbl->isDeleted(i)) {
            continue;
        }
        for (tgUInt4 p = featureTbl->getFirstPolicy(i); p != tgNullIndex; p = policies->getNext(p)) {
            checkPolicy(policies, p, featureTbl, i);
        }
    }
}

tgUInt4 tgOperationTbl::find(tgOperationTypeEnum op) const
{
    for (tgUInt4 r = 0; r < numUsed; r++) {
        if (operation[r] == static_cast<tgUInt4>(op)) {
            return r;
        }
    }
    return tgNullIndex;
}

tgUInt4 tgOperationTbl::isPermitted(tgOperationTypeEnum op, tgUInt4& row) const
{
    row = find(op);
    if (row == tgNullIndex || action[row] > 1) {
        return 0;
    }
    return limits[row];
}

tgUInt4 tgOperationTbl::verifyOpen(char mode, tgBaseMsgIds& msgId, tgUInt4& row) const
{
    tgUInt4 r = isPermitted(tgcOpenOperationType, row);
    if (r) {
        msgId = tgcDataNotCompatibleOnOpen;
        return r;
    }
    if (mode == 'A') {
        r = isPermitted(tgcOpenEditableOperationType, row);
        if (r) {
            msgId = tgcDataNotCompatibleOnOpenInEditableMode;
        }
        return r;
    }
    if (mode == 'a') {
        r = isPermitted(tgcOpenInAppendOperationType, row);
        if (r) {
            msgId = tgcDataNotCompatibleOnOpenInAppendMode;
            return r;
        }
        r = isPermitted(tgcOpenEditableOperationType, row);
        if (r) {
            msgId = tgcDataNotCompatibleOnOpenInEditableMode;
        }
        return r;
    }
    return 0;
}

tgUInt4 tgOperationTbl::verifySave(tgBaseMsgIds& msgId, tgUInt4& row) const
{
    const tgUInt4 r = isPermitted(tgcSaveOperationType, row);
    if (r) {
        msgId = tgcDataNotCompatibleOnSave;
    }
    return r;
}

namespace {

tgFeatureTbl& registry()
{
    // The registry exists once the base library has started (base error 228
    // before).
    tgFeatureTbl::initialize();
    return *tgFeatureTbl::get();
}

}  // namespace

void tgOperationTbl::getFeatures(tgUInt4 row, tgFeatureArray& features) const
{
    features.setNumElements(0);
    if (row >= numUsed) {
        return;
    }
    tgArray<tgUInt4> list;
    featureList.get(row, list);
    if (list.getNumElements() == 0) {
        return;
    }
    tgFeatureTbl& reg = registry();
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        features.append(reg.getFeature(list.getElements()[k]));
    }
}

void tgOperationTbl::throwRefusal(tgBaseMsgIds msgId, tgUInt4 row, tgUInt4 reason, const tgString& dbName,
                                  const tgString& dbTypeName, tgUInt4 dbDataModelRev,
                                  const tgString* releaseName) const
{
    tgFeatureArray features;
    getFeatures(row, features);
    tgString buildName;
    if (releaseName) {
        buildName = *releaseName;
    } else if (dbDataModelRev <= tgSoftwareInfo::kitDataModelRev) {
        // A revision beyond this software's has no release it could name.
        tgSoftwareInfo::getBuildName(dbDataModelRev, buildName);
    }
    throw tgCompatibilityError(msgId, dbName, dbTypeName, buildName, dbDataModelRev, features, reason);
}

void tgOperationTbl::checkOpen(char mode, const tgString& dbName, const tgString& dbTypeName, tgUInt4 dbDataModelRev,
                               const tgString* releaseName) const
{
    tgBaseMsgIds msgId = tgcDataNotCompatibleOnOpen;
    tgUInt4 row = tgNullIndex;
    if (const tgUInt4 r = verifyOpen(mode, msgId, row)) {
        throwRefusal(msgId, row, r, dbName, dbTypeName, dbDataModelRev, releaseName);
    }
}

void tgOperationTbl::checkSave(const tgString& dbName, const tgString& dbTypeName, tgUInt4 dbDataModelRev,
                               const tgString* releaseName) const
{
    tgBaseMsgIds msgId = tgcDataNotCompatibleOnSave;
    tgUInt4 row = tgNullIndex;
    if (const tgUInt4 r = verifySave(msgId, row)) {
        throwRefusal(msgId, row, r, dbName, dbTypeName, dbDataModelRev, releaseName);
    }
}

tgUInt4 tgOperationTbl::create(tgOperationTypeEnum op, tgActionTypeEnum act, tgOperationLimitTypeEnum limit)
{
    const tgUInt4 row = alloc();
    operation[row] = static_cast<tgUInt4>(op);
    action[row] = static_cast<tgUInt4>(act);
    limits[row] = static_cast<tgUInt4>(limit);
    featureList.set(row, nullptr, 0);
    return row;
}

void tgOperationTbl::addLimitType(tgUInt4 row, tgOperationLimitTypeEnum limit)
{
    limits[row] |= static_cast<tgUInt4>(limit);
}

void tgOperationTbl::addFeature(tgUInt4 row, tgFeatureDBTbl* features, tgUInt4 feature)
{
    tgFeatureTbl& reg = registry();
    tgUInt4 index = reg.find(features->getID(feature));
    if (index == tgNullIndex) {
        index = reg.copy(features, feature);
        // A handle can be made for the copy from now on.
        reg.getFeature(index);
    }
    tgArray<tgUInt4> list;
    featureList.get(row, list);
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        if (list.getElements()[k] == index) {
            return;
        }
    }
    list.append(index);
    featureList.set(row, list.getElements(), list.getNumElements());
}

void tgOperationTbl::checkPolicy(tgFeaturePolicyTbl* policies, tgUInt4 policy, tgFeatureDBTbl* features,
                                 tgUInt4 feature)
{
    const tgUInt4 limit = policies->appliesTo(policy, tgSoftwareInfo::kitDataModelRev,
                                              tgSoftwareInfo::getAppDataModelRev(),
                                              tgSoftwareInfo::getKitReleaseNum(), tgSoftwareInfo::getKitStreamName());
    if (limit == 0) {
        return;
    }
    const tgUInt4 op = policies->getOperationType(policy);
    const tgUInt4 act = policies->actionType[policy] != 0 ? 1 : 0;
    tgUInt4 row;
    if (op >= tgcOpenOperationType && op <= tgcSaveOperationType) {
        row = find(static_cast<tgOperationTypeEnum>(op));
        if (row == tgNullIndex) {
            row = create(static_cast<tgOperationTypeEnum>(op), static_cast<tgActionTypeEnum>(act),
                         static_cast<tgOperationLimitTypeEnum>(limit));
            addFeature(row, features, feature);
            return;
        }
    } else {
        // No row of another operation is ever made.
        row = find(static_cast<tgOperationTypeEnum>(0));
        if (row == tgNullIndex) {
            return;
        }
    }
    if (action[row] < act) {
        action[row] = act;
        limits[row] = limit;
        featureList.set(row, nullptr, 0);
        addFeature(row, features, feature);
    } else if (action[row] == act) {
        addLimitType(row, static_cast<tgOperationLimitTypeEnum>(limit));
        addFeature(row, features, feature);
    }
}

}  // namespace Tesselgrid_4
