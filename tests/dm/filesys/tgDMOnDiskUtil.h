// What the tests of library management on the file-system back end share:
// start-up without the fake storage systems, a library "mylib" made in a
// fresh directory and accessed for writing, and the library-management
// data observers' events as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgDMData.h"
#include "tgDMDataObserver.h"
#include "tgDMInit.h"
#include "tgDMTestUtil.h"
#include "tgDatabase.h"
#include "tgLib.h"

namespace tgDMTest {

// Every library-management data event, as text.
class DataEvents : public tgVersionedObserver<tgDMData, 0u> {
public:
    void onFirstOpen(tgDMData*) override { events.push_back("firstOpen"); }
    void onPurge(tgDMData*) override { events.push_back("purge"); }
    void onTruncate(tgDMData*) override { events.push_back("truncate"); }
    void onPreReopen(tgDMData*, char m) override { events.push_back(std::string("preReopen ") + m); }
    void onPostReopen(tgDMData*, char m) override { events.push_back(std::string("postReopen ") + m); }
    void onPreSave(tgDMData*) override { events.push_back("preSave"); }
    void onPostSave(tgDMData*, int ok) override { events.push_back("postSave " + std::to_string(ok)); }
    std::vector<std::string> events;
};

struct OnDisk : ::testing::Test {
    OnDisk()
    {
        tgDMInit(5, 520);
        lib = makeLib("mylib");
    }
    ~OnDisk() override
    {
        tgDatabaseCollection libs = tgLib::getOpenLibs();
        tgDatabaseIter it(libs);
        while (tgObject* o = it.getNext())
            static_cast<tgLib*>(o)->close();
    }
    // A library of the file-system back end in a new directory of dir,
    // accessed for writing.
    tgLib* makeLib(const char* n)
    {
        tgLib* l = tgLib::create(name(n), tgString((dir / n).c_str()), tgcSharedLibMode, tgString("tgDMFileSys"));
        l->getAccess(tgcWriteLibAccess);
        return l;
    }
    std::string at(const std::string& relative) const { return dir / ("mylib/" + relative); }

    TempDir dir;
    tgLib* lib;
};

}  // namespace tgDMTest
