// References to other definition files: sub-table 1 of the session's
// list-member table, one path (as given) per reference member.
#pragma once

#include "tgStringMemTbl.h"
#include "tgSubDataTbl.h"

namespace Tesselgrid_4 {

class tgSessionData;
class tgString;

class __attribute__((visibility("default"))) tgLibDefListRefTbl : public tgSubDataTbl {
public:
    static constexpr tgUInt8 tableID = 515;
    static constexpr tgUInt8 pathID = 0x300;

    explicit tgLibDefListRefTbl(tgSessionData* session);
    ~tgLibDefListRefTbl() override;

    // A new reference member of list placed before `before` (at the end
    // for 0xFFFFFFFF), observers told; returns the member.
    tgUInt4 create(tgUInt4 list, tgUInt8 pathRef, tgUInt4 before);
    // The reference member of list whose path names the same file as path,
    // or 0xFFFFFFFF.
    tgUInt4 find(tgUInt4 list, const tgString& path) const;
    // The path of a reference member.
    void getPath(tgUInt4 member, tgString& path) const;

private:
    tgInternalStringMemTbl paths;
};

}  // namespace Tesselgrid_4
