// What the tests of design databases share: start-up, libraries of the
// file-system back end in a private directory, names, the identifier of
// the exception a call raises, an observer that logs the design events,
// and a design holding properties, groups and values to save and read.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tgDatabase.h"
#include "tgDesign.h"
#include "tgDesignData.h"
#include "tgDesignInit.h"
#include "tgDesignObserver.h"
#include "tgException.h"
#include "tgGroup.h"
#include "tgLib.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgProp.h"
#include "tgScalarProp.h"
#include "tgScalarValue.h"
#include "tgSession.h"
#include "tgViewTypeTbl.h"

namespace tgDesignFileTest {

using namespace Tesselgrid_4;

inline tgScalarName name(const char* text)
{
    static const tgNativeNS ns;
    return tgScalarName(ns, text);
}

// The message identifier of the exception fn raises, 0 for none.
inline unsigned raised(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const tgException& e) {
        return e.getMsgId();
    }
    return 0;
}

// The text of the exception fn raises, empty for none.
inline std::string raisedText(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const tgException& e) {
        return e.getMsg().getData();
    }
    return "";
}

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tgDesignTest.XXXXXX").string();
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

// Every design event, as text ("<event> <cell>" and its arguments).
class Events : public tgVersionedObserver<tgDesign, 1u> {
public:
    static std::string cell(tgDesign* d)
    {
        tgString n;
        d->getCellName(tgNativeNS(), n);
        return n.getData();
    }
    void add(const std::string& e) { log.push_back(e); }
    void onBeginOpen(tgLib*, unsigned n) override { add("beginOpen " + std::to_string(n)); }
    void onFirstOpen(tgDesign* d) override { add("firstOpen " + cell(d)); }
    void onEndOpen(tgDesign* d, unsigned n) override { add("endOpen " + cell(d) + " " + std::to_string(n)); }
    void onBeginPurge(tgDesign* d, unsigned) override { add("beginPurge " + cell(d)); }
    void onPurge(tgDesign* d) override { add("purge " + cell(d)); }
    void onEndPurge(tgLib*, unsigned) override { add("endPurge"); }
    void onPreReopen(tgDesign* d, char m) override { add("preReopen " + cell(d) + " " + m); }
    void onPostReopen(tgDesign* d, char m) override { add("postReopen " + cell(d) + " " + m); }
    void onTruncate(tgDesign* d) override { add("truncate " + cell(d)); }
    void onPreSave(tgDesign* d) override { add("preSave " + cell(d)); }
    void onPostSave(tgDesign* d, int ok) override { add("postSave " + cell(d) + " " + std::to_string(ok)); }
    void onPreSaveAs(tgDesign* d, const tgScalarName&, const tgScalarName&, const tgScalarName&) override
    {
        add("preSaveAs " + cell(d));
    }
    void onPostSaveAs(tgDesign* d, const tgScalarName&, const tgScalarName&, const tgScalarName&, int ok) override
    {
        add("postSaveAs " + cell(d) + " " + std::to_string(ok));
    }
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
struct DesignFileTest : ::testing::Test {
    DesignFileTest() { tgDesignInit(5, 520); }
    ~DesignFileTest() override { closeLibs(); }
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
    static tgViewType* viewType(const char* n) { return tgViewType::find(tgString(n)); }
    static tgDesignData* data(tgDesign* d) { return static_cast<tgDesignData*>(d->getPageDatabase()); }
    // A layout design of lib/cell/layout opened in mode.
    static tgDesign* open(const char* cell, char mode, const char* lib = "lib")
    {
        return tgDesign::open(name(lib), name(cell), name("layout"), viewType("maskLayout"), mode);
    }
    // The path of the file of a layout cell view of the back end.
    std::string designFile(const char* cell, const char* lib = "lib") const
    {
        return dir / (std::string(lib) + "/" + cell + "/layout/layout.tg");
    }
    // n string properties "p<k>" = "value<k>" on the design.
    static void addProps(tgDesign* d, int n, int first = 0)
    {
        for (int k = first; k < first + n; k++)
            tgStringProp::create(d, tgString(("p" + std::to_string(k)).c_str()),
                                 tgString(("value" + std::to_string(k)).c_str()));
    }
    static std::string prop(tgDesign* d, const char* n)
    {
        tgProp* p = tgProp::find(d, tgString(n), 0);
        if (!p)
            return "";
        tgString v;
        p->getValue(v);
        return v.getData();
    }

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
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tgDesignFileTest
