// Plug-in description files: search, reading and errors; shared libraries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PlugInDef.h"
#include "SharedLib.h"
#include "tgMsgMatchers.h"
#include "tgPlugInStatusTable.h"
#include "TestTempDir.h"
#include "tgPlugInMgr.h"

using namespace tgCommon;

namespace {

typedef std::vector<std::pair<std::string, std::string>> Attrs;

// Each case is a description file and the attributes read from it (name and
// value); names absent from the file are listed with the value "-".
TEST(PlugInDef, ReadingAttributes)
{
    TestTempDir dir;
    setenv("TG_PLUGIN_PATH", dir.path().c_str(), 1);
    struct Case {
        const char* name;
        const char* text;
        Attrs attrs;
    } cases[] = {
        {"element name any case, blanks around =", "<plugIn lib = \"a\" />", {{"lib", "a"}}},
        {"attribute names are case-sensitive", "<plugin Lib=\"a\" treatAs=\"T\"/>",
         {{"Lib", "a"}, {"lib", "-"}, {"treatAs", "T"}}},
        {"a second lib keeps the first", "<plugin lib=\"first\" lib=\"second\"/>", {{"lib", "first"}}},
        {"attributes of other elements are ignored",
         "<other lib=\"x\" directory=\"y\"/><PLUGIN treatAs=\"T\"></plugin><late lib=\"z\"/>",
         {{"lib", "-"}, {"directory", "-"}, {"treatAs", "T"}}},
        {"declaration attributes are ignored, others kept",
         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<plugin lib='a' daemonStarter='prog -x'/>\n",
         {{"version", "-"}, {"encoding", "-"}, {"lib", "a"}, {"daemonStarter", "prog -x"}}},
        {"backslashes and entities in values",
         "<plugin lib=\"a\" directory=\"C:\\\\x\\\\y\" info=\"&lt;&amp;&gt;\"/>",
         {{"directory", "C:\\x\\y"}, {"info", "<&>"}}},
        {"attributes inside the element up to its end",
         "<plugin lib=\"a\"><child extra=\"1\"/></plugin>", {{"lib", "a"}, {"extra", "1"}}},
        {"warnings are ignored", "# <plugin lib=\"a\" / >", {{"lib", "a"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string classId = "Def" + std::to_string(n++);
        dir.write(classId + ".plg", c.text);
        PlugInDef def(classId);
        EXPECT_EQ(dir.path() + "/" + classId + ".plg", def.getPlugInFile());
        def.load();
        for (const auto& [name, expect] : c.attrs) {
            std::string value = "-";
            EXPECT_EQ(expect != "-", def.getAttrValue(name, value)) << c.name << ": " << name;
            EXPECT_EQ(expect, value) << c.name << ": " << name;
        }
    }
}

TEST(PlugInDef, Accessors)
{
    TestTempDir dir;
    setenv("TG_PLUGIN_PATH", dir.path().c_str(), 1);
    dir.write("Acc.plg", "<plugin lib=\"L\" directory=\"D\" treatAs=\"T\"/>");
    PlugInDef def("Acc");
    def.load();
    std::string v;
    EXPECT_TRUE(def.getLibBaseName(v));
    EXPECT_EQ("L", v);
    EXPECT_TRUE(def.getLibDir(v));
    EXPECT_EQ("D", v);
    EXPECT_TRUE(def.getTreatAs(v));
    EXPECT_EQ("T", v);
    def.setAttrValue("lib", "other");
    def.setAttrValue("new", "N");
    def.getLibBaseName(v);
    EXPECT_EQ("L", v) << "setAttrValue keeps a present name";
    EXPECT_TRUE(def.getAttrValue("new", v));
    EXPECT_EQ("N", v);
    PlugInDef copy(def);
    EXPECT_EQ(def.getPlugInFile(), copy.getPlugInFile());
    EXPECT_EQ("Acc", copy.getClassId());
    EXPECT_TRUE(copy.getAttrValue("new", v));
}

TEST(PlugInDef, FileErrors)
{
    TestTempDir dir;
    setenv("TG_PLUGIN_PATH", dir.path().c_str(), 1);
    std::string noLib = dir.write("NoLib.plg", "<plugin directory=\"x\" Lib=\"y\"/>");
    EXPECT_THROW_MSG(
        PlugInDef("NoLib").load(), IBase::cPlugInFileError,
        "Error in Plug-in Registration File: The plug-in file \"" + noLib + "\" does not specify the 'lib' attribute.");
    std::string bad = dir.write("Bad.plg", "<plugin lib=\"a\" = />");
    EXPECT_THROW_MSG(PlugInDef("Bad").load(), IBase::cPlugInFileError, "Error in Plug-in Registration File: " + bad);
    EXPECT_THROW_MSG(PlugInDef("Missing").load(), IBase::cPlugInFileNotFound,
                     "Plug-in Registration File Not Found: Plug-in file 'Missing.plg', using plug-in search path '" +
                         dir.path() + "'.");
}

TEST(PlugInDef, MissingFileWithoutSearchPath)
{
    unsetenv("TG_PLUGIN_PATH");
    EXPECT_STREQ("", tgPlugInMgr::getPlugInMgr()->getPlugInSearchPath());
    PlugInDef def("NoSuchClass");
    EXPECT_EQ(std::string(TG_STAGE_PLUGIN_DIR) + "/NoSuchClass.plg", def.getPlugInFile());
    EXPECT_THROW_MSG(def.load(), IBase::cPlugInFileNotFound,
                     "Plug-in Registration File Not Found: Plug-in file " TG_STAGE_PLUGIN_DIR "/NoSuchClass.plg");
}

TEST(PlugInDef, SearchOrder)
{
    TestTempDir dir;
    std::string first = dir.path() + "/first";
    std::string second = dir.path() + "/second";
    std::string empty = dir.path() + "/empty";
    dir.write("first/Both.plg", "<plugin lib=\"1\"/>");
    dir.write("second/Both.plg", "<plugin lib=\"2\"/>");
    dir.write("second/Second.plg", "<plugin lib=\"2\"/>");
    dir.write("empty/none", "");
    // Empty entries anywhere are skipped.
    std::string path = "::" + empty + "::" + first + ":" + second + ":";
    setenv("TG_PLUGIN_PATH", path.c_str(), 1);
    EXPECT_EQ(path, tgPlugInMgr::getPlugInMgr()->getPlugInSearchPath());

    struct Case {
        const char* classId;
        std::string file;
    } cases[] = {
        {"Both", first + "/Both.plg"},
        {"Second", second + "/Second.plg"},
        // Nowhere on the path: the install's plug-in directory.
        {"Nowhere", std::string(TG_STAGE_PLUGIN_DIR) + "/Nowhere.plg"},
    };
    for (const Case& c : cases) {
        std::string file;
        PlugInDef::findPlugInFile(c.classId, file);
        EXPECT_EQ(c.file, file) << c.classId;
    }
    EXPECT_THROW_MSG(
        PlugInDef("Nowhere").load(), IBase::cPlugInFileNotFound,
        "Plug-in Registration File Not Found: Plug-in file 'Nowhere.plg', using plug-in search path '" + path + "'.");
}

// The search path is read once per process.
TEST(PlugInDef, SearchPathIsReadOnce)
{
    setenv("TG_PLUGIN_PATH", "/one", 1);
    EXPECT_STREQ("/one", tgPlugInMgr::getPlugInMgr()->getPlugInSearchPath());
    setenv("TG_PLUGIN_PATH", "/two", 1);
    EXPECT_STREQ("/one", tgPlugInMgr::getPlugInMgr()->getPlugInSearchPath());
    EXPECT_STREQ(".plg", tgPlugInMgr::getPlugInExt());
}

class TestLib : public SharedLib {
public:
    TestLib(const char* name, const std::string& path) : SharedLib(name) { m_path = path; }
};

TEST(SharedLib, NamesAndPaths)
{
    SharedLib lib("tgX");
    std::string name;
    lib.getName(name);
    EXPECT_EQ("libtgX.so", name);
    EXPECT_STREQ("libtgX.so", lib.getPath());
}

TEST(SharedLib, OpenSymbolClose)
{
    TestLib lib("tgTestNoEntry", TG_TEST_ARTIFACT_DIR "/plugins/libtgTestNoEntry.so");
    EXPECT_THROW_MSG(lib.getSymbol("x"), IBase::cNotFound, "Not Found: The shared library is not open\n");
    EXPECT_THROW_MSG(lib.close(), IBase::cNotFound, "Not Found: The shared library is not open\n");
    lib.open();
    EXPECT_NE(nullptr, lib.getSymbol("tgTestNoEntryLiveObjects"));
    EXPECT_EQ(nullptr, lib.getSymbol("getClassObject"));
    EXPECT_EQ(0, lib.close());
    EXPECT_THROW_MSG(lib.close(), IBase::cNotFound, "Not Found: The shared library is not open\n");
}

TEST(SharedLib, LoadFailure)
{
    TestTempDir dir;
    std::string path = dir.path() + "/libnothere.so";
    TestLib lib("nothere", path);
    EXPECT_THROW_MSG(
        lib.open(), IBase::cSharedLibNotFound,
        ::testing::AllOf(::testing::StartsWith("Shared Library Not Found: Error loading library '" + path + "'. "),
                         ::testing::HasSubstr("No such file")));
    // A file that is no library.
    std::string junk = dir.write("libjunk.so", "not a library");
    TestLib bad("junk", junk);
    EXPECT_THROW_MSG(
        bad.open(), IBase::cSharedLibNotFound,
        std::string("Shared Library Not Found: Error loading library '") + junk + "'. " + junk + ": file too short");
}

}  // namespace
