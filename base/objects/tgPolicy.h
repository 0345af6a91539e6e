// Policies of data-model features: which operation older software must
// refuse on a database that uses a feature, and for which revisions.
#pragma once

#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

enum tgOperationTypeEnum {
    tgcOpenOperationType = 1,
    tgcOpenInAppendOperationType = 2,
    tgcOpenEditableOperationType = 3,
    tgcSaveOperationType = 4
};

enum tgOperationLimitTypeEnum { tgcKitOperationLimitType = 1, tgcAppOperationLimitType = 2 };

enum tgActionTypeEnum { tgcRefuseActionType = 1 };

class __attribute__((visibility("default"))) tgPolicy {
public:
    // Every bound starts as 0xFFFFFFFF (no limit); limit 2 sets the
    // application range to low..high, limit 1 the kit range to low..high and
    // the release range to releaseLow..releaseHigh.
    tgPolicy(tgOperationTypeEnum op, tgOperationLimitTypeEnum limit, tgUInt4 low, tgUInt4 high,
             const tgString& stream, tgUInt4 releaseLow, tgUInt4 releaseHigh, tgActionTypeEnum action);

    tgUInt4 operationType;
    tgUInt4 actionType;
    tgUInt4 kitRevLow;
    tgUInt4 kitRevHigh;
    tgUInt4 appRevLow;
    tgUInt4 appRevHigh;
    tgUInt4 kitReleaseLow;
    tgUInt4 kitReleaseHigh;
    tgString streamName;
    tgUInt4 policyFlag;
};

// Refuses opening by applications of data-model revision 0..rev.
class __attribute__((visibility("default"))) tgOpenPolicy : public tgPolicy {
public:
    explicit tgOpenPolicy(tgUInt4 rev);
};

// Refuses opening in append mode under libraries of data-model revision 0..rev.
class __attribute__((visibility("default"))) tgOpenInAppendPolicy : public tgPolicy {
public:
    explicit tgOpenInAppendPolicy(tgUInt4 rev);
};

}  // namespace Tesselgrid_4
