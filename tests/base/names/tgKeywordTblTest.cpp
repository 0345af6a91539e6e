// Reserved-word tables: the word lists against their published text, the
// keyword hash, sized-key look-ups and the one-time construction through the
// name spaces.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tgKeywordTbl.h"
#include "tgVerilogNS.h"
#include "tgVhdlNS.h"
#include "tgWinNS.h"

using namespace Tesselgrid_4;

namespace {

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> words;
    std::stringstream in(text);
    std::string w;
    while (std::getline(in, w, ',')) {
        size_t b = w.find_first_not_of(' ');
        size_t e = w.find_last_not_of(" .");
        words.push_back(w.substr(b, e - b + 1));
    }
    return words;
}

std::vector<std::string> tableWords(const char* const* words, unsigned count)
{
    return std::vector<std::string>(words, words + count);
}

// The lists exactly as the language references publish them, in order.
const char* const verilogText =
    "always, and, assign, attribute, begin, buf, bufif0, bufif1, case, casex, casez, cmos, const, deassign, "
    "default, defparam, disable, edge, else, end, endattribute, endcase, endfunction, endmodule, endpackage, "
    "endprimitive, endspecify, endtable, endtask, event, for, force, forever, fork, function, highz0, highz1, if, "
    "ifnone, initial, inout, input, integer, join, large, macromodule, medium, module, nand, negedge, nmos, nor, "
    "not, notif0, notif1, or, output, package, parameter, pmos, posedge, primitive, pull0, pull1, pulldown, "
    "pullup, rcmos, real, realtime, reg, release, repeat, rnmos, rpmos, rtran, rtranif0, rtranif1, scalared, "
    "signed, small, specify, specparam, strength, strong0, strong1, supply0, supply1, table, task, time, tran, "
    "tranif0, tranif1, tri, tri0, tri1, triand, trior, trireg, use, vectored, wait, wand, weak0, weak1, when, "
    "while, wire, wor, xnor, xor.";
const char* const vhdlText =
    "abs, access, after, alias, all, and, architecture, array, assert, attribute, begin, block, body, buffer, "
    "bus, case, component, configuration, constant, disconnect, downto, else, elsif, end, entity, exit, file, "
    "for, function, generate, generic, group, guarded, if, impure, in, inertial, inout, is, label, library, "
    "linkage, literal, loop, map, mod, nand, new, next, nor, not, null, of, on, open, or, others, out, package, "
    "port, postponed, procedure, process, pure, range, record, register, reject, rem, report, return, rol, ror, "
    "select, severity, shared, signal, sla, sll, sra, srl, subtype, then, to, transport, type, unaffected, "
    "units, until, use, variable, wait, when, while, with, xnor, xor.";
const char* const winText =
    "aux, con, com0, com1, com2, com3, com4, com5, com6, com7, com8, com9, lpt0, lpt1, lpt2, lpt3, lpt4, lpt5, "
    "lpt6, lpt7, lpt8, lpt9, nul, prn.";

}  // namespace

TEST(tgKeywordTbl, WordListsMatchTheirText)
{
    EXPECT_EQ(tableWords(tgVerilogKeywordTbl::getWords(), tgVerilogKeywordTbl::wordCount), splitList(verilogText));
    EXPECT_EQ(tableWords(tgVhdlKeywordTbl::getWords(), tgVhdlKeywordTbl::wordCount), splitList(vhdlText));
    EXPECT_EQ(tableWords(tgWinKeywordTbl::getWords(), tgWinKeywordTbl::wordCount), splitList(winText));
    // The name spaces' public copies follow the same lists.
    tgVerilogNS verilog;
    tgVhdlNS vhdl;
    for (unsigned i = 0; i < tgVerilogKeywordTbl::wordCount; ++i) {
        EXPECT_STREQ(tgVerilogNS::_keywords[i].getData(), tgVerilogKeywordTbl::getWords()[i]);
    }
    for (unsigned i = 0; i < tgVhdlKeywordTbl::wordCount; ++i) {
        EXPECT_STREQ(tgVhdlNS::_keywords[i].getData(), tgVhdlKeywordTbl::getWords()[i]);
    }
}

TEST(tgKeywordTbl, Hash)
{
    EXPECT_EQ(tgKeywordTbl::keywordHash("abc", 3), 7789u);
    EXPECT_EQ(tgKeywordTbl::keywordHash("ab", 2), 3138u);
    EXPECT_EQ(tgKeywordTbl::keywordHash("a", 1), (97u << 5) ^ 97u);
    EXPECT_EQ(tgKeywordTbl::keywordHash("", 0), 0u);
    // Characters count as signed bytes.
    EXPECT_EQ(tgKeywordTbl::keywordHash("\xe9", 1), (0xFFFFFFE9u << 5) ^ 0xFFFFFFE9u);
    // A key of one or two characters hashes from its ends only; longer keys
    // touch the first two, the middle and the last character.
    EXPECT_EQ(tgKeywordTbl::keywordHash("axb", 3) == tgKeywordTbl::keywordHash("ayb", 3), false);
    EXPECT_EQ(tgKeywordTbl::keywordHash("abcXdef", 7), tgKeywordTbl::keywordHash("abYXZef", 7));

    tgVerilogKeywordTbl verilog;
    tgWinKeywordTbl win;
    tgUInt4 slot, step;
    verilog.hash("abc", slot, step);
    EXPECT_EQ(slot, 621u);
    EXPECT_EQ(step, 357u);
    win.hash("abc", slot, step);
    EXPECT_EQ(slot, 109u);
    EXPECT_EQ(step, 31u);
}

TEST(tgKeywordTbl, Tables)
{
    const tgVerilogKeywordTbl verilog;
    const tgVhdlKeywordTbl vhdl;
    const tgWinKeywordTbl win;
    const struct {
        const tgKeywordTbl& table;
        unsigned words;
        unsigned slots;
        unsigned stride;
    } tables[] = {{verilog, 111, 1024, 357}, {vhdl, 97, 1024, 269}, {win, 24, 256, 31}};
    for (const auto& t : tables) {
        EXPECT_EQ(t.table.getCount(), t.words);
        EXPECT_EQ(t.table.getSize(), t.slots);
        EXPECT_EQ(t.table.getDeleted(), 0u);
        EXPECT_EQ(t.table.getBestStride(), t.stride);
    }
    // Every word is found, by pointer and by a copy of its text.
    for (const auto& [table, count] : {std::pair<const tgKeywordTbl*, unsigned>{&verilog, 111}, {&vhdl, 97}, {&win, 24}}) {
        const char* const* words = table == &verilog ? tgVerilogKeywordTbl::getWords()
                                   : table == &vhdl  ? tgVhdlKeywordTbl::getWords()
                                                     : tgWinKeywordTbl::getWords();
        for (unsigned i = 0; i < count; ++i) {
            std::string copy = words[i];
            EXPECT_TRUE(table->isKeyword(copy.c_str(), static_cast<unsigned>(copy.size()))) << copy;
        }
    }

    const struct {
        const tgKeywordTbl& table;
        const char* text;
        unsigned length;
        bool found;
    } cases[] = {
        {verilog, "defparam", 8, true}, {verilog, "xor", 3, true},   {verilog, "always", 6, true},
        {verilog, "Always", 6, false},  {verilog, "wire1", 5, false}, {verilog, "wire[3]", 4, true},
        {verilog, "wire[3]", 3, false}, {verilog, "wir", 3, false},   {verilog, "", 0, false},
        {vhdl, "in", 2, true},          {vhdl, "sll", 3, true},       {vhdl, "downto", 6, true},
        {vhdl, "IN", 2, false},         {vhdl, "inx", 2, true},       {vhdl, "i", 1, false},
        {win, "con", 3, true},          {win, "lpt0", 4, true},       {win, "com9", 4, true},
        {win, "com10", 5, false},       {win, "CON", 3, false},       {win, "lpt", 3, false},
        {win, "com1", 3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.table.isKeyword(c.text, c.length), c.found) << c.text << " / " << c.length;
    }
}

// The tables are built once per process, by the first name space of their
// kind, and every later one shares them.
TEST(tgKeywordTbl, BuiltOnceByTheNameSpaces)
{
    tgVerilogNS a;
    const tgKeywordTbl* first = tgVerilogNS::keywordTbl;
    ASSERT_NE(first, nullptr);
    tgVerilogNS b;
    EXPECT_EQ(tgVerilogNS::keywordTbl, first);
    EXPECT_EQ(first->getCount(), 111u);
    tgVhdlNS v1, v2;
    ASSERT_NE(tgVhdlNS::keywordTbl, nullptr);
    EXPECT_EQ(tgVhdlNS::keywordTbl->getCount(), 97u);
    tgWinNS w1, w2;
    ASSERT_NE(tgWinNS::keywordTbl, nullptr);
    EXPECT_EQ(tgWinNS::keywordTbl->getCount(), 24u);
    EXPECT_TRUE(tgWinNS::keywordTbl->isKeyword("nul", 3));
}
