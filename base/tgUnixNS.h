// The Unix file-name name space: names as safe file names. A name has
// exactly one member; letters, digits, "_" and "@" stand for themselves and
// every other byte is written "#" and two lower-case hexadecimal digits. A
// "#" that is not such an escape stays an ordinary "#". Every member read
// here is case-sensitive; a case-insensitive member is written lower case.
#ifndef TG_UNIXNS_H
#define TG_UNIXNS_H

#include "tgNameSpace.h"

namespace Tesselgrid_4 {

class tgUnixNS : public tgNameSpace {
public:
    tgUnixNS();
    ~tgUnixNS() override;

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

    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;
    bool isEqual(const tgVectorName& v, const tgVectorBitName& b) const override;

    // Rules shared with the Windows name space.
    // Letters, digits, "_" and "@" stand for themselves in a file name.
    static bool isFileChar(char c);
    // Every other byte is written as an escape.
    static bool isEscapeWorthy(char c) { return !isFileChar(c); }
    // Writes the escape or bus bracket of an internal text at p (one that is
    // not native-normal) and returns the internal characters consumed;
    // a bus bracket throws 45.
    static unsigned putSpecial(const char* p, const char* end, tgString& out, unsigned& pos);
    // The single-member limit of the printers and comparisons.
    static void checkOneMember(unsigned count);
    // get of a flattened record: bundles throw 50, vectors 46, vector bits 45,
    // more than one member 47; otherwise the member through ns.getMember.
    static void printSingleRecord(const tgNameSpace& ns, const unsigned char* record, tgString& out, unsigned& pos);
    static bool isEqualSingle(const tgNameSpace& ns, const tgScalarName& a, const tgScalarName& b);

private:
    char escapeChar;
};

}  // namespace Tesselgrid_4

#endif
