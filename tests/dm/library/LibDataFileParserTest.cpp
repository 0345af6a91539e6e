#include <gtest/gtest.h>

#include <fstream>

#include "LibDataFileParser.h"
#include "tgDMMsgTable.h"
#include "tgDMTestUtil.h"
#include "tgLibData.h"
#include "tgMsgMatchers.h"

using namespace tgDMTest;

namespace {

struct Parsed {
    std::string system;
    std::vector<std::string> attrs;  // "name=value"
};

Parsed parse(const std::string& text)
{
    TempDir dir;
    std::ofstream(dir / ".tglib") << text;
    tgString system;
    tgDMAttrArray attrs;
    tgLibData::getAttrsFromFile(tgString(dir.str().c_str()), name("l"), system, attrs);
    Parsed p{system.getData(), {}};
    for (tgUInt4 i = 0; i < attrs.getNumElements(); i++)
        p.attrs.push_back(std::string(attrs[i].name.getData()) + "=" + attrs[i].value.getData());
    return p;
}

}  // namespace

TEST(LibDataFileParser, TheSystemElementCountsOnlyAfterItsLibraryElement)
{
    struct Case {
        const char* text;
        const char* system;
        std::vector<std::string> attrs;
    };
    const Case cases[] = {
        {"<Library DMSystem=\"sys\" Name=\"x\"><sys a=\"1\" b=\"2\"/></Library>", "sys", {"a=1", "b=2"}},
        {"<library dmsystem=\"Sys\"><SYS a=\"1\"/></library>", "Sys", {"a=1"}},
        {"<sys a=\"0\"/><Library DMSystem=\"sys\"><sys a=\"1\"/></Library>", "sys", {"a=1"}},
        {"<Library DMSystem=\"sys\"><sys a=\"1\" a=\"2\"/></Library>", "sys", {"a=1", "a=2"}},
        // A second Library element wins; attributes of every system
        // element met are collected.
        {"<Library DMSystem=\"one\"><one a=\"1\"/></Library><Library DMSystem=\"two\"><two b=\"2\"/></Library>",
         "two",
         {"a=1", "b=2"}},
        {"<Library><sys a=\"1\"/></Library>", "", {}},
        {"<Library DMSystem=\"a&amp;b\"/>", "a&b", {}},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.text);
        EXPECT_EQ(p.system, c.system) << c.text;
        EXPECT_EQ(p.attrs, c.attrs) << c.text;
    }
}

TEST(LibDataFileParser, MissingEmptyOrDirectoryFilesMeanTheDefaultSystem)
{
    TempDir dir;
    tgString system;
    tgLibData::getPlugInFromFile(tgString(dir.str().c_str()), system);
    EXPECT_STREQ(system.getData(), "tgDMFileSys");
    std::filesystem::create_directory(dir / ".tglib");
    tgLibData::getPlugInFromFile(tgString(dir.str().c_str()), system);
    EXPECT_STREQ(system.getData(), "tgDMFileSys");
    EXPECT_TRUE(tgLibData::existsOnDisk(tgString(dir.str().c_str())));
    EXPECT_FALSE(tgLibData::existsOnDisk(tgString((dir / "nothing").c_str())));
    EXPECT_EQ(parse("").system, "tgDMFileSys");
}

TEST(LibDataFileParser, MalformedFilesRaiseTheSyntaxError)
{
    EXPECT_THROW_MSG(parse("<Library DMSystem=\"x\" b c=\"1\"/>"), tgcLibDataFileSyntax);
    EXPECT_THROW_MSG(([] {
                         LibDataFileParser p;
                         tgString n, s;
                         p.getNames("/nonexistent/.tglib", n, s);
                     })(),
                     tgcCannotOpenLibDataFile, "Cannot open .tglib file in the library.");
}
