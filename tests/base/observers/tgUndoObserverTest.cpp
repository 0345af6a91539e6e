// Undo observers: filtering by database type, order, and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgTestKinds.h"
#include "tgUndoObserver.h"

using namespace tgTest;

namespace {

tgObserverList& undoList()
{
    static tgObserverList l;
    return l;
}

class Recorder : public tgUndoObserver {
public:
    Recorder(std::vector<std::string>& log, std::string name, tgDBTypeEnum type, tgUInt4 prio = 0, int enabled = 1)
        : tgUndoObserver(prio, enabled, undoList()), log(log), name(std::move(name)), type(type)
    {
    }
    ~Recorder() override { removeObserver(undoList(), this); }
    tgDBType getDBType() const override
    {
        asked++;
        return tgDBType(type);
    }
    void onStartUndo(tgDatabase*) override { log.push_back(name + ":startUndo"); }
    void onSetCp(tgDatabase*, unsigned cp) override { log.push_back(name + ":setCp" + std::to_string(cp)); }
    void onStackOverflow(tgDatabase*) override { log.push_back(name + ":overflow"); }

    std::vector<std::string>& log;
    std::string name;
    tgDBTypeEnum type;
    mutable int asked = 0;
};

}  // namespace

TEST(tgUndoObserverTest, WalksFilterByDatabaseTypeAndSkipDisabledObservers)
{
    TestDB wafer;  // a wafer database
    std::vector<std::string> log;
    Recorder techObs(log, "tech", tgcTechDBType);
    Recorder first(log, "w1", tgcWaferDBType, 5);
    Recorder second(log, "w2", tgcWaferDBType, 5);
    Recorder off(log, "off", tgcWaferDBType, 0, 0);
    tgUndoObserver::notifyStartUndoObservers(&wafer, undoList());
    tgUndoObserver::notifySetCpObservers(&wafer, 77, undoList());
    EXPECT_EQ(log, (std::vector<std::string>{"w1:startUndo", "w2:startUndo", "w1:setCp77", "w2:setCp77"}));
    EXPECT_EQ(off.asked, 0);
    EXPECT_EQ(techObs.asked, 2);
}

TEST(tgUndoObserverTest, RemoveObserver)
{
    TestDB wafer;
    std::vector<std::string> log;
    Recorder a(log, "a", tgcWaferDBType, 1);
    {
        Recorder b(log, "b", tgcWaferDBType, 2);
        tgUndoObserver::removeObserver(undoList(), &a);
        tgUndoObserver::removeObserver(undoList(), &a);  // not in the list: nothing
        tgUndoObserver::notifyStackOverflowObservers(&wafer, undoList());
        EXPECT_EQ(log, std::vector<std::string>{"b:overflow"});
    }
    EXPECT_TRUE(undoList().isEmpty());
}
