#include "tgKeywordTbl.h"

#include <cstring>

namespace Tesselgrid_4 {

namespace {

// The word lists, each in the order its table adds them. All lower case.
const char* verilogKeywords[tgVerilogKeywordTbl::wordCount] = {
    "always", "and", "assign", "attribute", "begin", "buf", "bufif0", "bufif1", "case", "casex", "casez", "cmos",
    "const", "deassign", "default", "defparam", "disable", "edge", "else", "end", "endattribute", "endcase",
    "endfunction", "endmodule", "endpackage", "endprimitive", "endspecify", "endtable", "endtask", "event", "for",
    "force", "forever", "fork", "function", "highz0", "highz1", "if", "ifnone", "initial", "inout", "input",
    "integer", "join", "large", "macromodule", "medium", "module", "nand", "negedge", "nmos", "nor", "not",
    "notif0", "notif1", "or", "output", "package", "parameter", "pmos", "posedge", "primitive", "pull0", "pull1",
    "pulldown", "pullup", "rcmos", "real", "realtime", "reg", "release", "repeat", "rnmos", "rpmos", "rtran",
    "rtranif0", "rtranif1", "scalared", "signed", "small", "specify", "specparam", "strength", "strong0",
    "strong1", "supply0", "supply1", "table", "task", "time", "tran", "tranif0", "tranif1", "tri", "tri0", "tri1",
    "triand", "trior", "trireg", "use", "vectored", "wait", "wand", "weak0", "weak1", "when", "while", "wire",
    "wor", "xnor", "xor"};

const char* vhdlKeywords[tgVhdlKeywordTbl::wordCount] = {
    "abs", "access", "after", "alias", "all", "and", "architecture", "array", "assert", "attribute", "begin",
    "block", "body", "buffer", "bus", "case", "component", "configuration", "constant", "disconnect", "downto",
    "else", "elsif", "end", "entity", "exit", "file", "for", "function", "generate", "generic", "group",
    "guarded", "if", "impure", "in", "inertial", "inout", "is", "label", "library", "linkage", "literal", "loop",
    "map", "mod", "nand", "new", "next", "nor", "not", "null", "of", "on", "open", "or", "others", "out",
    "package", "port", "postponed", "procedure", "process", "pure", "range", "record", "register", "reject",
    "rem", "report", "return", "rol", "ror", "select", "severity", "shared", "signal", "sla", "sll", "sra", "srl",
    "subtype", "then", "to", "transport", "type", "unaffected", "units", "until", "use", "variable", "wait",
    "when", "while", "with", "xnor", "xor"};

const char* winKeywords[tgWinKeywordTbl::wordCount] = {
    "aux",  "con",  "com0", "com1", "com2", "com3", "com4", "com5", "com6", "com7", "com8", "com9",
    "lpt0", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9", "nul",  "prn"};

// A character of a key as a signed byte, sign-extended.
inline tgUInt4 keyChar(const char* text, tgUInt4 i)
{
    return static_cast<tgUInt4>(static_cast<tgInt4>(static_cast<signed char>(text[i])));
}

}  // namespace

// ---------------------------------------------------------------------------
// The table

tgKeywordTbl::tgKeywordTbl() : tgHashTbl<const char*, tgSTPHashPolicy>(1), stride(1), staticSlots(false)
{
}

tgKeywordTbl::~tgKeywordTbl()
{
    if (staticSlots) {
        // The slot array is not ours to free.
        slots = nullptr;
    }
}

tgUInt4 tgKeywordTbl::keywordHash(const char* text, tgUInt4 n)
{
    if (n == 0) {
        return 0;
    }
    if (n <= 2) {
        return (keyChar(text, 0) << 5) ^ keyChar(text, n - 1);
    }
    tgUInt4 x = n ^ keyChar(text, 0);
    tgUInt4 h = x ^ (x << 1);
    x = h ^ keyChar(text, 1);
    h = x ^ (x << 2);
    x = h ^ keyChar(text, n - 1);
    h = x ^ (x << 3);
    return h ^ keyChar(text, n / 2);
}

void tgKeywordTbl::hash(const char* text, tgUInt4& index, tgUInt4& step) const
{
    index = keywordHash(text, static_cast<tgUInt4>(std::strlen(text))) & (size - 1);
    step = stride;
}

bool tgKeywordTbl::compare(const char* entry, const void* sizedKey) const
{
    const Key* key = static_cast<const Key*>(sizedKey);
    return std::strlen(entry) == key->length && std::memcmp(entry, key->text, key->length) == 0;
}

bool tgKeywordTbl::compare(const char* entry, const char* text) const
{
    return std::strcmp(entry, text) == 0;
}

void tgKeywordTbl::initKeywords(const char** words, unsigned wordCount, const char** slotArray, unsigned slotCount)
{
    stride = getBestStride();
    if (!staticSlots) {
        tgMemory::free(slots);
    }
    slots = slotArray;
    size = slotCount;
    staticSlots = true;
    count = 0;
    deleted = 0;
    for (unsigned i = 0; i < slotCount; ++i) {
        slots[i] = tgHashMarks<const char*>::empty();
    }
    // Every table stays well below half full, so add never grows the
    // static slot array.
    for (unsigned i = 0; i < wordCount; ++i) {
        add(words[i]);
    }
}

bool tgKeywordTbl::isKeyword(const char* text, unsigned length) const
{
    Key key = {text, length};
    return lookupSlot(keywordHash(text, length), stride, &key) != tgNullIndex;
}

bool tgKeywordTbl::isLoweredKeyword(const char* text, unsigned length) const
{
    char lowered[32];
    if (length > sizeof lowered) {
        return false;
    }
    for (unsigned i = 0; i < length; ++i) {
        char c = text[i];
        lowered[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The body of isKeyword: a call between exported functions is not
    // inlined, and this look-up runs for most members read.
    Key key = {lowered, length};
    return lookupSlot(keywordHash(lowered, length), stride, &key) != tgNullIndex;
}

// ---------------------------------------------------------------------------
// The three tables

const char* const* tgVerilogKeywordTbl::getWords()
{
    return verilogKeywords;
}

tgVerilogKeywordTbl::tgVerilogKeywordTbl()
{
    static const char* hashTblBin[slotCount];
    initKeywords(verilogKeywords, wordCount, hashTblBin, slotCount);
}

tgVerilogKeywordTbl::~tgVerilogKeywordTbl() {}

tgUInt4 tgVerilogKeywordTbl::getBestStride() const
{
    return 357;
}

const char* const* tgVhdlKeywordTbl::getWords()
{
    return vhdlKeywords;
}

tgVhdlKeywordTbl::tgVhdlKeywordTbl()
{
    static const char* hashTblBin[slotCount];
    initKeywords(vhdlKeywords, wordCount, hashTblBin, slotCount);
}

tgVhdlKeywordTbl::~tgVhdlKeywordTbl() {}

tgUInt4 tgVhdlKeywordTbl::getBestStride() const
{
    return 269;
}

const char* const* tgWinKeywordTbl::getWords()
{
    return winKeywords;
}

tgWinKeywordTbl::tgWinKeywordTbl()
{
    static const char* hashTblBin[slotCount];
    initKeywords(winKeywords, wordCount, hashTblBin, slotCount);
}

tgWinKeywordTbl::~tgWinKeywordTbl() {}

tgUInt4 tgWinKeywordTbl::getBestStride() const
{
    return 31;
}

}  // namespace Tesselgrid_4
