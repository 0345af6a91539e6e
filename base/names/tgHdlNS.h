// Common base of the Verilog and VHDL name spaces. Both join members with a
// hierarchy delimiter, write a bit as open bus, index, close bus after the
// last member and a range with a separator word between start and stop,
// know no stepped ranges and no bundles, and hold characters their escaped
// (extended) identifiers cannot carry as "#" and two hexadecimal digits.
// What differs is passed to the constructor: the bus characters, the range
// words and where an escaped identifier ends (at white space in Verilog, at
// the closing escape character in VHDL).
#pragma once

#include <cstddef>

#include "tgHierNS.h"

namespace Tesselgrid_4 {

class tgNameBase;

class tgHdlNS : public tgHierNS {
public:
    ~tgHdlNS() override;

    using tgHierNS::getVectorBitName;
    using tgHierNS::isEqual;

    // Different member counts, starts or stops compare false; otherwise a
    // step other than 1 throws 44.
    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override;

    void getInternalScalar(const char* text, tgScalarName& name) const override;
    void getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const override;

    // A step other than 1 throws 44.
    void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const override;
    void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                          unsigned& pos) const override;
    void get(const unsigned char* record, tgString& out, unsigned& pos) const override;

    // The leaf of a vector: the member, open bus and start, then the range
    // word and the stop when it differs from the start, close bus. A step
    // other than 1 throws 44.
    virtual void getVectorMember(const tgNameMem& member, unsigned start, unsigned stop, unsigned step,
                                 tgString& out, unsigned& pos) const;

    // Inserts the escape character at start of out, moving the characters
    // from start to pos - 1 one place right; pos grows by one.
    void escapeStr(tgString& out, unsigned start, unsigned& pos) const;

protected:
    // upWord stands between a start and a greater stop, downWord between a
    // start and a smaller one; spaceEndsEscape: an escaped identifier runs
    // to white space, else to the next escape character.
    tgHdlNS(char hierDelim, char openBus, char closeBus, const char* upWord, const char* downWord,
            bool spaceEndsEscape);
    tgHdlNS(const tgHdlNS&) = default;
    tgHdlNS& operator=(const tgHdlNS&) = default;

    // Splits the first length characters of text at the hierarchy
    // delimiters outside escaped identifiers and appends the members.
    void splitMembers(const char* text, size_t length, tgNameBase& name) const;
    // open bus, start, then the range word and stop when they differ, close
    // bus.
    void putIndex(tgString& out, unsigned& pos, unsigned start, unsigned stop) const;

    char hexChar;
    char openBus;
    char closeBus;
    char escapeChar;

private:
    const char* upWord;
    const char* downWord;
    bool spaceEndsEscape;
};

}  // namespace Tesselgrid_4
