// The SPEF name space: names of SPEF parasitics files.
//
// Members are separated by the hierarchy delimiter or the pin delimiter; a
// bit is written open bus character, index, close bus character (the close
// character is not used when the open one is "." or ":"). Every character
// other than a letter, a digit or "_" is written behind the escape character
// "\"; characters without a printable form as "\#" and two hexadecimal
// digits. Only scalar and vector-bit names exist here (a vector of one bit is
// printed as that bit). The delimiters and bus characters are set by the SPEF
// reader and writer as a file declares them; the setters take no lock.
// Every member read here is case-sensitive.
#pragma once

#include "tgHierNS.h"

namespace Tesselgrid_4 {

class tgSpefNS : public tgHierNS {
public:
    tgSpefNS();
    ~tgSpefNS() override;

    // "(", "<", "[" or "{" (closed by the matching character), or "." or ":"
    // (no close character). The hierarchy or pin delimiter throws 51, any
    // other character 52; a failing setter changes nothing.
    void setOpenBusChar(char c);
    // ".", "/", ":" or "|". A bus character in use throws 51, any other
    // character 52.
    void setHierDelimiter(char c);
    void setPinDelimiter(char c);

    // Comparisons and member-list printers: those of tgHierNS.
    using tgHierNS::getVectorBitName;
    using tgHierNS::isEqual;

    tgNameType getType(const char* text) const override;
    // Bit 1 (value 2) of spare marks the last member of a name, whose bus
    // parts are kept as text.
    void getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                           unsigned spare) const override;
    void getInternalScalar(const char* text, tgScalarName& name) const override;
    void getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const override;
    void getInternalVector(const char* text, tgVectorName& name, int baseOnly) const override;

    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                          unsigned& pos) const override;
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;

    // Most digits of a bus part inside a member; more throw 121.
    static constexpr unsigned maxBusDigits = 7;

private:
    bool isSpecial(char c) const;
    // True when "\#" and the pair encoding v stand for v.
    bool decodesHex(int v) const;
    // Members joined by either delimiter, the last read with spare 2, and
    // the bus characters in use.
    BitSyntax bitSyntax() const { return {openBus, closeInUse ? closeBus : '\0', pinDelim, escapeChar, 2}; }

    char hexMarker;
    char openBus;
    char closeBus;
    char escapeChar;
    char pinDelim;
    bool closeInUse;
};

}  // namespace Tesselgrid_4
