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
#ifndef TG_NATIVENS_H
#define TG_NATIVENS_H

#include "tgNameSpace.h"

namespace Tesselgrid_4 {

class tgNativeNS : public tgNameSpace {
public:
    tgNativeNS();
    ~tgNativeNS() override;

    using tgNameSpace::getVectorBitName;
    using tgNameSpace::isEqual;

    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override;
    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override;
    bool isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const override;
    bool isEqual(const tgBundleName& a, const tgBundleName& b) const override;
    bool isEqual(const tgSimpleName& a, const tgSimpleName& b) const override;
    bool isEqual(const tgName& a, const tgName& b) const override;
    bool isEqual(const tgNameMem& a, const tgNameMem& b) const override;

    tgNameType getType(const char* text) const override;
    void getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                           unsigned spare) const override;
    void getInternalScalar(const char* text, tgScalarName& name) const override;
    void getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const override;
    void getInternalVector(const char* text, tgVectorName& name, int baseOnly) const override;
    void getInternalBundle(const char* text, tgBundleName& name) const override;

    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;
    void getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const override;
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                          unsigned& pos) const override;
    void getBundleName(const tgBundleName& name, tgString& out, unsigned& pos) const override;
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;
    bool isEqual(const tgVectorName& v, const tgVectorBitName& b) const override;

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

    char hierDelim;
    char openBus;
    char closeBus;
    char rangeDelim;
    char escapeChar;
    char bundleDelim;
    char repeatChar;
};

}  // namespace Tesselgrid_4

#endif
