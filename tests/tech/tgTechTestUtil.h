// What the technology tests share: start-up, libraries of the file-system
// back end in a private directory, names, the failure matcher with the
// message tables the tests name, an observer that writes every technology
// event into a log, and helpers that run a step in another process.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tgDMMsgTable.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgSession.h"
#include "tgTech.h"
#include "tgTechData.h"
#include "tgTechHeader.h"
#include "tgTechInit.h"
#include "tgTechMsgTable.h"
#include "tgTechObserver.h"
#include "tgViewTypeTbl.h"

namespace tgTechTest {

using namespace Tesselgrid_4;
using tgTest::IsMsg;
using tgTest::tgCatch;
using tgTest::tgNoError;
using tgTest::tgThrown;

inline tgScalarName name(const char* text)
{
    static const tgNativeNS ns;
    return tgScalarName(ns, text);
}

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tgTechTest.XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& leaf) const { return path + "/" + leaf; }

private:
    std::string path;
};

// Every technology event, as text ("<event> <library>").
class Events : public tgTechObserver {
public:
    Events() : tgTechObserver(0, 1) {}
    static std::string lib(tgTech* t)
    {
        tgString n;
        t->getLibName(tgNativeNS(), n);
        return n.getData();
    }
    void add(const std::string& e) { log.push_back(e); }
    void onCreate(tgTech* t) override { add("create " + lib(t)); }
    void onFirstOpen(tgTech* t) override { add("firstOpen " + lib(t)); }
    void onPurge(tgTech* t) override { add("purge " + lib(t)); }
    void onPreReopen(tgTech* t, char m) override { add("preReopen " + lib(t) + " " + m); }
    void onPostReopen(tgTech* t, char m) override { add("postReopen " + lib(t) + " " + m); }
    void onTruncate(tgTech* t) override { add("truncate " + lib(t)); }
    void onPreSave(tgTech* t) override { add("preSave " + lib(t)); }
    void onPostSave(tgTech* t, int ok) override { add("postSave " + lib(t) + " " + std::to_string(ok)); }
    void onPreSaveAs(tgTech* t) override { add("preSaveAs " + lib(t)); }
    void onPostSaveAs(tgTech* t, int ok) override { add("postSaveAs " + lib(t) + " " + std::to_string(ok)); }
    void onPreModify(tgTech* t, tgTechModTypeEnum m) override { add("preModify " + lib(t) + " " + std::to_string(m)); }
    void onPostModify(tgTech* t, tgTechModTypeEnum m) override
    {
        add("postModify " + lib(t) + " " + std::to_string(m));
    }
    void onUnboundRef(tgTech* t, tgTechHeader* h) override
    {
        tgString n;
        h->getRefLibName(tgNativeNS(), n);
        add("unboundRef " + lib(t) + " " + n.getData());
    }
    void onPreOpenRefs(tgTech* t) override { add("preOpenRefs " + lib(t)); }
    void onPostOpenRefs(tgTech* t) override { add("postOpenRefs " + lib(t)); }
    // The events logged since the last call.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    std::vector<std::string> log;
};

// Libraries of the file-system back end in a private directory; every
// library still open at the end is closed.
struct TechTest : ::testing::Test {
    TechTest() { tgTechInit(5, 520); }
    ~TechTest() override { closeLibs(); }
    static void closeLibs()
    {
        tgDatabaseCollection libs = tgLib::getOpenLibs();
        tgDatabaseIter it(libs);
        while (tgObject* o = it.getNext())
            static_cast<tgLib*>(o)->close();
    }
    tgLib* makeLib(const char* n)
    {
        return tgLib::create(name(n), tgString((dir / n).c_str()), tgcSharedLibMode, tgString("tgDMFileSys"));
    }
    tgLib* openLib(const char* n)
    {
        return tgLib::open(name(n), tgString((dir / n).c_str()), tgString(""), tgcSharedLibMode);
    }
    // A library with a saved technology that has one open reference less
    // than when it was made (closed).
    tgTech* makeTech(const char* n)
    {
        tgLib* l = tgLib::find(name(n)) ? tgLib::find(name(n)) : makeLib(n);
        return tgTech::create(l);
    }
    static tgTechData* data(tgTech* t) { return static_cast<tgTechData*>(t->getPageDatabase()); }
    static tgViewType* viewType(const char* n) { return tgViewType::find(tgString(n)); }
    std::string techFile(const char* lib) const { return dir / (std::string(lib) + "/tech.db"); }

    TempDir dir;
};

// Runs body in a child process started now; the test waits for it.
inline bool inChild(const std::function<bool()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        std::exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process started when the object is made (before anything of the
// libraries exists, so that the two share nothing but the disk), which runs
// body when run() is called; run answers whether body answered true.
class LaterProcess {
public:
    explicit LaterProcess(const std::function<bool()>& body)
    {
        if (::pipe(go) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            char c = 0;
            bool ok = false;
            if (::read(go[0], &c, 1) == 1) {
                try {
                    ok = body();
                } catch (...) {
                }
            }
            // Exit handlers run: the back end gives back the locks.
            std::exit(ok ? 0 : 1);
        }
    }
    ~LaterProcess() { finish(); }
    LaterProcess(const LaterProcess&) = delete;
    LaterProcess& operator=(const LaterProcess&) = delete;
    bool run()
    {
        const char c = 'g';
        if (pid <= 0 || ::write(go[1], &c, 1) != 1)
            return false;
        return finish();
    }

private:
    bool finish()
    {
        if (pid <= 0)
            return result;
        ::close(go[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = 0;
        result = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return result;
    }
    int go[2] = {-1, -1};
    pid_t pid = -1;
    bool result = false;
};

}  // namespace tgTechTest
