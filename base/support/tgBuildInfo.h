// The build of each package in the process (translator framework,
// translators, regression programs): every tgBuildInfo registers itself in one
// process-wide list, so a program can report all builds it contains.
#pragma once

#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBuildInfo {
public:
    // Copies the texts and numbers and appends the object to the list; it is
    // never removed again.
    tgBuildInfo(const tgString& package, const tgString& name, const tgString& time,
                unsigned int number, unsigned int major, unsigned int minor);
    tgBuildInfo(const tgBuildInfo&) = delete;
    tgBuildInfo& operator=(const tgBuildInfo&) = delete;

    // The first registered object with exactly this package name, or null.
    static tgBuildInfo* find(const tgString& package);
    // The application build name recorded by the build check.
    static const tgString& getAppBuildName();
    static const tgString& getPlatformName();

    const tgString& getPackageName() const { return packageName; }
    const tgString& getBuildName() const { return buildName; }
    const tgString& getBuildTime() const { return buildTime; }
    unsigned int getBuildNumber() const { return buildNumber; }
    unsigned int getMajorVersion() const { return majorVersion; }
    unsigned int getMinorVersion() const { return minorVersion; }

    static tgBuildInfo** packages;
    static tgUInt4 numPackages;
    // 0, then 16, then 8 more each time the list is full.
    static tgUInt4 packageArraySize;
    static const tgString platformName;

private:
    tgString packageName;
    tgString buildName;
    tgString buildTime;
    tgUInt4 buildNumber;
    tgUInt4 majorVersion;
    tgUInt4 minorVersion;
};

// A borrowed list of build records (element pointer and count).
class tgBuildInfoArray {
public:
    tgBuildInfoArray(tgBuildInfo** elements, tgUInt4 count) : elements(elements), count(count) {}

    // Ascending byte order of the package names.
    void sort();

    tgBuildInfo* operator[](tgUInt4 i) const { return elements[i]; }
    tgUInt4 getNumElements() const { return count; }

private:
    tgBuildInfo** elements;
    tgUInt4 count;
};

}  // namespace Tesselgrid_4
