// The plug-in object on its own: component rules, attributes, data paths,
// cache and temporary files, the log of every operation, the replay of other
// clients' actions, and access and locks against scripted server replies.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FactoryBase.h"
#include "IVersion.h"
#include "tgDMTurboDBOut.h"
#include "tgDMTurboDB.h"
#include "tgDMTurboException.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboMsgTable.h"
#include "tgDMTurboPlugInTestUtil.h"
#include "tgMsgMatchers.h"

using namespace tgDMTurbo;
using namespace tgDMTurboTest;
using tgCommon::SPtr;

namespace {

std::string replyOf(char status, const std::string& rest = "")
{
    return frame(cGetAccess, std::string(1, status) + rest);
}

}  // namespace

TEST(tgDMTurboPlugIn, ComponentRules)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    EXPECT_EQ(1u, p.addRef());
    EXPECT_EQ(1u, p.getRefCount());
    EXPECT_EQ(1u, p.release());

    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(tgCommon::IBase::cNoInterface, p.queryInterface(tgPlugIn::IID_IVersion, &out));
    EXPECT_EQ(nullptr, out);
    ASSERT_EQ(tgCommon::IBase::cOK, p.queryInterface(tgPlugIn::IID_ILocking, &out));
    EXPECT_EQ(static_cast<tgPlugIn::ILocking*>(&p), out);
    EXPECT_NE(static_cast<void*>(static_cast<tgPlugIn::ILib*>(&p)), out);
    EXPECT_EQ(1u, p.release());  // the query counted one reference

    uint32_t metric = 7;
    EXPECT_TRUE(p.getMetric("MaxCellViews", metric));
    EXPECT_EQ(1048575u, metric);
    EXPECT_TRUE(p.getMetric("MaxNameLength", metric));
    EXPECT_EQ(4096u, metric);
    EXPECT_FALSE(p.getMetric("maxNameLength", metric));
    EXPECT_EQ(4096u, metric);
    double real = 0;
    EXPECT_FALSE(p.getMetric("MaxCellViews", real));
    EXPECT_TRUE(p.queryCapability("PreservesFollowers"));
    EXPECT_TRUE(p.queryCapability("SupportsViewFiles"));
    EXPECT_FALSE(p.queryCapability("x"));

    tgCommon::IString* name = nullptr;
    p.getDMSystemName(name);
    EXPECT_STREQ("tgDMTurbo", name->str());
    EXPECT_EQ(0u, name->release());

    tgCommon::Factory<PlugIn> factory;
    EXPECT_EQ(tgCommon::IBase::cNoInterface, factory.createInstance(nullptr, tgPlugIn::IID_IVersion, &out));
    EXPECT_EQ(nullptr, out);
}

TEST(tgDMTurboPlugIn, AttributesAndTheAttributeFile)
{
    PlugInFixture f;
    tgPlugIn::IAttrIter* list = nullptr;
    f.p().getAttributes(list);
    std::string host = f.p().getLibAttrs().serverInfo.hostName;
    EXPECT_EQ((std::vector<std::string>{"libReadOnly=No", "serverHostName=" + host, "serverPortNum=55576",
                                        "serverLibPath=" + f.libPath, "serverLogVerbosity=1",
                                        "maxFilesPerDataDir=10000"}),
              attrList(list));

    f.p().getLibAttrs().createAttrFile();
    std::string pad(std::string("    <tgDMTurbo ").size(), ' ');
    EXPECT_EQ("<?xml version=\"1.0\"?>\n\n<Library DMSystem=\"tgDMTurbo\">\n    <tgDMTurbo libReadOnly=\"No\"\n" + pad +
                  "serverLibPath=\"" + f.libPath + "\"\n" + pad + "serverLogVerbosity=\"1\"\n" + pad +
                  "maxFilesPerDataDir=\"10000\"/>\n</Library>\n",
              ScratchDir::read(f.libPath + "/.tglib"));

    // Server attributes are fixed; the same value is accepted.
    std::string before = ScratchDir::read(f.libPath + "/.tglib");
    f.p().setAttributes(attrs({{"serverPortNum", "055576"}, {"maxFilesPerDataDir", "3"}}).get());
    EXPECT_EQ(10000u, f.p().getLibAttrs().maxFilesPerDataDir);
    std::string text;
    EXPECT_THROW_MSG(f.p().setAttributes(attrs({{"libReadOnly", "Yes"}, {"serverPortNum", "55577"}}).get()),
                     tgcTurboAttrFixed, "Cannot change the value for attribute 'serverPortNum'.");
    EXPECT_TRUE(f.p().getLibAttrs().libReadOnly);  // what came before the refused one stays
    EXPECT_EQ(before, ScratchDir::read(f.libPath + "/.tglib"));
}

TEST(tgDMTurboPlugIn, AttributeValuesAtInit)
{
    for (auto [value, readOnly] : std::vector<std::pair<const char*, bool>>{{"yes", true}, {"YES", true}, {"true", false}}) {
        PlugInFixture f(std::vector<std::pair<std::string, std::string>>{{"libReadOnly", value}});
        EXPECT_EQ(readOnly, f.p().getLibAttrs().libReadOnly) << value;
    }
    {
        // Log files name files of the server's directory, nothing else;
        // version control only from the allowed systems.
        PlugInFixture f({{"serverLogFileName", "../../.profile"}, {"VCSystem", "someVC"},
                         {"serverHostName", "h2"}, {"serverPortNum", "1234"}, {"maxFilesPerDataDir", "7"}});
        EXPECT_EQ("server.slog", f.p().getLibAttrs().logFileName);
        EXPECT_FALSE(f.p().getLibAttrs().hasVersionControl());
        EXPECT_EQ(7u, f.p().getDataFiles().getMaxFilesPerDataDir());
        tgPlugIn::IAttrIter* list = nullptr;
        f.p().getAttributes(list, 1);
        EXPECT_EQ((std::vector<std::string>{"libReadOnly=No", "serverHostName=h2", "serverPortNum=1234",
                                            "serverLibPath=" + f.libPath, "serverLogVerbosity=1",
                                            "maxFilesPerDataDir=7"}),
                  attrList(list));
    }
    // Data paths divide by the files per directory: 0 is refused.
    for (const char* bad : {"0", "-3", "x"}) {
        QuietLockDaemon daemon;
        LockDaemon* previous = LockDaemon::set(&daemon);
        SPtr<tgPlugIn::ILib> p(new PlugIn);
        EXPECT_THROW_MSG(
            p->init("lib", "/tmp", tgPlugIn::cSharedMode, "", nullptr, attrs({{"maxFilesPerDataDir", bad}}).get()),
            tgcTurboTgException, ::testing::HasSubstr("#36: "))
            << bad;
        LockDaemon::set(previous);
    }
}

TEST(tgDMTurboPlugIn, DataPathsAndNumbers)
{
    PlugInFixture f;
    DataFiles& files = f.p().getDataFiles();
    const std::pair<uint32_t, const char*> paths[] = {{0, "f000000000"},          {9999, "f000009999"},
                                                       {10000, "d0001/f000010000"}, {19999, "d0001/f000019999"},
                                                       {20000, "d0002/f000020000"}, {25000, "d0002/f000025000"}};
    for (auto [n, path] : paths)
        EXPECT_EQ(path, files.relativePath(n));

    auto cv = f.cellView("c", "layout", "maskLayout");
    f.p().fileCreate("layout.tg", cv.get(), true);
    f.p().fileCreate("notes", cv.get(), false);
    // Made again under the same names, a file keeps its number.
    f.p().fileCreate("notes", cv.get(), false);
    tgCommon::IString* path = nullptr;
    f.p().getPath(f.file(cv.get(), "notes").get(), path);
    EXPECT_STREQ("f000000001", path->str());
    path->release();
    EXPECT_EQ(2u, files.nextFileNum());
    EXPECT_EQ((std::vector<std::string>{"a1B layout.tg #0 c layout maskLayout", "a13 notes #1 c layout maskLayout",
                                        "a13 notes #1 c layout maskLayout"}),
              logLines(f.p()));

    // A file the back end never numbered has no data path of its own.
    EXPECT_THROW_MSG(f.p().getPath(f.file(cv.get(), "unknown").get(), path), tgcTurboObjectNotFound);

    // The file that takes number 10000 makes its data directory first.
    files.nextFileNum() = 10000;
    f.p().fileCreate("big", cv.get(), false);
    EXPECT_TRUE(std::filesystem::is_directory(f.libPath + "/d0001"));
}

TEST(tgDMTurboPlugIn, CacheFiles)
{
    const struct {
        const char* path;
        bool is;
        const char* host;
        uint64_t pid;
    } names[] = {
        {"/a.b/lib/f000000012.alpha.beta.4711.tgcache", true, "alpha.beta", 4711},
        {"f000000012.h.0.tgcache", false, "", 0},
        {"f000000012.h..tgcache", false, "", 0},
        {".tgcache", false, "", 0},
        {"f000000012.77.tgcache", true, "", 77},
    };
    for (const auto& n : names) {
        tgCommon::ProcInfo process;
        EXPECT_EQ(n.is, DataFiles::isCacheFile(n.path, process)) << n.path;
        if (n.is) {
            EXPECT_STREQ(n.host, process.getHostName()) << n.path;
            EXPECT_EQ(n.pid, process.getId()) << n.path;
        }
    }

    PlugInFixture f;
    auto cv = f.cellView("c", "layout", "maskLayout");
    f.p().fileCreate("layout.tg", cv.get(), true);
    auto file = f.file(cv.get(), "layout.tg", true);
    ScratchDir::write(f.libPath + "/f000000000", "data");
    tgCommon::ProcInfo self, other;
    self.setThisProcess();
    other.set("otherhost", 99);
    DataFiles& files = f.p().getDataFiles();
    EXPECT_EQ(0, files.getCacheStatus(file.get(), self));

    tgCommon::IString* cache = nullptr;
    ASSERT_TRUE(f.p().fileGetCache(file.get(), cache));
    EXPECT_EQ(DataFiles::getCachePath(f.libPath + "/f000000000", self), cache->str());
    EXPECT_EQ(1, files.getCacheStatus(file.get(), self));
    EXPECT_EQ(2, files.getCacheStatus(file.get(), other));
    std::string otherCache = DataFiles::getCachePath(f.libPath + "/f000000000", other);
    ASSERT_EQ(0, link((f.libPath + "/f000000000").c_str(), otherCache.c_str()));
    EXPECT_EQ(2, files.getCacheStatus(file.get(), self));  // two processes
    EXPECT_TRUE(f.p().hasCacheFiles(file.get(), true));

    f.p().fileReleaseCache(file.get(), cache->str());
    cache->release();
    unlink(otherCache.c_str());
    EXPECT_EQ(0, files.getCacheStatus(file.get(), self));
    std::vector<std::string> lines = logLines(f.p());
    ASSERT_EQ(3u, lines.size());
    std::string identity = std::string(self.getHostName()) + ":" + std::to_string(self.getId());
    EXPECT_EQ("g1B layout.tg " + identity + " c layout maskLayout", lines[1]);
    EXPECT_EQ("c1B layout.tg " + identity + " c layout maskLayout", lines[2]);
}

TEST(tgDMTurboPlugIn, TemporaryFiles)
{
    PlugInFixture f;
    tgCommon::ProcInfo self;
    self.setThisProcess();
    std::string stamp;
    DataFiles::getTimeStr(stamp);
    std::string a = f.libPath + "/" + self.getHostName() + "." + std::to_string(self.getId()) + "." + stamp + ".tmp.a";
    ScratchDir::write(a, "");
    tgCommon::IString* path = nullptr;
    f.p().getTempFile(nullptr, true, path);
    std::string made = path->str();
    path->release();
    // The "a" candidate of this second was taken (unless the clock moved on).
    if (made.substr(0, made.size() - 1) == a.substr(0, a.size() - 1)) {
        EXPECT_EQ('b', made.back());
    }
    struct stat info;
    ASSERT_EQ(0, lstat(made.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);

    // Beside the data of a numbered file, named after it.
    auto cv = f.cellView("c", "layout", "maskLayout");
    f.p().getDataFiles().nextFileNum() = 10000;
    f.p().fileCreate("layout.tg", cv.get(), true);
    f.p().getTempFile(f.file(cv.get(), "layout.tg", true).get(), true, path);
    std::string beside = f.libPath + "/d0001/layout.tg.";
    EXPECT_EQ(beside, std::string(path->str()).substr(0, beside.size()));
    path->release();

    // A write path that cannot be a directory.
    PlugInFixture g;
    ScratchDir::write(g.dir / "plain", "x");
    g.p().init("lib", g.libPath.c_str(), tgPlugIn::cSharedMode, (g.dir / "plain/sub").c_str(), g.access, nullptr);
    EXPECT_THROW_MSG(
        g.p().getTempFile(nullptr, true, path), tgcTurboCannotCreateTempFile,
        ::testing::StartsWith("Unable to create temp file for write at path " + (g.dir / "plain/sub") + "."));
}

TEST(tgDMTurboPlugIn, EveryCandidateTaken)
{
    PlugInFixture f;
    tgCommon::ProcInfo self;
    self.setThisProcess();
    // Every name of the next seconds, in all three passes.
    std::string prefix = f.libPath + "/" + self.getHostName() + "." + std::to_string(self.getId()) + ".";
    time_t now = time(nullptr);
    for (time_t t = now; t < now + 6; ++t) {
        char stamp[32];
        struct tm local;
        localtime_r(&t, &local);
        strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
        for (int pass = 0; pass < 3; ++pass) {
            std::string s = stamp;
            s[0] = static_cast<char>(s[0] + pass);
            for (char letter = 'a'; letter <= 'z'; ++letter)
                close(open((prefix + s + ".tmp." + letter).c_str(), O_CREAT | O_WRONLY, 0600));
        }
    }
    tgCommon::IString* path = nullptr;
    EXPECT_THROW_MSG(f.p().getTempFile(nullptr, false, path), tgcTurboCannotCreateTempFile,
                     ::testing::HasSubstr(".tmp.*."));
}

TEST(tgDMTurboPlugIn, OperationsAreLogged)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    p.cellCreate("c");
    p.cellCreate("c");
    p.viewCreate("v", "vt");
    p.cellViewCreate("c", "v", "vt");
    auto cell = f.cell("c");
    auto lib = f.access->getDMLib();
    p.fileCreate("libfile", lib.get(), false);
    p.fileCreate("cellfile", cell.get(), false);
    auto cv = f.cellView("c", "v", "vt");
    p.fileCreate("vt", cv.get(), true);
    auto leader = f.file(cv.get(), "vt", true);
    auto follower = f.file(cv.get(), "fol", false, leader.get());
    p.filePostSetLeader(follower.get());
    p.fileDestroy(follower.get());
    p.cellViewDestroy(cv.get());
    p.cellDestroy(cell.get());
    char buffer[8] = "keep";
    EXPECT_FALSE(p.cellViewFindViewType("c", "v", buffer));
    EXPECT_STREQ("keep", buffer);
    EXPECT_FALSE(p.cellFind("c"));
    EXPECT_TRUE(p.fileValidate("x", cell.get()));
    EXPECT_EQ((std::vector<std::string>{
                  "a01 c", "a01 c", "a02 v vt", "a03 c v vt", "a10 libfile #0", "a11 cellfile #1 c",
                  "a1B vt #2 c v vt", "l1F fol vt c v vt", "r13 fol c v vt", "r03 c v vt", "r01 c"}),
              logLines(p));
    EXPECT_TRUE(p.exists(follower.get(), tgPlugIn::cAutoSave) == false);
    EXPECT_THROW_MSG(p.fileCreate(follower.get(), tgPlugIn::cCriticalSave), tgcTurboSaveRecoverUnsupported);
}

TEST(tgDMTurboPlugIn, ChangeOfViewMovesTheDataFiles)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    auto oldCv = f.cellView("c", "v1", "maskLayout");
    p.fileCreate("maskLayout", oldCv.get(), true);  // number 0
    p.fileCreate("notes", oldCv.get(), false);      // number 1
    ScratchDir::write(f.libPath + "/f000000000", "primary");
    ScratchDir::write(f.libPath + "/f000000001", "notes");
    p.getLog().clear(0);

    auto* files = new tgCommon::ArrayIter<tgPlugIn::IDMFileIter, SPtr<tgPlugIn::IDMFile>>;
    SPtr<tgPlugIn::IDMFileIter> held(files);
    auto cv = f.cellView("c", "v1", "maskLayout", files);
    // The listed files name another description of the cell view: the
    // description that lists them would otherwise hold itself.
    auto primary = f.file(oldCv.get(), "maskLayout", true);
    auto notes = f.file(oldCv.get(), "notes");
    files->add(primary.get());
    files->add(notes.get());
    SPtr<tgPlugIn::IView> newView(new tgPlugIn::View("v2", "maskLayout", nullptr));
    p.cellViewPreSetView(cv.get(), newView.get(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"a03 c v2 maskLayout", "a1B maskLayout #2 c v2 maskLayout",
                                        "r1B maskLayout c v1 maskLayout", "a13 notes #3 c v2 maskLayout",
                                        "r13 notes c v1 maskLayout", "r03 c v1 maskLayout"}),
              logLines(p));
    EXPECT_EQ("primary", ScratchDir::read(f.libPath + "/f000000002"));
    EXPECT_EQ("notes", ScratchDir::read(f.libPath + "/f000000003"));
    EXPECT_FALSE(std::filesystem::exists(f.libPath + "/f000000000"));
}

TEST(tgDMTurboPlugIn, ChangeOfViewWithFollowersAndAFailedMove)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    auto oldCv = f.cellView("c", "v1", "vt");
    p.fileCreate("vt", oldCv.get(), true);   // 0
    p.fileCreate("f1", oldCv.get(), false);  // 1
    p.fileCreate("f2", oldCv.get(), false);  // 2
    for (const char* n : {"f000000000", "f000000001", "f000000002"})
        ScratchDir::write(f.libPath + "/" + n, n);
    p.getLog().clear(0);

    auto* followers = new tgCommon::ArrayIter<tgPlugIn::IDMFileIter, SPtr<tgPlugIn::IDMFile>>;
    SPtr<tgPlugIn::IDMFileIter> followersHeld(followers);
    auto* files = new tgCommon::ArrayIter<tgPlugIn::IDMFileIter, SPtr<tgPlugIn::IDMFile>>;
    SPtr<tgPlugIn::IDMFileIter> filesHeld(files);
    auto cv = f.cellView("c", "v1", "vt", files);
    SPtr<tgPlugIn::IDMFile> primary(
        new tgPlugIn::DMFile(oldCv.get(), "vt", nullptr, true, true, followers, false, false));
    auto f1 = f.file(oldCv.get(), "f1", false, primary.get());
    auto f2 = f.file(oldCv.get(), "f2", false, primary.get());
    followers->add(f1.get());
    followers->add(f2.get());
    files->add(primary.get());
    files->add(f1.get());
    files->add(f2.get());
    SPtr<tgPlugIn::IView> newView(new tgPlugIn::View("v2", "vt", nullptr));

    // A move that fails puts back every data file and logs nothing.
    // (f2 is to move to number 5, where a directory stands.)
    std::filesystem::create_directory(f.libPath + "/f000000005");
    ScratchDir::write(f.libPath + "/f000000005/x", "blocks the rename");
    EXPECT_THROW_MSG(p.cellViewPreSetView(cv.get(), newView.get(), nullptr), tgcTurboTgException,
                     ::testing::HasSubstr("#5: "));
    EXPECT_TRUE(logLines(p).empty());
    for (const char* n : {"f000000000", "f000000001", "f000000002"})
        EXPECT_EQ(n, ScratchDir::read(f.libPath + "/" + n));

    std::filesystem::remove_all(f.libPath + "/f000000005");
    p.cellViewPreSetView(cv.get(), newView.get(), nullptr);
    // The numbers given in the failed attempt are the files' numbers now.
    EXPECT_EQ((std::vector<std::string>{"a03 c v2 vt", "a1F vt #3 c v2 vt", "l1F f1 vt c v2 vt", "l1F f2 vt c v2 vt",
                                        "r1F vt c v1 vt", "a13 f1 #4 c v2 vt", "r13 f1 c v1 vt", "a13 f2 #5 c v2 vt",
                                        "r13 f2 c v1 vt", "r03 c v1 vt"}),
              logLines(p));
    EXPECT_EQ("f000000001", ScratchDir::read(f.libPath + "/f000000004"));
}

TEST(tgDMTurboPlugIn, RenamedFileKeepsItsData)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    auto cell = f.cell("c");
    p.fileCreate("old", cell.get(), false);
    p.fileCreate("other", cell.get(), false);
    p.getLog().clear(0);
    // The hooks see one file object, which carries the new name afterwards.
    struct Renamable : tgPlugIn::DMFile {
        using DMFile::DMFile;
        void rename(const char* n) { m_name = tgCommon::NString(n); }
    };
    SPtr<tgPlugIn::IDMFile> file(new Renamable(cell.get(), "old", nullptr, false, false, nullptr, false, false));
    p.filePreSetName(file.get(), "old");
    p.filePostSetName(file.get());  // the name did not change: nothing
    EXPECT_TRUE(logLines(p).empty());
    p.filePreSetName(file.get(), "new");
    static_cast<Renamable*>(file.get())->rename("new");
    p.filePostSetName(file.get());
    EXPECT_EQ((std::vector<std::string>{"a11 new #0 c", "r11 old c"}), logLines(p));
    tgCommon::IString* path = nullptr;
    p.getPath(f.file(cell.get(), "new").get(), path);
    EXPECT_STREQ("f000000000", path->str());
    path->release();
    EXPECT_THROW_MSG(p.getPath(f.file(cell.get(), "old").get(), path), tgcTurboObjectNotFound);
}

TEST(tgDMTurboPlugIn, EncodedObjects)
{
    PlugInFixture f;
    auto lib = f.access->getDMLib();
    auto cell = f.cell("c");
    SPtr<tgPlugIn::IView> view(new tgPlugIn::View("v", "vt", nullptr));
    auto cv = f.cellView("c", "v", "vt");
    const std::pair<SPtr<tgPlugIn::IDMObject>, size_t> cases[] = {
        {nullptr, 1}, {lib.get(), 1}, {f.file(cv.get(), "x").get(), 6}, {f.file(cell.get(), "x").get(), 4},
        {f.file(view.get(), "x").get(), 5}, {f.file(lib.get(), "x").get(), 3}};
    for (const auto& [object, size] : cases) {
        std::vector<uint32_t> words;
        f.p().encode(object.get(), words);
        EXPECT_EQ(size, words.size());
    }
    std::vector<uint32_t> words;
    f.p().encode(nullptr, words);
    EXPECT_EQ(std::vector<uint32_t>{70}, words);
}

TEST(tgDMTurboPlugIn, ReplayOfOtherClientsActions)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    StringTbl& s = p.getStrings();
    auto run = [&](char op, uint8_t layout, std::vector<uint32_t> words) {
        words.resize(5);
        p.execute(op, static_cast<char>(layout), words.data());
    };
    uint32_t file = s["x"], c = s["c"], v = s["v"], vt = s["vt"], lead = s["lead"];
    run('a', 0x13, {file, 12, c, v, vt});
    auto cv = f.cellView("c", "v", "vt");
    tgCommon::IString* path = nullptr;
    p.getPath(f.file(cv.get(), "x").get(), path);
    EXPECT_STREQ("f000000012", path->str());
    path->release();
    EXPECT_EQ(13u, p.getDataFiles().nextFileNum());  // later numbers of this client come after it
    run('a', 0x13, {file, 40, c, v, vt});
    p.getPath(f.file(cv.get(), "x").get(), path);
    EXPECT_STREQ("f000000040", path->str());
    path->release();

    f.access->calls.clear();
    run('r', 0x13, {file, c, v, vt});
    run('g', 0x13, {file, s["h:1"], c, v, vt});
    run('c', 0x13, {file, s["h:1"], c, v, vt});
    run('l', 0x1B, {file, lead, c, v, vt});
    run('a', 0x01, {c});
    run('a', 0x10, {s["libfile"], 3});
    run('r', 0x03, {c, v, vt});
    run('a', 0x00, {});
    EXPECT_EQ((std::vector<std::string>{"destroy file x in c v vt", "leader file x in c v vt led by lead",
                                        "add cell c", "add file libfile in lib", "destroy cellview c v vt"}),
              f.access->calls);
}

TEST(tgDMTurboPlugIn, NestedAccessTalksToTheServerOnce)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    f.channel.replies = replyOf(1) + frame(cSendData, u32(0)) + frame(cReleaseAccess, "");
    ASSERT_TRUE(p.getAccess(tgPlugIn::cReadAccess, 0));
    EXPECT_FALSE(p.getAccess(tgPlugIn::cWriteAccess, 0));  // no move up while read is held
    EXPECT_TRUE(p.getAccess(tgPlugIn::cReadAccess, 0));
    EXPECT_TRUE(p.getAccess(tgPlugIn::cReadAccess, 0));
    p.cellCreate("c");
    p.releaseAccess();
    p.releaseAccess();
    EXPECT_EQ((std::vector<std::string>{"cGetAccess"}), sentNames(f.channel.sent));
    p.releaseAccess();
    EXPECT_EQ((std::vector<std::string>{"cGetAccess", "cSendData", "cReleaseAccess"}), sentNames(f.channel.sent));
    // The level asked for travels in the request.
    EXPECT_EQ(0u, getU32(f.channel.sent.data() + 16));

    f.channel.sent.clear();
    f.channel.replies = replyOf(1) + frame(cReleaseAccess, "");
    ASSERT_TRUE(p.getAccess(tgPlugIn::cWriteAccess, 9));
    EXPECT_TRUE(p.getAccess(tgPlugIn::cReadAccess, 0));
    EXPECT_EQ(1u, getU32(f.channel.sent.data() + 16));
    EXPECT_EQ(9u, getU32(f.channel.sent.data() + 12));
    EXPECT_EQ(9u, f.channel.extraWaits[f.channel.extraWaits.size() - 2]);  // the reply may wait that long
    p.releaseAccess();
    p.releaseAccess();
    EXPECT_EQ((std::vector<std::string>{"cGetAccess", "cReleaseAccess"}), sentNames(f.channel.sent));

    // A refusal changes nothing.
    f.channel.replies = replyOf(0);
    EXPECT_FALSE(p.getAccess(tgPlugIn::cReadAccess, 0));
    EXPECT_EQ(0, p.getAccessCount());
}

TEST(tgDMTurboPlugIn, GrantedRepliesBringTheLibrary)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    // Status 2: the server's strings and its library image.
    StringTbl server;
    DBLib lib("lib", "/l");
    lib.addCell(server["c"]);
    lib.addView(server["v"], server["vt"]);
    DBCellView* cv = lib.addCellView(server["c"], server["v"], server["vt"]);
    cv->addFile(server["vt"], 4);
    cv->setPrimaryFile(server["vt"]);
    cv->addFile(server["f"], 9)->setLeader(cv->findFile(server["vt"]));
    Stream image;
    image << char(2);
    server.strmOut(image, 0);
    DBOut(&lib).doLib(image);
    f.channel.replies = frame(cGetAccess, std::string(image.getBytes(), image.getSize())) + frame(cReleaseAccess, "");
    ASSERT_TRUE(p.getAccess(tgPlugIn::cReadAccess, 0));
    EXPECT_EQ((std::vector<std::string>{"load view v vt", "load cell c", "load cellview c v vt",
                                        "load file vt in c v vt primary", "load file f in c v vt led by vt",
                                        "leader file f in c v vt led by vt"}),
              f.access->calls);
    EXPECT_EQ(10u, p.getDataFiles().nextFileNum());
    p.releaseAccess();

    // Status 3 with no chunk replays nothing; with a damaged extension the
    // grant stays counted and 8005 is raised.
    f.access->calls.clear();
    f.channel.replies = replyOf(3, u32(0) + u32(0)) + frame(cReleaseAccess, "");
    ASSERT_TRUE(p.getAccess(tgPlugIn::cReadAccess, 0));
    EXPECT_TRUE(f.access->calls.empty());
    p.releaseAccess();
    f.channel.replies = replyOf(3, u32(5) + "ab");
    EXPECT_THROW_MSG(p.getAccess(tgPlugIn::cReadAccess, 0), tgcTurboBadResponse);
    EXPECT_EQ(1, p.getAccessCount());
}

TEST(tgDMTurboPlugIn, ReleaseGoesOutWhenTheLogCannot)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    f.channel.replies = replyOf(1) + frame(cError, u32(8002) + str("refused")) + frame(cReleaseAccess, "");
    ASSERT_TRUE(p.getAccess(tgPlugIn::cWriteAccess, 0));
    p.cellCreate("c");
    EXPECT_THROW_MSG(p.releaseAccess(), tgcTurboServerError);
    EXPECT_EQ((std::vector<std::string>{"cGetAccess", "cSendData", "cReleaseAccess"}), sentNames(f.channel.sent));
    EXPECT_EQ(0, p.getAccessCount());
    EXPECT_EQ(1u, logLines(p).size());  // kept for the next release
}

TEST(tgDMTurboPlugIn, UnsentRecordsSurviveAGrant)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    p.cellCreate("mine");  // logged without access: a local string
    // The grant brings a string of another client first.
    StringTbl server;
    server["theirs"];
    Stream ext;
    server.strmOut(ext, 0);
    f.channel.replies = replyOf(3, std::string(ext.getBytes(), ext.getSize()) + u32(0)) +
                        frame(cSendData, u32(0)) + frame(cReleaseAccess, "");
    ASSERT_TRUE(p.getAccess(tgPlugIn::cReadAccess, 0));
    EXPECT_EQ((std::vector<std::string>{"a01 mine"}), logLines(p));
    EXPECT_EQ(7u, p.getStrings().findKey("mine"));
    p.releaseAccess();
}

TEST(tgDMTurboPlugIn, LocksAndLockStatus)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    auto cell = f.cell("c");
    auto file = f.file(cell.get(), "x");
    const std::pair<uint32_t, tgPlugIn::tgLockStatusEnum> statuses[] = {
        {83, tgPlugIn::cNotLocked}, {82, tgPlugIn::cLockedByCurrentProcess},
        {85, tgPlugIn::cLockedByForeignProcess}, {0, tgPlugIn::cLockedByForeignProcess}};
    // Names new to the server go first, under an access of its own.
    f.channel.replies = replyOf(1) + frame(cSendData, u32(0)) + frame(cGetLockStatus, u32(83)) +
                        frame(cReleaseAccess, "");
    EXPECT_EQ(tgPlugIn::cNotLocked, p.getLockStatus(file.get()));
    EXPECT_EQ((std::vector<std::string>{"cGetAccess", "cSendData", "cGetLockStatus", "cReleaseAccess"}),
              sentNames(f.channel.sent));
    for (auto [code, status] : statuses) {
        f.channel.replies = frame(cGetLockStatus, u32(code));
        EXPECT_EQ(status, p.getLockStatus(file.get())) << code;
    }
    f.channel.replies = frame(cLockObj, u32(78)) + frame(cLockObj, u32(79)) + frame(cUnlockObj, "");
    EXPECT_TRUE(p.lock(file.get()));
    EXPECT_FALSE(p.lock(file.get()));
    p.unlock(file.get());
    // Without the access it needs, a lock is not taken.
    p.cellCreate("new");
    f.channel.replies = replyOf(0);
    EXPECT_FALSE(p.lock(file.get()));
}

TEST(tgDMTurboPlugIn, DestroyChecks)
{
    PlugInFixture f;
    PlugIn& p = f.p();
    auto cv = f.cellView("c", "v", "vt");
    p.fileCreate("vt", cv.get(), true);
    p.getLog().clear(0);
    p.getStrings().updateMaster();
    ScratchDir::write(f.libPath + "/f000000000", "x");
    auto* files = new tgCommon::ArrayIter<tgPlugIn::IDMFileIter, SPtr<tgPlugIn::IDMFile>>;
    SPtr<tgPlugIn::IDMFileIter> held(files);
    auto listed = f.cellView("c", "v", "vt", files);
    files->add(f.file(cv.get(), "vt", true).get());

    // Locked only by this client: the destruction may go on.
    f.channel.replies = frame(cGetLockStatus, u32(82));
    p.cellViewValidateDestroy(listed.get());
    // A cache file of another process refuses it.
    tgCommon::ProcInfo other;
    other.set("elsewhere", 5);
    link((f.libPath + "/f000000000").c_str(), DataFiles::getCachePath(f.libPath + "/f000000000", other).c_str());
    f.channel.replies = frame(cGetLockStatus, u32(83));
    std::string text;
    EXPECT_THROW_MSG(p.cellViewValidateDestroy(listed.get()), tgcTurboCannotDestroy,
                     "Could not destroy object.  Either the object or a file within the object is locked or in use.");
}

TEST(tgDMTurboPlugIn, ExclusiveAccessSendsOnlyTheLastRelease)
{
    PlugInFixture f({}, tgPlugIn::cNonSharedMode);
    PlugIn& p = f.p();
    f.channel.replies = frame(cLibOpen, u32(7)) + frame(cLibExclusiveAccess, std::string(1, '\1')) + replyOf(1) +
                        frame(cReleaseAccess, "");
    p.libPostOpen();
    EXPECT_EQ((std::vector<std::string>{"cLibOpen", "cLibExclusiveAccess", "cGetAccess", "cReleaseAccess"}),
              sentNames(f.channel.sent));
    ASSERT_TRUE(p.isExclusive());
    f.channel.sent.clear();
    auto cell = f.cell("c");
    auto file = f.file(cell.get(), "x");
    EXPECT_TRUE(p.getAccess(tgPlugIn::cWriteAccess, 0));
    EXPECT_TRUE(p.getAccess(tgPlugIn::cWriteAccess, 0));
    EXPECT_TRUE(p.lock(file.get()));
    EXPECT_EQ(tgPlugIn::cLockedByCurrentProcess, p.getLockStatus(file.get()));
    EXPECT_TRUE(p.hasLockedFiles(cell.get(), false));  // even without files
    EXPECT_FALSE(p.hasLockedFiles(cell.get(), true));
    p.cellValidateDestroy(cell.get());
    p.cellCreate("c");
    p.releaseAccess();
    EXPECT_TRUE(f.channel.sent.empty());
    f.channel.replies = frame(cSendData, u32(0)) + frame(cReleaseAccess, "") + frame(cSendData, u32(0)) +
                        frame(cLibClose, "");
    p.releaseAccess();
    EXPECT_EQ((std::vector<std::string>{"cSendData", "cReleaseAccess"}), sentNames(f.channel.sent));
    // With exclusive access, closing sends what is pending.
    f.channel.sent.clear();
    p.cellCreate("d");
    p.libPreClose();
    EXPECT_EQ((std::vector<std::string>{"cSendData", "cLibClose"}), sentNames(f.channel.sent));
}
