// The VHDL name space. A member is a basic identifier (a letter, then
// letters, digits and single underscores, not ending with an underscore, not
// a reserved word in any case; case-insensitive) or an extended identifier
// (text between two backslashes, a doubled backslash standing for one;
// case-sensitive). Members are joined by ":"; a bit is "(" index ")" after
// the last member, a range "(" start " to " stop ")" or "(" start " downto "
// stop ")". There are no stepped ranges and no bundles. An internal member
// text beginning with "ESC_" stands for an extended identifier whose
// content is the rest of the text.
#ifndef TG_VHDLNS_H
#define TG_VHDLNS_H

#include "tgNameSpace.h"

namespace Tesselgrid_4 {

class tgKeywordTbl;
class tgNameBase;

class tgVhdlNS : public tgNameSpace {
public:
    // Builds the reserved-word table on first use.
    tgVhdlNS();
    tgVhdlNS(const tgVhdlNS& other);
    tgVhdlNS& operator=(const tgVhdlNS& other);
    ~tgVhdlNS() override;

    using tgNameSpace::getVectorBitName;
    using tgNameSpace::isEqual;

    bool isEqual(const tgScalarName& a, const tgScalarName& b) const override;
    // Different member counts, starts or stops compare false; otherwise a
    // step other than 1 throws 44.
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
    // A step other than 1 throws 44.
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                          unsigned& pos) const override;
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;
    bool isEqual(const tgVectorName& v, const tgVectorBitName& b) const override;

    // The leaf of a vector: the member, "(" start, then " to " or " downto "
    // and the stop when it differs from the start, ")". A step other than 1
    // throws 44.
    virtual void getVectorMember(const tgNameMem& member, unsigned start, unsigned stop, unsigned step,
                                 tgString& out, unsigned& pos) const;

    // Inserts the escape character at start of out, moving the characters
    // from start to pos - 1 one place right; pos grows by one.
    void escapeStr(tgString& out, unsigned start, unsigned& pos) const;

    // The reserved words of the process.
    static const tgKeywordTbl* keywordTbl;
    // The reserved words, in table order.
    static tgString _keywords[97];

private:
    void splitMembers(const char* text, size_t length, tgNameBase& name) const;
    void putIndex(tgString& out, unsigned& pos, unsigned start, unsigned stop) const;

    char hierDelim;
    char hexChar;
    char openBus;
    char closeBus;
    char escapeChar;
};

}  // namespace Tesselgrid_4

#endif
