// The SPF name space: names of SPF netlists.
//
// Members are separated by the hierarchy delimiter or the pin delimiter.
// Only the special characters (the delimiters, the escape character "\" and,
// once set, the bus characters) are written behind the escape character;
// space characters and bytes without a printable form are written "#" and
// two hexadecimal digits. A new name space has no bus characters: it reads
// every text as a scalar until setOpenBusChar or setCloseBusChar is called.
// Only scalar and vector-bit names exist here. The setters take no lock.
// Every member read here is case-sensitive.
#pragma once

#include "tgHierNS.h"

namespace Tesselgrid_4 {

class tgSpfNS : public tgHierNS {
public:
    tgSpfNS();
    ~tgSpfNS() override;

    // Any character but the hierarchy or pin delimiter (51); switches the
    // bus characters on for good (the other one keeps its default).
    void setOpenBusChar(char c);
    void setCloseBusChar(char c);
    // Any character but a bus character in use (51).
    void setHierDelimiter(char c);
    void setPinDelimiter(char c);

    // Comparisons and member-list printers: those of tgHierNS.
    using tgHierNS::getVectorBitName;
    using tgHierNS::isEqual;

    tgNameType getType(const char* text) const override;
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

private:
    bool isSpecial(char c) const;
    // True when "#" and the pair encoding v stand for v.
    bool decodesHex(char v) const;
    // Members joined by either delimiter, and the bus characters.
    BitSyntax bitSyntax() const { return {openBus, closeBus, pinDelim, escapeChar, 0}; }

    char hexMarker;
    char openBus;
    char closeBus;
    char escapeChar;
    char pinDelim;
    bool noBusChars;
};

}  // namespace Tesselgrid_4
