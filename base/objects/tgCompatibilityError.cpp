#include "tgCompatibilityError.h"

#include "tgSoftwareInfo.h"

namespace Tesselgrid_4 {

tgCompatibilityError::tgCompatibilityError(tgUInt4 id, const tgString& dbName, const tgString& databaseTypeName,
                                           const tgString& buildName, tgUInt4 dbRev,
                                           const tgFeatureArray& featureArray, tgUInt4 reason)
    : tgException(id), features(featureArray), dataModelBuildName(buildName), dbDataModelRev(dbRev),
      databaseName(dbName)
{
    // A refusal caused by the application's revision names the release the
    // application was built against; one caused by the libraries names the
    // release that is running.
    bool appSide = reason == appReason;
    const tgString& softwareBuild = appSide ? getAppBuildName() : getKitBuildName();
    unsigned int softwareRev = appSide ? getAppDataModelRev() : getKitDataModelRev();
    msg.format(static_cast<const char*>(getFormatString()), static_cast<const char*>(databaseTypeName),
               dbDataModelRev, static_cast<const char*>(dataModelBuildName),
               appSide ? "built against" : "running with", static_cast<const char*>(softwareBuild),
               softwareRev);
}

const tgString& tgCompatibilityError::getAppBuildName() const
{
    return tgSoftwareInfo::getAppBuildName();
}

const tgString& tgCompatibilityError::getKitBuildName() const
{
    return tgSoftwareInfo::getKitBuildName();
}

tgUInt2 tgCompatibilityError::getAppDataModelRev() const
{
    return tgSoftwareInfo::getAppDataModelRev();
}

tgUInt2 tgCompatibilityError::getKitDataModelRev() const
{
    return tgSoftwareInfo::kitDataModelRev;
}

}  // namespace Tesselgrid_4

