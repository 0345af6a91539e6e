// The "#" rule shared by the Verilog, VHDL, Unix and Windows name spaces.
//
// In their texts a "#" followed by two hexadecimal digits (not "00") stands
// for the byte the digits spell only when that byte cannot be written
// directly in the syntax at hand (the syntax's "decodes" test). A "#" in any
// other place is an ordinary "#". For the pair "23" (itself a "#") the run
// of further "23" pairs is skipped and the pair that ends it decides: when it
// decodes, the first three characters are an escaped "#". The printers use
// the mirror test so that every member they write reads back unchanged.
#pragma once

namespace Tesselgrid_4 {

class tgString;

class tgHashEscape {
public:
    // Whether the byte c must travel as "#" and two hexadecimal digits.
    typedef bool (*Decodes)(char c);

    // Reads the "#" at p (p < end) of a member text: appends the internal
    // form of what it stands for at pos of out and returns the number of
    // characters consumed (3 for an escape, 1 for an ordinary "#").
    static unsigned read(const char* p, const char* end, tgString& out, unsigned& pos, Decodes decodes);

    // For an internal escape of "#" whose three characters end at after:
    // true when the printer must write "#23" (the text after it would
    // otherwise make a bare "#" read as the start of an escape), false when
    // a bare "#" reads back as "#".
    static bool needsPair(const char* after, const char* end, Decodes decodes);

    // Writes the internal escape at p (a special character of the internal
    // form, p < end) in a syntax that holds the escaped character itself
    // (Verilog and VHDL identifiers): the value of "#xx" as itself, and an
    // escaped "#" as "#23" or a bare "#" by needsPair. Returns the internal
    // characters consumed.
    static unsigned writeValue(const char* p, const char* end, tgString& out, unsigned& pos, Decodes decodes);
};

}  // namespace Tesselgrid_4
