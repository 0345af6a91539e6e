// XML reader: tokens, handler calls, errors and warnings; entity decoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTempDir.h"
#include "XmlEscape.h"
#include "XmlParser.h"

using namespace tgCommon;

namespace {

// Records every handler call as a short text.
class Recorder : public XmlParser {
public:
    std::vector<std::string> events;

    void error(ErrorCode c) override { events.push_back("error " + std::to_string(c)); }
    void warning(ErrorCode c) override { events.push_back("warning " + std::to_string(c)); }
    void beginXmlTag() override { events.push_back("xml"); }
    void endXmlTag() override { events.push_back("/xml"); }
    void beginOpenTag(const XmlValue& n) override { events.push_back(std::string("<") + n.str()); }
    void endOpenTag() override { events.push_back(">"); }
    void closeTag(const XmlValue& n) override { events.push_back(std::string("</") + n.str()); }
    void attribute(const XmlValue& n, const XmlValue& v) override
    {
        events.push_back(std::string(n.str()) + "=" + std::string(v.str(), v.length()));
    }
};

typedef std::vector<std::string> Events;

TEST(XmlParser, HandlerCalls)
{
    struct Case {
        const char* name;
        const char* text;
        Events events;
    } cases[] = {
        {"declaration only", "<?xml version=\"1.0\"?>", {"xml", "version=1.0", "/xml"}},
        {"self-closing element", "<plugin lib='x' directory=\"d\"/>",
         {"<plugin", "lib=x", "directory=d", ">", "</plugin"}},
        {"element with child",
         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<a k=\"1\">\n  <b/>\n</a>\n",
         {"xml", "version=1.0", "encoding=utf-8", "/xml", "<a", "k=1", ">", "<b", ">", "</b", "</a"}},
        {"blanks around equals and names with digits, colon, underscore",
         "<x a1:b_c = \"v\" />", {"<x", "a1:b_c=v", ">", "</x"}},
        {"quotes inside values", "<x a='say \"hi\"' b=\"it's\" c=\"q\\\"q\" d=\"back\\\\slash\"/>",
         {"<x", "a=say \"hi\"", "b=it's", "c=q\"q", "d=back\\slash", ">", "</x"}},
        {"entities in values are decoded", "<x a=\"&lt;&amp;&gt;&quot;&apos;\"/>",
         {"<x", "a=<&>\"'", ">", "</x"}},
        {"value broken by a line feed", "<x a=\"abc\ndef\"/>",
         {"<x", "warning 3", "a=abc", "warning 3", "error 2"}},
        {"value ended by the input", "<x a=\"abc", {"<x", "warning 3", "a=abc"}},
        {"backslash at the end of the input", "<x a=\"abc\\", {"<x", "warning 3", "a=abc"}},
        {"closing ?> after an element", "<x ?>", {"<x", "error 2", "/xml"}},
        {"bad characters are skipped", "<x # a=\"1\" / >", {"<x", "warning 1", "a=1", "warning 1", ">"}},
        {"text between tags", "<x>hello!</x>", {"<x", ">", "warning 1", "error 2", "error 2"}},
        {"< not followed by a name", "< =\"v\">", {"error 2", "error 2", ">"}},
        {"<? not followed by xml", "<?foo?>", {"error 2", "error 2", "/xml"}},
        {"</ without > ", "<a></a b", {"<a", ">", "</a", "error 2"}},
        {"attribute without value", "<a b c=\"1\"/>", {"<a", "error 2", "error 2", "error 2", ">", "</a"}},
        {"stray value", "<a \"v\"/>", {"<a", "error 2", ">", "</a"}},
        {"element name any case", "<PlugIn/>", {"<PlugIn", ">", "</PlugIn"}},
    };
    TestTempDir dir;
    for (const Case& c : cases) {
        Recorder r;
        r.parse(dir.write("in.xml", c.text).c_str());
        EXPECT_EQ(c.events, r.events) << c.name;
    }
}

TEST(XmlParser, MissingFileReportsOnlyTheOpenError)
{
    TestTempDir dir;
    Recorder r;
    r.parse((dir.path() + "/missing.xml").c_str());
    EXPECT_EQ(Events{"error 0"}, r.events);
}

TEST(XmlParser, ParsesSeveralFilesOneAfterAnother)
{
    TestTempDir dir;
    Recorder r;
    r.parse(dir.write("a.xml", "<a/>").c_str());
    r.parse(dir.write("b.xml", "<b/>").c_str());
    EXPECT_EQ((Events{"<a", ">", "</a", "<b", ">", "</b"}), r.events);
}

TEST(XmlParser, LineNumbersCountEveryLineFeedAndCarriageReturn)
{
    TestTempDir dir;
    struct LineRecorder : XmlParser {
        std::vector<int> lines;
        void beginOpenTag(const XmlValue&) override { lines.push_back(getLineNumber()); }
    } r;
    r.parse(dir.write("l.xml", "<a/>\n<b/>\r\n<c/>\r<d/>").c_str());
    // CR LF counts two.
    EXPECT_EQ((std::vector<int>{1, 2, 4, 5}), r.lines);
}

// A handler that throws ends the parse; the file is closed, so the parser can
// be used again.
TEST(XmlParser, HandlerExceptionPassesOn)
{
    TestTempDir dir;
    struct Thrower : Recorder {
        void beginOpenTag(const XmlValue& n) override
        {
            if (n == "stop")
                throw 42;
            Recorder::beginOpenTag(n);
        }
    } r;
    EXPECT_THROW(r.parse(dir.write("t.xml", "<stop/>").c_str()), int);
    r.parse(dir.write("u.xml", "<go/>").c_str());
    EXPECT_EQ((Events{"<go", ">", "</go"}), r.events);
}

TEST(XmlParser, Tokens)
{
    TestTempDir dir;
    // getNextToken reads the input that parse() opens, so the tokens are read
    // from inside a handler.
    struct Tokenizer : XmlParser {
        std::vector<std::pair<int, std::string>> tokens;
        void beginXmlTag() override
        {
            XmlValue v;
            for (Token t; (t = getNextToken(v)) != cTokEnd;)
                tokens.emplace_back(t, v.str());
            tokens.emplace_back(cTokEnd, v.str());
        }
    } t;
    t.parse(dir.write("k.xml", "<?xml < > <? ?> </ /> = name 'v' \"w\"").c_str());
    std::vector<std::pair<int, std::string>> expect = {
        {0, "<"}, {1, ">"}, {2, "<?"}, {3, "?>"}, {4, "</"}, {5, "/>"},
        {6, "="}, {7, "name"}, {8, "v"}, {8, "w"}, {9, ""}};
    EXPECT_EQ(expect, t.tokens);
    XmlParser plain;
    plain.parse((dir.path() + "/none").c_str());  // the default handlers ignore the error
}

TEST(XmlValue, CaseInsensitiveComparisonAndCopyRule)
{
    XmlValue upper("PLUGIN");
    XmlValue lower("plugin");
    EXPECT_TRUE(upper == lower);
    EXPECT_TRUE(upper == "plugin");
    EXPECT_FALSE(upper == "plugins");
    EXPECT_FALSE(upper == "plugi");
    EXPECT_TRUE(upper != "other");

    // Assignment from an equal value (but for case) keeps the own text.
    upper = lower;
    EXPECT_STREQ("PLUGIN", upper.str());
    XmlValue other("other");
    upper = other;
    EXPECT_STREQ("other", upper.str());
}

TEST(XmlValue, CapacityAndGrowth)
{
    XmlValue empty;
    EXPECT_EQ(0, empty.length());
    EXPECT_EQ(10, empty.capacity());
    XmlValue longer("0123456789abc");
    EXPECT_EQ(14, longer.capacity());
    XmlValue v;
    std::string expect;
    for (int i = 0; i < 25; ++i) {
        v += static_cast<char>('a' + i);
        expect += static_cast<char>('a' + i);
    }
    EXPECT_EQ(expect, v.str());
    EXPECT_EQ(25, v.length());
    EXPECT_EQ(40, v.capacity()) << "doubled from 10 to 20 to 40";
}

TEST(XmlEscape, DecodeAndEncode)
{
    struct Case {
        const char* in;
        const char* out;
    } decode[] = {
        {"&#38;#60;", "<"},
        {"&#38;", "&"},
        {"&#38;#38;", "&"},
        {"&quot;&#34;&apos;&#39;", "\"\"''"},
        {"&lt;&#60;&gt;&#62;&amp;", "<<>>&"},
        // Entries apply one after another over the whole text.
        {"&amp;lt;", "<"},
        {"a &amp;amp; b", "a &amp; b"},
        {"no entities", "no entities"},
        {"&unknown;", "&unknown;"},
        {"", ""},
    };
    for (const Case& c : decode)
        EXPECT_STREQ(c.out, XmlEscapeDecode(c.in).str()) << c.in;

    Case encode[] = {
        {"<&", "&lt;&amp;"},
        {"&\"'<>", "&amp;&quot;&apos;&lt;&gt;"},
        {"&amp;", "&amp;amp;"},
        {"plain", "plain"},
    };
    for (const Case& c : encode)
        EXPECT_STREQ(c.out, XmlEscapeEncode(c.in).str()) << c.in;

    // A copy keeps the converted text and is not converted again.
    XmlEscapeDecode d("&amp;amp;");
    XmlEscapeDecode copy(d);
    EXPECT_STREQ("&amp;", copy.str());
}

}  // namespace
