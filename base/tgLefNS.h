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
#ifndef TG_LEFNS_H
#define TG_LEFNS_H

#include <cstddef>

#include "tgNameSpace.h"

namespace Tesselgrid_4 {

class tgNameBase;

class tgLefNS : public tgNameSpace {
public:
    tgLefNS();
    ~tgLefNS() override;

    using tgNameSpace::getVectorBitName;
    using tgNameSpace::isEqual;

    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override;
    // Each vector must have its start equal to its stop, else 46.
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

    void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                   unsigned spare) const override;
    void getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const override;
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    // Only a vector whose start equals its stop prints (as that bit); any
    // other throws 46.
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const override;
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
    // The shared bodies; path allows names of several members (DEF).
    void readScalar(const char* text, tgScalarName& name, bool path) const;
    void readVBit(const char* text, tgVectorBitName& name, int baseOnly, bool path) const;
    void readVector(const char* text, tgVectorName& name, int baseOnly, bool path) const;
    void printMembers(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos, bool path) const;
    void printBit(const tgNameMem* members, unsigned count, unsigned index, tgString& out, unsigned& pos,
                  bool path) const;
    void printVector(const tgVectorName& name, tgString& out, unsigned& pos, bool path) const;
    void printRecord(const unsigned char* record, tgString& out, unsigned& pos, bool path) const;
    bool equalScalars(const tgNameBase& a, const tgNameBase& b, bool path) const;
    bool equalVectors(const tgVectorName& a, const tgVectorName& b, bool path) const;

private:
    tgUInt1 charClass(char c) const { return nsFlags[static_cast<unsigned char>(c) ^ 0x80]; }
    void splitMembers(const char* text, size_t length, tgNameBase& name, bool path) const;
    // Members joined by the hierarchy delimiter; the last gets lastFlag.
    void putMembers(const tgNameMem* members, unsigned count, unsigned lastFlag, tgString& out,
                    unsigned& pos) const;
    // Puts v, the value of an internal escape, by its class here.
    void putEscaped(char v, tgString& out, unsigned& pos) const;

    const tgUInt1* nsFlags;
    char hexChar;
    char openBus;
    char closeBus;
    char escapeChar;
    char hierDelim;
};

class tgDefNS : public tgLefNS {
public:
    tgDefNS();
    ~tgDefNS() override;

    using tgLefNS::getVectorBitName;
    using tgLefNS::isEqual;

    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override;
    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override;
    bool isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const override;
    bool isEqual(const tgBundleName& a, const tgBundleName& b) const override;
    bool isEqual(const tgSimpleName& a, const tgSimpleName& b) const override;
    bool isEqual(const tgName& a, const tgName& b) const override;
    bool isEqual(const tgNameMem& a, const tgNameMem& b) const override;

    void getInternalScalar(const char* text, tgScalarName& name) const override;
    void getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const override;
    void getInternalVector(const char* text, tgVectorName& name, int baseOnly) const override;

    void getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const override;
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                          unsigned& pos) const override;
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;
    bool isEqual(const tgVectorName& v, const tgVectorBitName& b) const override;
};

}  // namespace Tesselgrid_4

#endif
