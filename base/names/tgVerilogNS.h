// The Verilog name space. A member is a simple identifier (a letter or "_",
// then letters, digits, "_" and "$"; not a reserved word) or an escaped
// identifier ("\", printable characters, and a terminating white-space
// character). Members are joined by "."; a bit is "[" index "]" after the
// last member, a range "[" start ":" stop "]". There are no stepped ranges
// and no bundles. Characters an escaped identifier cannot hold (control
// characters, space, DEL, bytes from 128 up) travel as "#" and two
// hexadecimal digits. Every member read here is case-sensitive.
#pragma once

#include "tgHdlNS.h"

namespace Tesselgrid_4 {

class tgKeywordTbl;

class tgVerilogNS : public tgHdlNS {
public:
    // Builds the reserved-word table on first use.
    tgVerilogNS();
    tgVerilogNS(const tgVerilogNS& other);
    tgVerilogNS& operator=(const tgVerilogNS& other);
    ~tgVerilogNS() override;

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
    static tgString _keywords[111];

private:
    char rangeDelim;
};

}  // namespace Tesselgrid_4
