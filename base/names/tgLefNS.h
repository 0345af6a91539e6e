// The LEF and DEF name spaces. Both write a bit index in square brackets
// after a name and know no ranges, stepped vectors or bundles. LEF names have
// one member; DEF names are paths whose members are joined by "/".
// Characters the syntax reserves ("/", "\", "[", "]") are written behind the
// escape character "\", and characters that cannot be written at all (";",
// space, control characters, DEL, bytes from 128 up) as "%" and two
// hexadecimal digits. Brackets with digits inside a member are a bus index
// only in a member that is not the last of its name; in the last member they
// are part of the name. Every member read here is case-sensitive.
//
// The last argument of getInternalMember and getMember is a flag: bit 1
// (value 2) tells the reader that the member is the last of its name, and
// tells the printer that the name's own bit index follows the member.
#pragma once

#include <cstddef>

#include "tgHierNS.h"

namespace Tesselgrid_4 {

class tgNameBase;

class tgLefNS : public tgHierNS {
public:
    tgLefNS();
    ~tgLefNS() override;

    // The member, bundle, simple-name and general-name comparisons: those
    // of tgHierNS.
    using tgHierNS::getVectorBitName;
    using tgHierNS::isEqual;

    // A LEF name of several members throws 47 when compared or printed.
    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override;
    // Each vector must have its start equal to its stop, else 46.
    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override;
    bool isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const override;

    tgNameType getType(const char* text) const override;
    void getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length,
                           unsigned spare) const override;
    void getInternalScalar(const char* text, tgScalarName& name) const override;
    void getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const override;
    void getInternalVector(const char* text, tgVectorName& name, int baseOnly) const override;

    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;
    void getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const override;
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    // Only a vector whose start equals its stop prints (as that bit); any
    // other throws 46.
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                          unsigned& pos) const override;
    // Vector records throw 46, even of one bit.
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;
    bool isEqual(const tgVectorName& v, const tgVectorBitName& b) const override;

    // Most digits of a bracketed index inside a member (as many as the
    // printer writes for an index kept in the name); more throw 121.
    static constexpr unsigned maxBusDigits = 8;

    // Character classes, indexed by the character as a signed byte plus
    // 128: 3 written as itself, 2 written behind the escape character ("/"
    // and "\"), 6 the bus brackets, 0 no direct form (";", space, control
    // characters, DEL, bytes from 128 up).
    static const tgUInt1 s_nsFlags[256];

protected:
    // path: names may have several members joined by "/" (DEF).
    explicit tgLefNS(bool path);

private:
    tgUInt1 charClass(char c) const { return nsFlags[static_cast<unsigned char>(c) ^ 0x80]; }
    // A name of several members where only one is allowed throws 47.
    void checkMemberCount(unsigned count) const;
    void splitMembers(const char* text, size_t length, tgNameBase& name) const;
    // Appends the members and returns the trailing index (none with
    // baseOnly).
    unsigned readIndexed(const char* text, tgNameBase& name, int baseOnly) const;
    // Members joined by the hierarchy delimiter; the last gets lastFlag.
    void putMembers(const tgNameMem* members, unsigned count, unsigned lastFlag, tgString& out,
                    unsigned& pos) const;
    // Puts v, the value of an internal escape, by its class here.
    void putEscaped(char v, tgString& out, unsigned& pos) const;
    bool equalScalars(const tgNameBase& a, const tgNameBase& b) const;

    const tgUInt1* nsFlags;
    char hexChar;
    char openBus;
    char closeBus;
    char escapeChar;
    bool path;
};

// Every operation is that of tgLefNS, with names of several members.
class tgDefNS : public tgLefNS {
public:
    tgDefNS();
    ~tgDefNS() override;
};

}  // namespace Tesselgrid_4
