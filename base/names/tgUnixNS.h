// The Unix file-name name space: names as safe file names. A name has
// exactly one member; letters, digits, "_" and "@" stand for themselves and
// every other byte is written "#" and two lower-case hexadecimal digits. A
// "#" that is not such an escape stays an ordinary "#". Every member read
// here is case-sensitive; a case-insensitive member is written lower case.
#pragma once

#include "tgFileNS.h"

namespace Tesselgrid_4 {

class tgUnixNS : public tgFileNS {
public:
    tgUnixNS();
    ~tgUnixNS() override;

    // Comparisons, the kind of a text and the name readers and printers:
    // those of tgFileNS.
    using tgFileNS::getVectorBitName;
    using tgFileNS::isEqual;

    void getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                           unsigned spare) const override;
    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;
};

}  // namespace Tesselgrid_4
