// Reading definition files into lists: what each statement creates, the
// refusals of single lines, INCLUDE chains, and how a file is written back.
#include <gtest/gtest.h>

#include "tgLibDefError.h"
#include "tgLibDefLink.h"
#include "tgLibDefTestUtil.h"

using namespace tgDMTest;

namespace {

struct Loader : ::testing::Test {
    Loader() { start(); }
    // Reads the file (included files too with follow) through the plug-in.
    tgLibDefList* read(const std::string& leaf, int follow = 1)
    {
        return tgLibDefLink::call([&](tgPlugIn::ILibDef* p) { return p->open(tgString((dir / leaf).c_str()), follow); });
    }
    tgLibDefList* listOf(const std::string& leaf) { return tgLibDefList::find(tgString((dir / leaf).c_str())); }
    std::string saved(tgLibDefList* list)
    {
        const std::string out = dir / "saved.out";
        list->saveAs(tgString(out.c_str()));
        return readFile(out);
    }
    std::string warning(const std::string& leaf, int line, unsigned id, const std::string& text)
    {
        return "The lib.defs parser encountered an error in library definition file " + (dir / leaf) + ", at line " +
               std::to_string(line) + ": " + std::to_string(id) + " " + text + ".";
    }
    TempDir dir;
    WarningRecorder warnings;
};

}  // namespace

TEST_F(Loader, StatementsMakeDefinitionsAndReferences)
{
    ::setenv("TGL_PROJ", "/proj", 1);
    writeFile(dir / "lib.defs",
              "DEFINE a ${TGL_PROJ}/a\nASSIGN a writePath scratch/a\nASSIGN a libMode readOnly\n"
              "ASSIGN a Writepath w\nASSIGN a k 1\nASSIGN a k 2\nDEFINE b rel/b\nINCLUDE inc.defs\n");
    tgLibDefList* list = read("lib.defs", 0);
    ASSERT_TRUE(list);
    EXPECT_EQ(describe(list), (std::vector<std::string>{
                                  "DEF a /proj/a wp=" + (dir / "scratch/a") + " readOnly Writepath=w k=2",
                                  "DEF b " + (dir / "rel/b") + " shared", "REF " + (dir / "inc.defs")}));
    EXPECT_TRUE(warnings.warnings.empty());
    // The file reads back as written, the repeated attribute once.
    EXPECT_EQ(saved(list), "DEFINE a ${TGL_PROJ}/a\nASSIGN a writePath scratch/a\nASSIGN a libMode readOnly\n"
                           "ASSIGN a Writepath w\nASSIGN a k 2\nDEFINE b rel/b\nINCLUDE inc.defs\n");
}

TEST_F(Loader, RefusedStatementsLeaveTheRestOfTheFile)
{
    ::unsetenv("TGL_NOPE");
    writeFile(dir / "lib.defs",
              "DEFINE a /a\nDEFINE a /other\nDEFINE b $TGL_NOPE/b\nASSIGN a libMode NonShared\n"
              "ASSIGN a writePath $TGL_NOPE/w\nASSIGN a libMode nonShared\nINCLUDE x.defs\nINCLUDE ./x.defs\n"
              "DEFINE c /c\n");
    tgLibDefList* list = read("lib.defs", 0);
    EXPECT_EQ(list, nullptr);
    list = listOf("lib.defs");
    ASSERT_TRUE(list);
    EXPECT_EQ(describe(list), (std::vector<std::string>{"DEF a /a nonShared", "REF " + (dir / "x.defs"),
                                                         "DEF c /c shared"}));
    EXPECT_EQ(warnings.texts(),
              (std::vector<std::string>{warning("lib.defs", 2, tgcLibDefExists,
                                                "The libDef object of the name a already exists in the list."),
                                        warning("lib.defs", 3, tgNativeLibDefPI::tgcLibDefLibPathVariable,
                                                "Invalid or undefined variable in library path, '$TGL_NOPE/b'."),
                                        warning("lib.defs", 4, tgcInvalidLibModeName, "Invalid libMode name."),
                                        warning("lib.defs", 5, tgNativeLibDefPI::tgcLibDefWritePathVariable,
                                                "Invalid or undefined variable in write path, '$TGL_NOPE/w'."),
                                        warning("lib.defs", 8, tgcLibDefListRefExists,
                                                "The reference to the libDefList at path " + (dir / "./x.defs") +
                                                    " already exists in the list.")}));
    for (const Warning& w : warnings.warnings) {
        EXPECT_EQ(w.list, list);
        EXPECT_EQ(w.type, tgcPlugInLibDefListWarningType);
    }
}

TEST_F(Loader, AssignBeforeDefineMakesAPlaceholderThatIsWrittenBack)
{
    writeFile(dir / "lib.defs", "ASSIGN x k 1\nASSIGN x libMode nonShared\nDEFINE a /a\n");
    tgLibDefList* list = read("lib.defs");
    ASSERT_TRUE(list);  // the undefined name is a warning, not a failed line
    EXPECT_EQ(warnings.texts(),
              (std::vector<std::string>{warning("lib.defs", 1, tgNativeLibDefPI::tgcLibDefUndefinedLib,
                                                "Undefined library name 'x' in ASSIGN statement.")}));
    EXPECT_EQ(describe(list), (std::vector<std::string>{"DEF a /a shared"}));
    EXPECT_EQ(saved(list), "ASSIGN x libMode nonShared\nASSIGN x k 1\nDEFINE a /a\n");

    // A DEFINE later in the file takes the placeholder's place.
    warnings.warnings.clear();
    writeFile(dir / "two.defs", "ASSIGN a k 1\nDEFINE a /a\nASSIGN a j 2\n");
    tgLibDefList* two = read("two.defs");
    ASSERT_TRUE(two);
    EXPECT_EQ(warnings.warnings.size(), 1u);
    EXPECT_EQ(describe(two), (std::vector<std::string>{"DEF a /a shared j=2"}));
    EXPECT_EQ(saved(two), "DEFINE a /a\nASSIGN a j 2\n");
}

TEST_F(Loader, IncludesAreReadAgainstTheirOwnDirectory)
{
    std::filesystem::create_directories(dir / "sub/deeper");
    writeFile(dir / "lib.defs", "DEFINE top lib\nINCLUDE sub/inc.defs # shared ones\n");
    writeFile(dir / "sub/inc.defs", "DEFINE inner lib\nINCLUDE deeper/last.defs\n");
    writeFile(dir / "sub/deeper/last.defs", "DEFINE last ../lib\n");
    tgLibDefList* list = read("lib.defs");
    ASSERT_TRUE(list);
    EXPECT_TRUE(warnings.warnings.empty());
    EXPECT_EQ(describe(list), (std::vector<std::string>{"DEF top " + (dir / "lib") + " shared",
                                                         "REF " + (dir / "sub/inc.defs")}));
    EXPECT_EQ(describe(listOf("sub/inc.defs")),
              (std::vector<std::string>{"DEF inner " + (dir / "sub/lib") + " shared",
                                        "REF " + (dir / "sub/deeper/last.defs")}));
    EXPECT_EQ(describe(listOf("sub/deeper/last.defs")),
              (std::vector<std::string>{"DEF last " + (dir / "sub/deeper/../lib") + " shared"}));
    EXPECT_EQ(saved(list), "DEFINE top lib\nINCLUDE sub/inc.defs # shared ones\n");
}

TEST_F(Loader, IncludesThatCannotBeReadLeaveTheList)
{
    writeFile(dir / "self.defs", "DEFINE a /a\nINCLUDE self.defs\nDEFINE b /b\n");
    writeFile(dir / "p.defs", "INCLUDE q.defs\n");
    writeFile(dir / "q.defs", "DEFINE q /q\nINCLUDE p.defs\n");
    writeFile(dir / "gone.defs", "INCLUDE missing.defs\nDEFINE a /a\n");
    struct {
        const char* file;
        std::vector<std::string> warnings;
        std::string written;
    } cases[] = {
        {"self.defs",
         {warning("self.defs", 2, tgNativeLibDefPI::tgcLibDefRecursiveInclude,
                  "Recursive INCLUDE file reference: " + (dir / "self.defs") + ".")},
         "DEFINE a /a\nDEFINE b /b\n"},
        {"p.defs",
         {warning("q.defs", 2, tgNativeLibDefPI::tgcLibDefRecursiveInclude,
                  "Recursive INCLUDE file reference: " + (dir / "p.defs") + ".")},
         "INCLUDE q.defs\n"},
        {"gone.defs",
         {warning("gone.defs", 1, tgNativeLibDefPI::tgcLibDefCannotReadInclude,
                  "Cannot read the INCLUDE file: " + (dir / "missing.defs") + ".")},
         "DEFINE a /a\n"},
    };
    for (const auto& c : cases) {
        warnings.warnings.clear();
        EXPECT_EQ(read(c.file), nullptr) << c.file;
        EXPECT_EQ(warnings.texts(), c.warnings) << c.file;
        EXPECT_EQ(saved(listOf(c.file)), c.written) << c.file;
    }
    // The included file's failure is reported against its own list.
    EXPECT_EQ(describe(listOf("q.defs")), (std::vector<std::string>{"DEF q /q shared"}));
    // Without following includes the reference stays and nothing is read.
    warnings.warnings.clear();
    tgLibDefList* kept = read("gone.defs", 0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(saved(kept), "INCLUDE missing.defs\nDEFINE a /a\n");
}

TEST_F(Loader, IncludeChainsAreBounded)
{
    // 40 files, each including the next: the chain stops with a refusal
    // instead of reading without end.
    for (int i = 0; i < 40; i++)
        writeFile(dir / ("f" + std::to_string(i) + ".defs"),
                  "DEFINE l" + std::to_string(i) + " /l\nINCLUDE f" + std::to_string(i + 1) + ".defs\n");
    writeFile(dir / "f40.defs", "");
    EXPECT_EQ(read("f0.defs"), nullptr);
    ASSERT_EQ(warnings.warnings.size(), 1u);
    EXPECT_EQ(warnings.warnings[0].text, warning("f31.defs", 2, tgNativeLibDefPI::tgcLibDefCannotReadInclude,
                                                 "Cannot read the INCLUDE file: " + (dir / "f32.defs") + "."));
    EXPECT_TRUE(listOf("f31.defs"));
    EXPECT_FALSE(listOf("f33.defs"));
}

TEST_F(Loader, ABadLineOfAnIncludedFileNamesThatFile)
{
    writeFile(dir / "lib.defs", "DEFINE a /a\nINCLUDE inc.defs\nDEFINE c /c\n");
    writeFile(dir / "inc.defs", "\nbogus\nDEFINE b /b\n");
    EXPECT_EQ(read("lib.defs"), nullptr);
    ASSERT_EQ(warnings.warnings.size(), 1u);
    EXPECT_EQ(warnings.warnings[0].text,
              warning("inc.defs", 2, tgNativeLibDefPI::tgcLibDefUnexpectedToken, "Unexpected token, \"bogus\"."));
    EXPECT_EQ(warnings.warnings[0].list, listOf("inc.defs"));
    EXPECT_EQ(describe(listOf("lib.defs")).size(), 3u);
    EXPECT_EQ(describe(listOf("inc.defs")), (std::vector<std::string>{"DEF b /b shared"}));
}
