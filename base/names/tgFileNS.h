// Common base of the file-name name spaces (Unix and Windows): a name has
// exactly one member, there are no vectors and no bundles, and every byte
// other than a letter, a digit, "_" and "@" travels as "#" and two
// lower-case hexadecimal digits. The two differ only in how a member is
// read and written (case marks and device names on Windows) and in how
// members compare.
#pragma once

#include "tgBasicNS.h"

namespace Tesselgrid_4 {

class tgFileNS : public tgBasicNS {
public:
    ~tgFileNS() override;

    // The other comparisons: those of tgBasicNS (no vectors, no bundles).
    using tgBasicNS::isEqual;

    // The same member count (at most one, 47 otherwise) and equal members.
    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override;

    // "" is empty, any other text a scalar.
    tgNameType getType(const char* text) const override;
    // The whole text is the one member.
    void getInternalScalar(const char* text, tgScalarName& name) const override;
    // The member (more than one throws 47).
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    // Bundles throw 50, vectors 46, vector bits 45, more than one member 47;
    // otherwise the member through getMember.
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;

    // Letters, digits, "_" and "@" stand for themselves in a file name.
    static bool isFileChar(char c);
    // Every other byte is written as an escape.
    static bool isEscapeWorthy(char c) { return !isFileChar(c); }
    // Writes the escape or bus bracket of an internal text at p (one that is
    // not native-normal) and returns the internal characters consumed;
    // a bus bracket throws 45.
    static unsigned putSpecial(const char* p, const char* end, tgString& out, unsigned& pos);
    // The single-member limit of the printers and comparisons (47).
    static void checkOneMember(unsigned count);

protected:
    explicit tgFileNS(char escapeChar) : escapeChar(escapeChar) {}
    tgFileNS(const tgFileNS&) = default;
    tgFileNS& operator=(const tgFileNS&) = default;

    char escapeChar;
};

}  // namespace Tesselgrid_4
