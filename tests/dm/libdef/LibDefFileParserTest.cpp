// The scanner and parser of library definition files, through an
// interpreter that records every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibDefFileInterpreter.h"
#include "LibDefFileParser.h"
#include "tgLibDefError.h"
#include "tgLibDefMsgTable.h"
#include "tgMsgMatchers.h"

using namespace tgNativeLibDefPI;

namespace {

// Records every call as text: D|name|path|comment, A|..., I|..., C|text,
// E (empty line), F (end of file), W|warning.
class Recorder : public LibDefFileInterpreter {
public:
    int doDEFINE(LibDefFileParser&, const tgString& n, const tgString& p, const tgString& c) override
    {
        return add("D|" + s(n) + "|" + s(p) + "|" + s(c));
    }
    int doASSIGN(LibDefFileParser&, const tgString& n, const tgString& a, const tgString& v,
                 const tgString& c) override
    {
        return add("A|" + s(n) + "|" + s(a) + "|" + s(v) + "|" + s(c));
    }
    int doINCLUDE(LibDefFileParser&, const tgString& p, const tgString& c) override
    {
        return add("I|" + s(p) + "|" + s(c));
    }
    int doCommentLine(LibDefFileParser&, const tgString& t) override { return add("C|" + s(t)); }
    int doEmptyLine(LibDefFileParser&) override { return add("E"); }
    int doEOF(LibDefFileParser& p) override { return add("F" + std::to_string(p.getLineNumber())); }
    void warn(const char* text) override { calls.push_back(std::string("W|") + text); }

    std::vector<std::string> calls;

private:
    static std::string s(const tgString& t) { return t.getData(); }
    int add(const std::string& call)
    {
        calls.push_back(call);
        return 1;
    }
};

struct Parsed {
    int result;
    std::vector<std::string> calls;
};

Parsed parse(const std::string& bytes)
{
    Recorder r;
    LibDefFileParser parser(bytes, tgString("/abs/lib.defs"));
    const int result = parser.parse(r);
    return {result, r.calls};
}

std::string warning(int line, unsigned id, const std::string& text)
{
    return "W|The lib.defs parser encountered an error in library definition file /abs/lib.defs, at line " +
           std::to_string(line) + ": " + std::to_string(id) + " " + text + ".";
}

}  // namespace

TEST(LibDefFileParser, AcceptedLines)
{
    struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> calls;
    } cases[] = {
        {"empty file", "", {"F1"}},
        {"keywords in any case", "define a /p\nAssign a k v\ninclude x\n",
         {"D|a|/p|", "A|a|k|v|", "I|x|", "F4"}},
        {"trailing comment keeps its leading blank", "DEFINE a /p # note  \n", {"D|a|/p| note", "F2"}},
        {"a run of marks belongs to the comment", "DEFINE a /p ## x\n", {"D|a|/p|# x", "F2"}},
        {"a mark at the end of the line", "DEFINE a /p #\n", {"D|a|/p|", "F2"}},
        {"a mark at the end of the file", "DEFINE a /p #", {"D|a|/p|", "F2"}},
        {"mark inside a word", "DEFINE a /p#q\n", {"D|a|/p#q|", "F2"}},
        {"comment lines", "#\n   # indented\n##x\n#x # y\n", {"C|", "C| indented", "C|#x", "C|x # y", "F5"}},
        {"empty lines of white space", "\n  \t\nDEFINE a /p\n", {"E", "E", "D|a|/p|", "F4"}},
        {"no line feed at the end", "DEFINE a /p", {"D|a|/p|", "F2"}},
        {"tabs, carriage returns and other white space", "DEFINE\ta\t/p\r\nASSIGN a\vk\fv\r\n",
         {"D|a|/p|", "A|a|k|v|", "F3"}},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.bytes);
        EXPECT_EQ(p.result, 1) << c.what;
        EXPECT_EQ(p.calls, c.calls) << c.what;
    }
}

TEST(LibDefFileParser, RefusedLinesWarnOnceEachAndTheParseGoesOn)
{
    const std::string big(100, 'x');
    struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> calls;
    } cases[] = {
        {"extra word",
         "DEFINE a /p\n\nDEFINE a /p extra\nDEFINE b /q\n",
         {"D|a|/p|", "E", warning(3, tgcLibDefUnexpectedToken, "Unexpected token, \"extra\"."), "D|b|/q|", "F5"}},
        {"word glued to a mark",
         "DEFINE a /p #note\n",
         {warning(1, tgcLibDefUnexpectedToken, "Unexpected token, \"#note\"."), "F2"}},
        {"lone keyword", "DEFINE", {warning(1, tgcLibDefNoLibName, "Could not find a valid lib-name."), "F2"}},
        {"keyword as library name",
         "DEFINE include /p\n",
         {warning(1, tgcLibDefNoLibName, "Could not find a valid lib-name."), "F2"}},
        {"no path", "DEFINE a # c\n", {warning(1, tgcLibDefNoLibPath, "Could not find a valid lib-path."), "F2"}},
        {"keyword as attribute",
         "ASSIGN a DEFINE v\n",
         {warning(1, tgcLibDefNoAttrName, "Could not find a valid attr-name."), "F2"}},
        {"no value",
         "ASSIGN a k\nASSIGN a\n",
         {warning(1, tgcLibDefNoAttrVal, "Could not find a valid attr-val."),
          warning(2, tgcLibDefNoAttrName, "Could not find a valid attr-name."), "F3"}},
        {"no include path",
         "INCLUDE\n",
         {warning(1, tgcLibDefNoIncludePath, "Could not find a valid include-path."), "F2"}},
        {"statement without keyword",
         "mylib /p # c\nDEFINE b /q\n",
         {warning(1, tgcLibDefUnexpectedToken, "Unexpected token, \"mylib\"."), "D|b|/q|", "F3"}},
        {"a word holding a NUL byte is no argument",
         std::string("DEFINE a b\0c\nDEFINE\0 x y\n", 25),
         {warning(1, tgcLibDefUnexpectedToken, "Unexpected token, \"b\"."),
          warning(2, tgcLibDefUnexpectedToken, "Unexpected token, \"DEFINE\"."), "F3"}},
        {"a long foreign word is cut",
         big + " rest\n",
         {warning(1, tgcLibDefUnexpectedToken, "Unexpected token, \"" + big.substr(0, 64) + "...\"."), "F2"}},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.bytes);
        EXPECT_EQ(p.result, 0) << c.what;
        EXPECT_EQ(p.calls, c.calls) << c.what;
    }
}

TEST(LibDefFileParser, FailuresOfTheInterpreterAreReportedLikeSyntaxErrors)
{
    struct Refusing : Recorder {
        int doDEFINE(LibDefFileParser& p, const tgString& n, const tgString& path, const tgString& c) override
        {
            if (n == "bad")
                throw Error(tgcLibDefLibPathVariable, path.getData());
            return Recorder::doDEFINE(p, n, path, c);
        }
        int doINCLUDE(LibDefFileParser&, const tgString&, const tgString&) override { return 0; }
    } r;
    LibDefFileParser parser(std::string("DEFINE bad $X/p\nDEFINE good /p\n"), tgString("/abs/lib.defs"));
    EXPECT_EQ(parser.parse(r), 0);
    EXPECT_EQ(r.calls, (std::vector<std::string>{warning(1, tgcLibDefLibPathVariable,
                                                         "Invalid or undefined variable in library path, '$X/p'."),
                                                 "D|good|/p|", "F3"}));
    // An interpreter answering 0 lowers the result without a warning.
    Refusing quiet;
    LibDefFileParser second(std::string("INCLUDE x\n"), tgString("/abs/lib.defs"));
    EXPECT_EQ(second.parse(quiet), 0);
    EXPECT_EQ(quiet.calls, (std::vector<std::string>{"F2"}));
}

TEST(LibDefFileParser, MessagesFormatTheirArguments)
{
    const Error lone(tgcLibDefNoLibName);
    EXPECT_MSG(lone, tgcLibDefNoLibName, "Could not find a valid lib-name.");
    EXPECT_MSG(Error(tgcLibDefUnexpectedToken, "w"), tgcLibDefUnexpectedToken, "Unexpected token, \"w\".");
    EXPECT_EQ(lone.getMsgIdStartValue(), 3500u);
    EXPECT_EQ(lone.getMsgIdEndValue(), 3523u);
    EXPECT_STREQ(tgLibDefMsgs()[tgcLibDefMsgsUpperBound - 3500].getData(), "tgLibDefMsgs upper bound");
}
