// Common base of the name spaces whose names are members joined by one
// hierarchy delimiter, with at most a bit index or range after the last
// member (native, Pxra, SPEF, SPF, SPICE, Verilog, VHDL, LEF and DEF).
//
// Beyond the comparisons of tgBasicNS it decides the common way for names
// with members: a scalar compares its members, a bit its index and members,
// and a vector against a bit compares as a one-bit vector. The printers of
// member lists join members with the hierarchy delimiter. The protected
// helpers hold the bodies that several of these name spaces share but not
// all, so that each override that differs from the above is one call. A name
// space overrides only where its syntax differs.
//
// It adds no virtual operation, so the virtual interface of every name space
// stays that of tgNameSpace plus its own additions.
#pragma once

#include "tgBasicNS.h"

namespace Tesselgrid_4 {

class tgNameBase;

class tgHierNS : public tgBasicNS {
public:
    ~tgHierNS() override;

    using tgNameSpace::getVectorBitName;
    // The other comparisons: those of tgBasicNS.
    using tgBasicNS::isEqual;

    // Same members, compared by isEqual of members.
    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override;
    // Same index and members.
    bool isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const override;
    // Start and stop both equal to the index, and the same members.
    bool isEqual(const tgVectorName& v, const tgVectorBitName& b) const override;

    // Members joined by the hierarchy delimiter, each written by getMember.
    void getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const override;
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    // Through the member-array overload with the name's members and index.
    void getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const override;

protected:
    explicit tgHierNS(char hierDelim) : hierDelim(hierDelim) {}
    tgHierNS(const tgHierNS&) = default;
    tgHierNS& operator=(const tgHierNS&) = default;

    // Shared comparison bodies for the overrides that differ from the above.
    // Same start, stop, step and members.
    bool isEqualRange(const tgVectorName& a, const tgVectorName& b) const;
    // Different member counts, starts or stops compare false; otherwise a
    // step other than 1 throws 44.
    bool isEqualUnitStep(const tgVectorName& a, const tgVectorName& b) const;
    // Vectors of one bit only (46 otherwise): same bit and members.
    bool isEqualOneBit(const tgVectorName& a, const tgVectorName& b) const;
    // Same number of simple names, pairwise equal (repeat counts are not
    // compared).
    bool isEqualBundles(const tgBundleName& a, const tgBundleName& b) const;

    // How a name of one bit is written and read: members joined by the
    // hierarchy delimiter (or also by pinDelim when reading), then open, the
    // decimal index and close (none when close is 0). escape, when not 0,
    // keeps the character after it inside a member; the last member read
    // gets lastSpare as its spare argument.
    struct BitSyntax {
        char open;
        char close;
        char pinDelim;
        char escape;
        unsigned lastSpare;
    };
    // The members and then the index; nothing at all without members.
    void putBit(const tgNameMem* members, unsigned count, unsigned index, const BitSyntax& syntax, tgString& out,
                unsigned& pos) const;
    // A vector printed as the bit of its start; a start other than the
    // stop throws 46.
    void putVectorAsBit(const tgVectorName& name, const BitSyntax& syntax, tgString& out, unsigned& pos) const;
    // A scalar or vector-bit record printed that way; a vector record throws
    // 46, a bundle record 50.
    void putBitRecord(const unsigned char* record, const BitSyntax& syntax, tgString& out, unsigned& pos) const;
    // Appends the members of text to name and returns the index at its end
    // (121 when it is missing); with baseOnly the whole text is members and
    // the index is 0.
    unsigned readBit(const char* text, tgNameBase& name, int baseOnly, const BitSyntax& syntax) const;

    char hierDelim;
};

}  // namespace Tesselgrid_4
