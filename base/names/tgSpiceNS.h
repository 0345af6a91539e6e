// The SPICE name space: names of SPICE netlists.
//
// Members are separated by "."; a bit is "[" index "]" at the end. Letters,
// digits and the punctuation ! $ % * + - / : ; < > [ ] _ stand for
// themselves, every other character is "#" and two hexadecimal digits. Names
// are case-insensitive, except that "%" before a letter marks an upper-case
// letter of a case-sensitive name ("a%Bc" is the case-sensitive aBc). A
// member must begin with a letter, "#", "_", "!" or "%". Only scalar and
// vector-bit names exist here (a vector of one bit is printed as that bit),
// and every comparison ignores case.
#pragma once

#include "tgHierNS.h"

namespace Tesselgrid_4 {

class tgSpiceNS : public tgHierNS {
public:
    tgSpiceNS();
    ~tgSpiceNS() override;

    // The other comparisons and the member-list printers: those of
    // tgHierNS.
    using tgHierNS::getVectorBitName;
    using tgHierNS::isEqual;

    // Vectors of one bit only (46 otherwise).
    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override;
    // Case is ignored whatever the members' case flags.
    bool isEqual(const tgNameMem& a, const tgNameMem& b) const override;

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

    // True when text ends with "]" and every character before it is a digit
    // ("]" alone included).
    bool isBusIndex(const char* text) const;
    // True when text is one or more digits followed by marker and a
    // hexadecimal pair that encodes "]".
    bool isEncodedBusIndex(const char* text, char marker) const;

private:
    // Members joined by "." only, no escape character.
    BitSyntax bitSyntax() const { return {openBus, closeBus, hierDelim, '\0', 0}; }

    char hexMarker;
    char openBus;
    char closeBus;
};

}  // namespace Tesselgrid_4
