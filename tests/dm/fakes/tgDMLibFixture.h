// What the tests of a library's contents share: a library served by the
// fake storage plug-in and accessed for writing, its four contents tables,
// and observers that write every event of one kind into a shared log.
#ifndef TG_DMLIBFIXTURE_H
#define TG_DMLIBFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMFileTbl.h"
#include "tgDMObservers.h"
#include "tgDMTestUtil.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"

namespace tgDMTest {

// The name an event's object goes by in the log.
inline std::string described(tgObject* obj)
{
    if (!obj || !obj->isValid())
        return "?";
    tgString text;
    static_cast<tgDMDataTbl*>(obj->getDataTbl())->getDescription(obj->getIndex(), text);
    return text.getData();
}

// Logs "<tag> <event> <object>" for every event of kind T.
template <class T>
struct Recorder : tgVersionedObserver<T, 1u> {
    typedef typename tgObserverTraits<T>::modType M;
    Recorder(std::vector<std::string>& log, const char* tag) : tgVersionedObserver<T, 1u>(0, 1), log(log), tag(tag)
    {
    }
    void onBeginCreate(tgObject*, unsigned stamp) override { add("beginCreate", std::to_string(stamp)); }
    void onPostCreate(T* o) override { add("postCreate", described(o)); }
    void onEndCreate(T* o, unsigned stamp) override
    {
        add("endCreate", described(o) + " " + std::to_string(stamp));
    }
    void onBeginDestroy(T* o, unsigned) override { add("beginDestroy", described(o)); }
    void onPreDestroy(T* o) override { add("preDestroy", described(o)); }
    void onEndDestroy(tgObject*, unsigned) override { add("endDestroy", ""); }
    void onPreModify(T* o, M m) override
    {
        add("preModify", described(o) + " " + std::to_string(int(m)));
    }
    void onPostModify(T* o, M m) override
    {
        add("postModify", described(o) + " " + std::to_string(int(m)));
    }
    void add(const char* event, const std::string& what)
    {
        log.push_back(std::string(tag) + " " + event + (what.empty() ? "" : " " + what));
    }
    std::vector<std::string>& log;
    const char* tag;
};

// A library "lib" served by the fake storage plug-in, accessed for writing.
struct LibraryFixture : ::testing::Test {
    explicit LibraryFixture(const char* system = tgFake::fullSystem)
    {
        start();
        std::filesystem::create_directory(dir / "lib");
        lib = tgLib::create(name("lib"), tgString((dir / "lib").c_str()), tgcSharedLibMode, tgString(system));
        lib->getAccess(tgcWriteLibAccess);
        db = tgLibData::find(name("lib"));
        cells = static_cast<tgCellTbl*>(db->createDataTbl(tgLibData::cellSlot));
        views = static_cast<tgViewTbl*>(db->createDataTbl(tgLibData::viewSlot));
        cellViews = static_cast<tgCellViewTbl*>(db->createDataTbl(tgLibData::cellViewSlot));
        files = static_cast<tgDMFileTbl*>(db->createDataTbl(tgLibData::fileSlot));
    }
    ~LibraryFixture() override
    {
        if (tgLib::find(name("lib")))
            lib->close();
        EXPECT_EQ(tgFake::liveObjects(), 0);
    }
    tgFake::Store& st() { return tgFake::store(dir / "lib"); }
    static tgViewType* type(const char* name) { return tgViewType::find(tgString(name)); }
    // Calls of the plug-in since the last clear, beginning with prefix.
    std::vector<std::string> calls(const std::string& prefix = "")
    {
        std::vector<std::string> out;
        for (const std::string& c : st().calls)
            if (c.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c);
        return out;
    }
    // A cell view made through the public interface.
    tgCellView* cellView(const char* cell, const char* view, const char* viewType = "maskLayout")
    {
        return tgCellView::get(lib, name(cell), name(view), type(viewType));
    }

    TempDir dir;
    tgLib* lib;
    tgLibData* db;
    tgCellTbl* cells;
    tgViewTbl* views;
    tgCellViewTbl* cellViews;
    tgDMFileTbl* files;
};

}  // namespace tgDMTest

#endif
