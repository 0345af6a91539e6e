// The operations that a database's data-model features restrict for this
// software: one row per restricted operation (open, open for append, open
// for editing, save) with the strongest action of the applying policies,
// the OR of their limits and the features responsible, kept as indexes into
// the session's feature registry. The table lives in memory only, one per
// database, and refuses nothing itself: the database turns a non-zero
// verdict into a compatibility error (messages 143 to 146).
#pragma once

#include "tgBaseMsgs.h"
#include "tgBaseTbl.h"
#include "tgFeatureArray.h"
#include "tgIndexMemTbl.h"
#include "tgPolicy.h"
#include "tgTypes.h"
#include "tgVarArrayMemTbl.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgFeatureDBTbl;
class tgFeaturePolicyTbl;
class tgString;

class tgOperationTbl : public tgBaseTbl {
public:
    // Column identifiers.
    enum : tgUInt8 { operationID = 256, actionID = 257, limitsID = 258, featuresID = 259 };

    explicit tgOperationTbl(tgDatabase* db);
    ~tgOperationTbl() override;
    tgOperationTbl(const tgOperationTbl&) = delete;
    tgOperationTbl& operator=(const tgOperationTbl&) = delete;

    // Fills the table from the features and policies of a database's
    // feature table (nothing without a policy table).
    void init(tgFeatureDBTbl* featureTbl);

    // The row of op, or 0xFFFFFFFF.
    tgUInt4 find(tgOperationTypeEnum op) const;
    // The row's limits when op is refused (row receives find(op)); 0 when
    // there is no row or its action does not refuse.
    tgUInt4 isPermitted(tgOperationTypeEnum op, tgUInt4& row) const;
    // Before opening in mode (or changing to it): open in any mode (143),
    // then for 'A' open editable (145), for 'a' open in append (144) and
    // then open editable (145); other modes only the first check.
    tgUInt4 verifyOpen(char mode, tgBaseMsgIds& msgId, tgUInt4& row) const;
    // Before saving (146).
    tgUInt4 verifySave(tgBaseMsgIds& msgId, tgUInt4& row) const;
    // The registry's feature objects of a row, in list order.
    void getFeatures(tgUInt4 row, tgFeatureArray& features) const;

    // Raises the compatibility error of a refusal found by verifyOpen or
    // verifySave (reason: their result). releaseName: the release the
    // database's file names for its data-model revision; without it, the
    // first release of that revision this software knows.
    void throwRefusal(tgBaseMsgIds msgId, tgUInt4 row, tgUInt4 reason, const tgString& dbName,
                      const tgString& dbTypeName, tgUInt4 dbDataModelRev,
                      const tgString* releaseName = nullptr) const;
    // verifyOpen / verifySave, raising the refusal.
    void checkOpen(char mode, const tgString& dbName, const tgString& dbTypeName, tgUInt4 dbDataModelRev,
                   const tgString* releaseName = nullptr) const;
    void checkSave(const tgString& dbName, const tgString& dbTypeName, tgUInt4 dbDataModelRev,
                   const tgString* releaseName = nullptr) const;

    // A new row with an empty feature list.
    tgUInt4 create(tgOperationTypeEnum op, tgActionTypeEnum action, tgOperationLimitTypeEnum limit);
    // Adds feature (a row of features) to the row's list once, copying it
    // into the session's registry when the registry lacks it (base error
    // 228 before base start-up).
    void addFeature(tgUInt4 row, tgFeatureDBTbl* features, tgUInt4 feature);
    void addLimitType(tgUInt4 row, tgOperationLimitTypeEnum limit);
    // Merges one policy of one feature.
    void checkPolicy(tgFeaturePolicyTbl* policies, tgUInt4 policy, tgFeatureDBTbl* features, tgUInt4 feature);

    tgUInt4 getOperation(tgUInt4 row) const { return operation[row]; }
    tgUInt4 getAction(tgUInt4 row) const { return action[row]; }
    tgUInt4 getLimits(tgUInt4 row) const { return limits[row]; }
    // The registry indexes of a row's features.
    void getFeatureIndexes(tgUInt4 row, tgArray<tgUInt4>& out) const { featureList.get(row, out); }
    tgDatabase* getDatabase() const { return db; }

private:
    tgDatabase* db;
    tgIndexMemTbl freeList;
    tgVarMemTbl<tgUInt4> operation;
    tgVarMemTbl<tgUInt4> action;
    tgVarMemTbl<tgUInt4> limits;
    tgVarArrayMemTbl<tgUInt4> featureList;
};

}  // namespace Tesselgrid_4
