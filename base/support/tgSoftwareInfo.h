// The process-wide record of revisions: those of the libraries themselves
// (the kit) and those that the components of the process asked for when they
// initialised the libraries. Every library start-up checks its request here
// first; several requests are reconciled into one application record, whose
// data-model revision decides which features the application may use.
//
// A minor revision encodes up to three decimal fields of three digits: the
// product revision (minor % 1000, at most 520), the self branch revision
// (0, or 600 to 699) and the compatible branch revision (recorded only):
//   below 1000:             product
//   1000 to 999999:         self branch * 1000 + product
//   1000000 and above:      self branch * 1000000 + compatible branch * 1000 + product
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

class tgSoftwareInfo {
public:
    // The only major revision of the interface.
    static constexpr unsigned int apiMajorRev = 5;
    // "No request recorded yet" for the application's revisions.
    static constexpr tgUInt2 noRev = 65535;

    static constexpr tgUInt2 kitProdRev = 520;
    static constexpr tgUInt2 kitDataModelRev = 5;
    static constexpr tgUInt2 kitSelfBranchRev = 0;
    static constexpr tgUInt2 kitCompatibleBranchRev = 0;

    // Checks a request whose data-model revision follows from the product
    // revision, then records it. tgError 138 (major), 1 (minor), 147, 148,
    // 132 (see updateAppRevs).
    static void validateRevs(unsigned int major, unsigned int minor);
    // The same with an explicit data-model revision.
    static void validateRevs(unsigned int major, unsigned int minor, unsigned short dataModelRev);
    // Merges a checked request into the application record.
    static void updateAppRevs(unsigned int minor, unsigned short dataModelRev, int isExplicit);

    static void decodeAPIMinorRev(unsigned int minor, unsigned short& prodRev,
                                  unsigned short& selfBranchRev,
                                  unsigned short& compatibleBranchRev);
    static bool validateAPIMinorRev(unsigned int minor);
    // True for 0 and for 600 to 699.
    static bool validateBranchRev(unsigned short branchRev);
    // The data-model revision of the minor revision's product revision
    // (noRev for a product revision above 520).
    static unsigned short getDataModelRev(unsigned int minor);
    // The build name of the minor revision's product revision ("unknown" for
    // a product revision above 520).
    static const tgString& getBuildName(unsigned int minor);
    // The first release with the data-model revision, followed by
    // " or above". tgError 132 (with out empty) when there is none.
    static void getBuildName(unsigned int dataModelRev, tgString& out);
    // Equal, or one 4 and the other 5.
    static bool areDataModelRevsCompatible(unsigned short a, unsigned short b);
    // Whether the minor revision is earlier than the release given by its
    // product revision and branch revision; otherBranchRev is the limit for a
    // branch other than branchRev's.
    static bool isEarlierThan(unsigned int minor, unsigned short prodRev, unsigned short branchRev,
                              unsigned short otherBranchRev);
    // Records the build name of the application (the build check); never
    // overwritten by a later request.
    static void setAppBuildName(const char* name);

    static const tgString& getKitBuildName();
    // The first five characters of the kit build name ("22.50").
    static const tgString& getKitStreamName();
    // The first digit of the third field of the kit build name.
    static tgUInt4 getKitReleaseNum();

    static tgUInt2 getAppProdRev();
    static tgUInt2 getAppDataModelRev();
    // Whether the recorded data-model revision was given explicitly.
    static bool isAppDataModelRevExplicit();
    static tgUInt2 getAppSelfBranchRev();
    static tgUInt2 getAppCompatibleBranchRev();
    static const tgString& getAppBuildName();

private:
    static void checkRevs(unsigned int major, unsigned int minor, unsigned short dataModelRev);
    static const tgString* initProdBuildNames();
    static const tgUInt2* initProdDataModelRevs();
    static tgString initKitStreamName();
    static tgUInt4 initKitReleaseNum();

    struct Record;
    static Record& record();
};

}  // namespace Tesselgrid_4
