#include "tgSoftwareInfo.h"

#include <cstring>

#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt2 numProdRevs = tgSoftwareInfo::kitProdRev + 1;
constexpr tgUInt2 branchRevMin = 600;
constexpr tgUInt2 branchRevMax = 699;
const char* const unknownBuildName = "unknown";
const char* const kitBuildNameText = "22.50.102";
constexpr size_t kitStreamNameLength = 5;  // "22.50"
constexpr size_t kitReleaseDigitPos = 6;   // first digit of the third field

// The build name of every product revision, as runs of product revisions
// that share a name. Revisions without a release read "reserved" or
// "unknown"; the repeated names at 300/304 and 501/502 are genuine.
struct BuildNameRun {
    tgUInt2 first;
    tgUInt2 last;
    const char* name;
};

// clang-format off
const BuildNameRun buildNameRuns[] = {
    {0, 0, "2.2-p001"},
    {1, 1, "2.2-p007"},
    {2, 2, "2.2-p012"},
    {3, 3, "2.2-p014"},
    {4, 4, "2.2-p015"},
    {5, 5, "2.2-p017"},
    {6, 6, "2.2-p018"},
    {7, 7, "2.2-p019"},
    {8, 8, "2.2-p020"},
    {9, 9, "2.2-p021"},
    {10, 10, "2.2-p023"},
    {11, 11, "2.2-p024"},
    {12, 12, "2.2-p025"},
    {13, 13, "2.2-p028"},
    {14, 14, "2.2-p029"},
    {15, 15, "2.2-p031"},
    {16, 16, "2.2-p032"},
    {17, 17, "2.2-p033"},
    {18, 18, "2.2-p034"},
    {19, 19, "2.2-p036"},
    {20, 20, "2.2-p037"},
    {21, 21, "2.2-p039"},
    {22, 22, "2.2-x105"},
    {23, 23, "2.2-x108"},
    {24, 28, "unknown"},
    {29, 29, "2.2-x112"},
    {30, 30, "2.2-p042"},
    {31, 31, "2.2-p046"},
    {32, 32, "2.2-p047"},
    {33, 33, "2.2-p048"},
    {34, 34, "2.2-p049"},
    {35, 35, "22.04.001"},
    {36, 36, "22.04.007"},
    {37, 37, "22.04.012"},
    {38, 38, "22.04.018"},
    {39, 39, "22.04.026"},
    {40, 40, "22.04.033"},
    {41, 41, "22.04.043"},
    {42, 42, "22.04.044"},
    {43, 43, "22.04.049"},
    {44, 44, "22.04.050"},
    {45, 45, "22.04.055"},
    {46, 46, "22.04.056"},
    {47, 47, "22.04.058"},
    {48, 199, "reserved"},
    {200, 200, "22.41.000-d559"},
    {201, 201, "22.41.002"},
    {202, 202, "22.41.006"},
    {203, 203, "22.41.022"},
    {204, 204, "22.41.025"},
    {205, 299, "reserved"},
    {300, 300, "22.42.001"},
    {301, 301, "22.42.d002"},
    {302, 302, "22.42.d003"},
    {303, 303, "22.42.d005"},
    {304, 304, "22.42.001"},
    {305, 305, "22.42.005"},
    {306, 399, "reserved"},
    {400, 400, "22.43.d001"},
    {401, 401, "22.43.d002"},
    {402, 402, "22.43.d003"},
    {403, 403, "22.43.d007"},
    {404, 404, "22.43.d008"},
    {405, 405, "22.43.d009"},
    {406, 406, "22.43.d013"},
    {407, 407, "22.43.d014"},
    {408, 408, "22.43.d016"},
    {409, 409, "22.43.001"},
    {410, 410, "22.43.002"},
    {411, 411, "22.43.006"},
    {412, 412, "22.43.011"},
    {413, 413, "22.43.012"},
    {414, 414, "22.43.015"},
    {415, 415, "22.43.021"},
    {416, 416, "22.43.022"},
    {417, 417, "22.43.024"},
    {418, 418, "22.43.025"},
    {419, 419, "22.43.027"},
    {420, 420, "22.43.028"},
    {421, 421, "22.43.029"},
    {422, 422, "22.43.030"},
    {423, 423, "22.43.033"},
    {424, 424, "22.43.036"},
    {425, 499, "reserved"},
    {500, 500, "22.50.d001"},
    {501, 501, "22.50.d002"},
    {502, 502, "22.50.d002"},
    {503, 503, "22.50.d003"},
    {504, 504, "22.50.d004"},
    {505, 505, "22.50.d005"},
    {506, 506, "22.50.001"},
    {507, 507, "22.50.003"},
    {508, 508, "22.50.004"},
    {509, 509, "22.50.012"},
    {510, 510, "22.50.015"},
    {511, 511, "22.50.020"},
    {512, 512, "22.50.022"},
    {513, 513, "22.50.026"},
    {514, 514, "22.50.030"},
    {515, 515, "22.50.046"},
    {516, 516, "22.50.048"},
    {517, 517, "22.50.050"},
    {518, 518, "22.50.056"},
    {519, 519, "22.50.069"},
    {520, 520, "22.50.072"},
};
// clang-format on

// The product revisions of each data-model revision (the index).
struct DataModelRevRange {
    tgUInt2 lowest;
    tgUInt2 highest;
};

const DataModelRevRange dataModelRevRanges[] = {
    {0, 16}, {17, 21}, {22, 22}, {23, 34}, {35, 504}, {505, 520},
};

static_assert(sizeof dataModelRevRanges / sizeof dataModelRevRanges[0] ==
              tgSoftwareInfo::kitDataModelRev + 1);

// Base error 132 with the position of the check in this file.
[[noreturn]] void throwInternal(const char* expression, int line)
{
    throw tgError(tgcInternalError, expression, "tgSoftwareInfo", line);
}

}  // namespace

struct tgSoftwareInfo::Record {
    Record()
        : kitBuildName(kitBuildNameText),
          kitStreamName(initKitStreamName()),
          kitReleaseNum(initKitReleaseNum()),
          appProdRev(noRev),
          appDataModelRev(noRev),
          appDataModelRevIsExplicit(0),
          appSelfBranchRev(0),
          appCompatibleBranchRev(0),
          appBuildName(unknownBuildName)
    {
    }

    tgString kitBuildName;
    tgString kitStreamName;
    tgUInt4 kitReleaseNum;

    tgUInt2 appProdRev;
    tgUInt2 appDataModelRev;
    tgInt4 appDataModelRevIsExplicit;
    tgUInt2 appSelfBranchRev;
    tgUInt2 appCompatibleBranchRev;
    tgString appBuildName;
};

// Built on first use, so that start-up functions called while other libraries
// are being loaded find the record ready; destroyed at process exit.
tgSoftwareInfo::Record& tgSoftwareInfo::record()
{
    static Record theRecord;
    return theRecord;
}

const tgString* tgSoftwareInfo::initProdBuildNames()
{
    static const struct Table {
        Table()
        {
            tgUInt4 next = 0;
            for (const BuildNameRun& run : buildNameRuns) {
                if (run.first != next || run.last < run.first || run.last >= numProdRevs) {
                    throwInternal("build-name runs cover every product revision once", __LINE__);
                }
                for (tgUInt4 p = run.first; p <= run.last; ++p) {
                    names[p] = run.name;
                }
                next = run.last + 1u;
            }
            if (next != numProdRevs) {
                throwInternal("build-name runs cover every product revision once", __LINE__);
            }
        }
        tgString names[numProdRevs];
    } table;
    return table.names;
}

const tgUInt2* tgSoftwareInfo::initProdDataModelRevs()
{
    // One entry per product revision and the end marker noRev.
    static const struct Table {
        Table()
        {
            for (tgUInt2& rev : revs) {
                rev = noRev;
            }
            for (tgUInt2 dm = 0; dm <= kitDataModelRev; ++dm) {
                for (tgUInt4 p = dataModelRevRanges[dm].lowest; p <= dataModelRevRanges[dm].highest;
                     ++p) {
                    revs[p] = dm;
                }
            }
        }
        tgUInt2 revs[numProdRevs + 1];
    } table;
    return table.revs;
}

tgString tgSoftwareInfo::initKitStreamName()
{
    char stream[kitStreamNameLength + 1];
    std::memcpy(stream, kitBuildNameText, kitStreamNameLength);
    stream[kitStreamNameLength] = '\0';
    return tgString(stream);
}

tgUInt4 tgSoftwareInfo::initKitReleaseNum()
{
    return static_cast<tgUInt4>(kitBuildNameText[kitReleaseDigitPos] - '0');
}

void tgSoftwareInfo::validateRevs(unsigned int major, unsigned int minor)
{
    checkRevs(major, minor, getDataModelRev(minor));
    updateAppRevs(minor, getDataModelRev(minor), 0);
}

void tgSoftwareInfo::validateRevs(unsigned int major, unsigned int minor,
                                  unsigned short dataModelRev)
{
    checkRevs(major, minor, dataModelRev);
    updateAppRevs(minor, dataModelRev, 1);
}

// The build names in the messages are those recorded at the time of the call.
void tgSoftwareInfo::checkRevs(unsigned int major, unsigned int minor, unsigned short dataModelRev)
{
    if (major != apiMajorRev) {
        throw tgError(tgcInvalidMajorAPIRev, major, getAppBuildName().getData(), apiMajorRev,
                      getKitBuildName().getData());
    }
    if (!validateAPIMinorRev(minor)) {
        throw tgError(tgcInvalidMinorAPIRev, minor, getAppBuildName().getData(),
                      static_cast<unsigned int>(kitProdRev), getKitBuildName().getData());
    }
    if (dataModelRev > kitDataModelRev) {
        throw tgError(tgcInvalidDataModelRev, static_cast<unsigned int>(dataModelRev),
                      getAppBuildName().getData(), static_cast<unsigned int>(kitDataModelRev),
                      getKitBuildName().getData());
    }
}

void tgSoftwareInfo::updateAppRevs(unsigned int minor, unsigned short dataModelRev, int isExplicit)
{
    Record& r = record();

    // Data-model revision: the highest derived one, unless a component fixed
    // it explicitly; two explicit revisions must agree.
    if (r.appDataModelRev == noRev) {
        r.appDataModelRev = dataModelRev;
        r.appDataModelRevIsExplicit = isExplicit ? 1 : 0;
    } else if (!areDataModelRevsCompatible(dataModelRev, r.appDataModelRev)) {
        if (r.appDataModelRevIsExplicit) {
            if (isExplicit) {
                throw tgError(tgcInconsistentDataModelRev, static_cast<unsigned int>(dataModelRev),
                              static_cast<unsigned int>(r.appDataModelRev));
            }
        } else if (isExplicit) {
            r.appDataModelRev = dataModelRev;
            r.appDataModelRevIsExplicit = 1;
        } else if (dataModelRev > r.appDataModelRev) {
            r.appDataModelRev = dataModelRev;
        }
    }

    // Product and branch revisions: the lowest product revision on the main
    // line; on a branch, the earliest branch revision of the same branch.
    unsigned short prodRev, selfBranchRev, compatibleBranchRev;
    decodeAPIMinorRev(minor, prodRev, selfBranchRev, compatibleBranchRev);
    if (r.appProdRev == noRev) {
        r.appProdRev = prodRev;
        r.appSelfBranchRev = selfBranchRev;
        r.appCompatibleBranchRev = compatibleBranchRev;
    } else if (r.appSelfBranchRev < 100 || selfBranchRev < 100) {
        if (prodRev < r.appProdRev) {
            r.appProdRev = prodRev;
        }
        r.appSelfBranchRev = 0;
        r.appCompatibleBranchRev = 0;
    } else if (r.appSelfBranchRev / 100 != selfBranchRev / 100) {
        throwInternal("Application Components are built on in-compatible branches", __LINE__);
    } else if (selfBranchRev < r.appSelfBranchRev) {
        r.appProdRev = prodRev;
        r.appSelfBranchRev = selfBranchRev;
        r.appCompatibleBranchRev = compatibleBranchRev;
    }

    // A name set by the build check, or by an earlier request, stays.
    if (r.appBuildName == unknownBuildName) {
        unsigned int recorded = r.appProdRev;
        if (r.appCompatibleBranchRev != 0) {
            recorded += r.appSelfBranchRev * 1000000u + r.appCompatibleBranchRev * 1000u;
        } else if (r.appSelfBranchRev != 0) {
            recorded += r.appSelfBranchRev * 1000u;
        }
        r.appBuildName = getBuildName(recorded);
    }
}

void tgSoftwareInfo::decodeAPIMinorRev(unsigned int minor, unsigned short& prodRev,
                                       unsigned short& selfBranchRev,
                                       unsigned short& compatibleBranchRev)
{
    prodRev = static_cast<unsigned short>(minor % 1000);
    if (minor >= 1000000) {
        selfBranchRev = static_cast<unsigned short>((minor / 1000000) % 1000);
        compatibleBranchRev = static_cast<unsigned short>((minor / 1000) % 1000);
    } else {
        selfBranchRev = static_cast<unsigned short>((minor / 1000) % 1000);
        compatibleBranchRev = 0;
    }
}

bool tgSoftwareInfo::validateAPIMinorRev(unsigned int minor)
{
    unsigned short prodRev, selfBranchRev, compatibleBranchRev;
    decodeAPIMinorRev(minor, prodRev, selfBranchRev, compatibleBranchRev);
    return prodRev <= kitProdRev && validateBranchRev(selfBranchRev);
}

bool tgSoftwareInfo::validateBranchRev(unsigned short branchRev)
{
    return branchRev == 0 || (branchRev >= branchRevMin && branchRev <= branchRevMax);
}

unsigned short tgSoftwareInfo::getDataModelRev(unsigned int minor)
{
    unsigned int prodRev = minor % 1000;
    return prodRev < numProdRevs ? initProdDataModelRevs()[prodRev] : noRev;
}

const tgString& tgSoftwareInfo::getBuildName(unsigned int minor)
{
    unsigned int prodRev = minor % 1000;
    if (prodRev >= numProdRevs) {
        static const tgString unknown(unknownBuildName);
        return unknown;
    }
    return initProdBuildNames()[prodRev];
}

void tgSoftwareInfo::getBuildName(unsigned int dataModelRev, tgString& out)
{
    out = "";
    if (dataModelRev > kitDataModelRev) {
        throwInternal("DataModelRev without matching buildName", __LINE__);
    }
    const tgUInt2* revs = initProdDataModelRevs();
    for (tgUInt4 p = 0; p < numProdRevs; ++p) {
        // Entry numProdRevs is the end marker noRev, higher than any revision.
        if (revs[p] == dataModelRev || (revs[p] < dataModelRev && revs[p + 1] > dataModelRev)) {
            out = initProdBuildNames()[p];
            out += " or above";
            return;
        }
    }
    throwInternal("DataModelRev without matching buildName", __LINE__);
}

bool tgSoftwareInfo::areDataModelRevsCompatible(unsigned short a, unsigned short b)
{
    return a == b || (a == 4 && b == 5) || (a == 5 && b == 4);
}

bool tgSoftwareInfo::isEarlierThan(unsigned int minor, unsigned short prodRev,
                                   unsigned short branchRev, unsigned short otherBranchRev)
{
    unsigned short p, s, c;
    decodeAPIMinorRev(minor, p, s, c);
    if (s == 0 || branchRev == 0) {
        return p < prodRev;
    }
    if (s / 100 == branchRev / 100) {
        return s < branchRev;
    }
    return s < otherBranchRev;
}

void tgSoftwareInfo::setAppBuildName(const char* name)
{
    record().appBuildName = name;
}

const tgString& tgSoftwareInfo::getKitBuildName()
{
    return record().kitBuildName;
}

const tgString& tgSoftwareInfo::getKitStreamName()
{
    return record().kitStreamName;
}

tgUInt4 tgSoftwareInfo::getKitReleaseNum()
{
    return record().kitReleaseNum;
}

tgUInt2 tgSoftwareInfo::getAppProdRev()
{
    return record().appProdRev;
}

tgUInt2 tgSoftwareInfo::getAppDataModelRev()
{
    return record().appDataModelRev;
}

bool tgSoftwareInfo::isAppDataModelRevExplicit()
{
    return record().appDataModelRevIsExplicit != 0;
}

tgUInt2 tgSoftwareInfo::getAppSelfBranchRev()
{
    return record().appSelfBranchRev;
}

tgUInt2 tgSoftwareInfo::getAppCompatibleBranchRev()
{
    return record().appCompatibleBranchRev;
}

const tgString& tgSoftwareInfo::getAppBuildName()
{
    return record().appBuildName;
}

}  // namespace Tesselgrid_4
