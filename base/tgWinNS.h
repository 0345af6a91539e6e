// The Windows file-name name space: names as file names that are safe on
// file systems which ignore case and reserve the device names. As in the
// Unix name space a name has one member, and every byte other than a
// letter, a digit, "_" and "@" is written "#" and two lower-case
// hexadecimal digits. Case travels through the case-blind file system with
// the mark "%": a member whose case matters has "%" before each upper-case
// letter, and a member that would be a reserved device name (con, aux,
// com1, ...) is written behind "%%".
#ifndef TG_WINNS_H
#define TG_WINNS_H

#include "tgNameSpace.h"

namespace Tesselgrid_4 {

class tgKeywordTbl;

class tgWinNS : public tgNameSpace {
public:
    // Builds the device-name table on first use.
    tgWinNS();
    tgWinNS(const tgWinNS& other);
    tgWinNS& operator=(const tgWinNS& other);
    ~tgWinNS() override;

    using tgNameSpace::getVectorBitName;
    using tgNameSpace::isEqual;

    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override;
    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override;
    bool isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const override;
    bool isEqual(const tgBundleName& a, const tgBundleName& b) const override;
    bool isEqual(const tgSimpleName& a, const tgSimpleName& b) const override;
    bool isEqual(const tgName& a, const tgName& b) const override;
    // Always ignores case.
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

    // The reserved device names of the process.
    static const tgKeywordTbl* keywordTbl;

private:
    // Whether the n characters at text, lowered, are a device name (n at
    // most 4).
    static bool isDeviceName(const char* text, unsigned n);

    char escapeChar;
    char markChar;
};

}  // namespace Tesselgrid_4

#endif
