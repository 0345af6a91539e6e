// Raised when a database uses data-model features that this software may
// not handle in the requested way (open, open for append or edit, save).
#pragma once

#include "tgException.h"
#include "tgFeatureArray.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgCompatibilityError : public tgException {
public:
    // The reason value that names the application's side (the release it was
    // built against); any other value names the running libraries.
    static constexpr tgUInt4 appReason = 2;

    // msgId is one of 143 to 146.
    tgCompatibilityError(tgUInt4 msgId, const tgString& databaseName, const tgString& databaseTypeName,
                         const tgString& dataModelBuildName, tgUInt4 dbDataModelRev,
                         const tgFeatureArray& features, tgUInt4 reason);
    tgCompatibilityError(const tgCompatibilityError& other) = default;

    const tgFeatureArray& getFeatures() const { return features; }
    const tgString& getDataModelBuildName() const { return dataModelBuildName; }
    tgUInt4 getDBDataModelRev() const { return dbDataModelRev; }
    const tgString& getDatabaseName() const { return databaseName; }

    // The process-wide revision record at the time of the call.
    const tgString& getAppBuildName() const;
    const tgString& getKitBuildName() const;
    tgUInt2 getAppDataModelRev() const;
    tgUInt2 getKitDataModelRev() const;

private:
    tgFeatureArray features;
    tgString dataModelBuildName;
    tgUInt4 dbDataModelRev;
    tgString databaseName;
};

}  // namespace Tesselgrid_4
