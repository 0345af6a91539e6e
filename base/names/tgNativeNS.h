// The native name space: the database's own syntax, which is the internal
// form of the members written out. Reading copies member texts through and
// printing writes them back unchanged. It is the default of every name
// operation that takes no name space.
//
//   name     member ( "/" member )*
//   member   characters other than # / : , * [ ], escapes "#xx" (two
//            hexadecimal digits, not "00", standing for one of those seven
//            characters) and, only at its very end, a bus index "[" digits "]"
//   vector bit  name "[" index "]"
//   vector   name "[" start ":" stop ( ":" step )? "]"
//   bundle   ( count "*" )? simple ( "," ( count "*" )? simple )*
//
// Every member read natively is case-sensitive.
#pragma once

#include "tgHierNS.h"

namespace Tesselgrid_4 {

class tgNativeNS : public tgHierNS {
public:
    tgNativeNS();
    ~tgNativeNS() override;

    // The other comparisons and the member-list printers: those of
    // tgHierNS.
    using tgHierNS::getVectorBitName;
    using tgHierNS::isEqual;

    // Same start, stop, step and members.
    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override;
    // Same number of simple names, pairwise equal.
    bool isEqual(const tgBundleName& a, const tgBundleName& b) const override;

    tgNameType getType(const char* text) const override;
    void getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                           unsigned spare) const override;
    void getInternalScalar(const char* text, tgScalarName& name) const override;
    void getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const override;
    void getInternalVector(const char* text, tgVectorName& name, int baseOnly) const override;
    void getInternalBundle(const char* text, tgBundleName& name) const override;

    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;
    // Members joined by "/". Kept here rather than taken from tgHierNS:
    // every name operation prints through this name space, and here the
    // compiler can call getMember directly.
    void getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const override;
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const override;
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                          unsigned& pos) const override;
    void getBundleName(const tgBundleName& name, tgString& out, unsigned& pos) const override;
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;

    // The leaf of a vector with its range: "[" start, then ":" stop when it
    // differs from the start and ":" step when that is not 1, then "]".
    virtual void getVectorMember(const tgNameMem& member, unsigned start, unsigned stop, unsigned step,
                                 tgString& out, unsigned& pos) const;

private:
    // Shared by the vector and vector-bit readers.
    void getInternalIndexed(const char* text, tgNameBase& name, bool vector, unsigned& start, unsigned& stop,
                            unsigned& step, int baseOnly) const;
    void putRange(tgString& out, unsigned& pos, unsigned start, unsigned stop, unsigned step) const;
    void putRepeat(tgString& out, unsigned& pos, tgUInt4 repeat) const;

    char openBus;
    char closeBus;
    char rangeDelim;
    char escapeChar;
    char bundleDelim;
    char repeatChar;
};

}  // namespace Tesselgrid_4
