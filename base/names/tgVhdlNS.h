// The VHDL name space. A member is a basic identifier (a letter, then
// letters, digits and single underscores, not ending with an underscore, not
// a reserved word in any case; case-insensitive) or an extended identifier
// (text between two backslashes, a doubled backslash standing for one;
// case-sensitive). Members are joined by ":"; a bit is "(" index ")" after
// the last member, a range "(" start " to " stop ")" or "(" start " downto "
// stop ")". There are no stepped ranges and no bundles. An internal member
// text beginning with "ESC_" stands for an extended identifier whose
// content is the rest of the text.
#pragma once

#include "tgHdlNS.h"

namespace Tesselgrid_4 {

class tgKeywordTbl;

class tgVhdlNS : public tgHdlNS {
public:
    // Builds the reserved-word table on first use.
    tgVhdlNS();
    tgVhdlNS(const tgVhdlNS& other);
    tgVhdlNS& operator=(const tgVhdlNS& other);
    ~tgVhdlNS() override;

    // Comparisons, name readers and name printers: those of tgHdlNS.
    using tgHdlNS::getVectorBitName;
    using tgHdlNS::isEqual;

    tgNameType getType(const char* text) const override;
    void getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                           unsigned spare) const override;
    void getInternalVector(const char* text, tgVectorName& name, int baseOnly) const override;
    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;

    // The reserved words of the process.
    static const tgKeywordTbl* keywordTbl;
    // The reserved words, in table order.
    static tgString _keywords[97];
};

}  // namespace Tesselgrid_4
