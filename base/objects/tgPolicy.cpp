#include "tgPolicy.h"

namespace Tesselgrid_4 {

tgPolicy::tgPolicy(tgOperationTypeEnum op, tgOperationLimitTypeEnum limit, tgUInt4 low, tgUInt4 high,
                   const tgString& stream, tgUInt4 releaseLow, tgUInt4 releaseHigh, tgActionTypeEnum action)
    : operationType(op), actionType(action), kitRevLow(tgNullIndex), kitRevHigh(tgNullIndex),
      appRevLow(tgNullIndex), appRevHigh(tgNullIndex), kitReleaseLow(tgNullIndex), kitReleaseHigh(tgNullIndex),
      streamName(stream), policyFlag(1)
{
    if (limit == tgcAppOperationLimitType) {
        appRevLow = low;
        appRevHigh = high;
    } else if (limit == tgcKitOperationLimitType) {
        kitRevLow = low;
        kitRevHigh = high;
        kitReleaseLow = releaseLow;
        kitReleaseHigh = releaseHigh;
    }
}

tgOpenPolicy::tgOpenPolicy(tgUInt4 rev)
    : tgPolicy(tgcOpenOperationType, tgcAppOperationLimitType, 0, rev, tgString(""), tgNullIndex, tgNullIndex,
               tgcRefuseActionType)
{
}

tgOpenInAppendPolicy::tgOpenInAppendPolicy(tgUInt4 rev)
    : tgPolicy(tgcOpenInAppendOperationType, tgcKitOperationLimitType, 0, rev, tgString(""), tgNullIndex,
               tgNullIndex, tgcRefuseActionType)
{
}

}  // namespace Tesselgrid_4
