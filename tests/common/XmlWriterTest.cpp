// XML writer layout, escaping and failures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestTempDir.h"
#include "tgMsgMatchers.h"
#include "tgPlugInStatusTable.h"
#include "XmlWriter.h"
#include "tgPlugInError.h"

using namespace tgCommon;

namespace {

TEST(XmlWriter, LayoutOfAnElementClosedAfterItsAttributes)
{
    TestTempDir dir;
    std::string file = dir.path() + "/a.plg";
    {
        XmlWriter w(file.c_str());
        w.beginOpenTag("plugin");
        w.attribute("lib", "x");
        w.attribute("directory", "d");
        w.closeTag("plugin");
    }
    EXPECT_EQ("<?xml version=\"1.0\"?>\n\n"
              "<plugin lib=\"x\"\n"
              "        directory=\"d\"/>\n",
              TestTempDir::read(file));
}

TEST(XmlWriter, NestedElementsContentAndEscaping)
{
    TestTempDir dir;
    std::string file = dir.path() + "/b.xml";
    XmlWriter w;
    w.open(file.c_str(), "2.0");
    w.beginOpenTag("lib");
    w.attribute("name", "a&b");
    w.endOpenTag();
    w.beginOpenTag("cell");
    w.attribute("v", "&<>\"'");
    w.attribute("w", "1");
    w.attribute("z", "2");
    w.endOpenTag();
    w.content("t<x>\n", true);
    w.closeTag("c&ll");
    w.beginOpenTag("empty");
    w.closeTag("empty");
    w.closeTag("lib");
    w.close();
    EXPECT_EQ("<?xml version=\"2.0\"?>\n\n"
              "<lib name=\"a&amp;b\">\n"
              "    <cell v=\"&amp;&lt;&gt;&quot;&apos;\"\n"
              "          w=\"1\"\n"
              "          z=\"2\">\n"
              "        t&lt;x&gt;\n"
              "    </c&amp;ll>\n"
              "    <empty/>\n"
              "</lib>\n",
              TestTempDir::read(file));
}

TEST(XmlWriter, CallersStreamGetsNoDeclarationAndIsNotDeleted)
{
    TestTempDir dir;
    std::string file = dir.path() + "/c.xml";
    std::ofstream out(file);
    {
        XmlWriter w(out);
        w.beginOpenTag("a");
        w.closeTag("a");
    }
    EXPECT_FALSE(out.is_open()) << "the writer closes the caller's file";
    EXPECT_EQ("<a/>\n", TestTempDir::read(file));
}

TEST(XmlWriter, OpenFailure)
{
    TestTempDir dir;
    std::string file = dir.path() + "/no/such/dir.xml";
    EXPECT_THROW_MSG(XmlWriter w(file.c_str()), IBase::cFail, "Fail: Error opening XML output file '" + file + "'.");
}

// A write that failed is reported when the file is closed, not lost.
TEST(XmlWriter, WriteFailureIsReportedAtClose)
{
    XmlWriter w;
    w.open("/dev/full");
    w.beginOpenTag("a");
    w.closeTag("a");
    EXPECT_THROW_MSG(w.close(), IBase::cFail, "Fail: Error writing XML output file.");
    w.close();  // nothing open any more: nothing to report
}

}  // namespace
