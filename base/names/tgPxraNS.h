// The Pxra name space: the text syntax of the legacy name-mapping convention.
//
//   path      member ( "`" member )*          (the backquote separates levels)
//   member    normal characters, escapes "#xx" (two hexadecimal digits) for
//             characters that are not normal here, groups "(" c digits ")",
//             and at its end a bus index "<" digits ">"
//   vector bit  path "<" index ( ":" index ( ":" step )? )? ">"
//   vector    path "<" start ( ":" stop ( ":" step )? )? ">"
//   bundle    item ( "," item )*, an item being an optional repeat prefix
//             "<*" count ">" followed by a parenthesised group of items or by
//             a base name with an optional bus part; a bus part may be an
//             index expression of indexes, ranges, "*" repeats and nested
//             parenthesised lists.
//
// Normal characters are the printable characters "!" to "~" except "(", ")",
// ",", "/", "\", the backquote, "<" and ">". Every member read here is
// case-sensitive.
#pragma once

#include "tgHierNS.h"

namespace Tesselgrid_4 {

class tgNameBase;

class tgPxraNS : public tgHierNS {
public:
    tgPxraNS();
    ~tgPxraNS() override;

    // The other comparisons: those of tgHierNS.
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
    void getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const override;
    void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const override;
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                          unsigned& pos) const override;
    void getBundleName(const tgBundleName& name, tgString& out, unsigned& pos) const override;
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;

    // Most members a bundle read from one text may gain (merged repetitions
    // do not count); a text that would expand past it is refused with 233.
    static constexpr tgUInt4 maxBundleMembers = 1u << 22;
    // Most bits that the expansions of one text (ranges written out bit by
    // bit, repeated groups) may write out, each copy counted; a text that
    // would expand past it is refused with 233 before anything is made.
    static constexpr tgUInt8 maxBundleExpandedBits = 1u << 22;
    // Deepest nesting of parenthesised groups and index lists (123 past it).
    static constexpr unsigned maxBundleDepth = 256;

protected:
    // Character classes of this syntax, indexed by the character as a signed
    // byte plus 128: bit 0 normal, bit 1 bus character.
    static const tgUInt1 s_nsFlags[256];
    static bool isNormalChar(char c) { return (s_nsFlags[static_cast<unsigned char>(c) ^ 0x80] & 1) != 0; }
    static bool isBusChar(char c) { return (s_nsFlags[static_cast<unsigned char>(c) ^ 0x80] & 2) != 0; }
    bool isHexDelimiter(char c) const { return c == escapeChar; }

    // Bundle reader. The cursor always advances past what was read.
    struct BundleState;
    // Reads a base name into base and returns the number of characters
    // read; when that is 0 base keeps its previous text.
    unsigned getExprBase(const char*& cursor, tgString& base) const;
    // "<" start ( ":" stop ( ":" step )? )? ">"; returns true when a stop was
    // given (step then defaults to 1); stop and step are left alone
    // otherwise. A missing ">" or a bad separator throws 121, a missing
    // number 127.
    bool getVector(const char*& cursor, unsigned& start, unsigned& stop, unsigned& step) const;
    // "<*" count ">".
    void getRepeat(const char*& cursor, unsigned& count) const;
    // Reads the items of a group after its "(" up to and including its ")"
    // and appends them to name as if written out times times.
    void expandExpr(const char*& cursor, unsigned times, tgBundleName& name, BundleState& state) const;
    // Reads an index expression at its "<" for the base name base and
    // appends its members to name.
    void expandVectorExpr(const char*& cursor, const char* base, tgBundleName& name, BundleState& state) const;
    // Appends the simple names of group to name as if they were written out
    // times times, each appended in turn.
    void applyRepeat(tgBundleName& name, const tgBundleName& group, unsigned times, BundleState& state) const;

private:
    bool readBundleItem(const char*& cursor, tgString& base, tgBundleName& name, const char* levelStart,
                        bool inGroup, BundleState& state) const;
    void readExprList(const char*& cursor, const char* base, tgBundleName& name, bool nested,
                      const char* exprStart, BundleState& state, tgScalarName& members, bool& haveMembers) const;
    void readIndexed(const char* text, tgNameBase& name, bool vector, int baseOnly, unsigned& start,
                     unsigned& stop, unsigned& step) const;
    void splitMembers(const char* text, size_t length, tgNameBase& name) const;
    void putMembers(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const;
    void putRange(tgString& out, unsigned& pos, unsigned start, unsigned stop, unsigned step) const;
    // Printing of flattened records: one simple name, and a bundle.
    void getSimple(const tgNameRecordName& simple, tgString& out, unsigned& pos) const;
    void getBundle(tgNameRecord& names, tgString& out, unsigned& pos) const;

    char openBus;
    char closeBus;
    char rangeDelim;
    char escapeChar;
    char bundleDelim;
    char repeatChar;
};

}  // namespace Tesselgrid_4
