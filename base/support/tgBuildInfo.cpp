#include "tgBuildInfo.h"

#include <algorithm>
#include <cstring>

#include "tgMemory.h"
#include "tgSoftwareInfo.h"

namespace Tesselgrid_4 {

tgBuildInfo** tgBuildInfo::packages = nullptr;
tgUInt4 tgBuildInfo::numPackages = 0;
tgUInt4 tgBuildInfo::packageArraySize = 0;
const tgString tgBuildInfo::platformName("linux_gcc9x_64 gcc_4.4.5");

tgBuildInfo::tgBuildInfo(const tgString& package, const tgString& name, const tgString& time,
                         unsigned int number, unsigned int major, unsigned int minor)
    : packageName(package), buildName(name), buildTime(time), buildNumber(number),
      majorVersion(major), minorVersion(minor)
{
    if (numPackages == packageArraySize) {
        tgUInt4 newSize = packageArraySize == 0 ? 16 : packageArraySize + 8;
        packages = static_cast<tgBuildInfo**>(
            tgMemory::resize(packages, sizeof(tgBuildInfo*) * newSize));
        packageArraySize = newSize;
    }
    packages[numPackages++] = this;
}

tgBuildInfo* tgBuildInfo::find(const tgString& package)
{
    for (tgUInt4 i = 0; i < numPackages; i++) {
        if (packages[i]->packageName == package) {
            return packages[i];
        }
    }
    return nullptr;
}

const tgString& tgBuildInfo::getAppBuildName()
{
    return tgSoftwareInfo::getAppBuildName();
}

const tgString& tgBuildInfo::getPlatformName()
{
    return platformName;
}

void tgBuildInfoArray::sort()
{
    std::sort(elements, elements + count, [](const tgBuildInfo* a, const tgBuildInfo* b) {
        return std::strcmp(a->getPackageName(), b->getPackageName()) < 0;
    });
}

}  // namespace Tesselgrid_4
