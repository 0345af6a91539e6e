// The Windows file-name name space: names as file names that are safe on
// file systems which ignore case and reserve the device names. As in the
// Unix name space a name has one member, and every byte other than a
// letter, a digit, "_" and "@" is written "#" and two lower-case
// hexadecimal digits. Case travels through the case-blind file system with
// the mark "%": a member whose case matters has "%" before each upper-case
// letter, and a member that would be a reserved device name (con, aux,
// com1, ...) is written behind "%%".
#pragma once

#include "tgFileNS.h"

namespace Tesselgrid_4 {

class tgKeywordTbl;

class tgWinNS : public tgFileNS {
public:
    // Builds the device-name table on first use.
    tgWinNS();
    tgWinNS(const tgWinNS& other);
    tgWinNS& operator=(const tgWinNS& other);
    ~tgWinNS() override;

    // The other comparisons, the kind of a text and the name readers and
    // printers: those of tgFileNS.
    using tgFileNS::getVectorBitName;
    using tgFileNS::isEqual;

    // Always ignores case.
    bool isEqual(const tgNameMem& a, const tgNameMem& b) const override;

    void getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                           unsigned spare) const override;
    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;

    // The reserved device names of the process.
    static const tgKeywordTbl* keywordTbl;

private:
    // Whether the n characters at text, lowered, are a device name (n at
    // most 4).
    static bool isDeviceName(const char* text, unsigned n);

    char markChar;
};

}  // namespace Tesselgrid_4
