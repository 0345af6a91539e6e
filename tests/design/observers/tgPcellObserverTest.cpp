// Parameterised-cell, pcell-file, recursion and via-generation observers
// and their collections.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tgDesignArray.h"
#include "tgDesignObservers.h"
#include "tgDesignTestDB.h"
#include "tgDesignTestObservers.h"
#include "tgHostPolicyObserver.h"
#include "tgPcellFileObserverPvt.h"
#include "tgString.h"

using namespace tgDesignTest;

namespace {

class PcellRecorder : public tgPcellObserver {
public:
    PcellRecorder(Log& log, std::string name, tgUInt4 priority, int enabled = 1)
        : tgPcellObserver(priority, enabled), log(log), name(std::move(name))
    {
    }
    void onError(tgDesign*, const tgString& message, tgPcellErrorTypeEnum type) override
    {
        log.push_back(name + ":error:" + message.getData() + ":" + std::to_string(type));
    }
    void onPreEval(tgDesign*, tgPcellDef*) override { log.push_back(name + ":preEval"); }
    Log& log;
    std::string name;
};

struct PcellFixture : ::testing::Test {
    tgDesign* design() { return reinterpret_cast<tgDesign*>(db.getObject()); }
    TestDesignDB db;
};

}  // namespace

TEST_F(PcellFixture, PcellObserversInPriorityOrderWithTheirArguments)
{
    Log log;
    PcellRecorder a(log, "a", 5), b(log, "b", 1), c(log, "c", 5), off(log, "off", 0, 0);
    tgPcellObserver::notifyPreEvalObservers(design(), nullptr);
    tgPcellObserver::notifyErrorObservers(design(), tgString("Unknown error"), tgcEvalPcellErrorType);
    EXPECT_EQ(log, (Log{"b:preEval", "a:preEval", "c:preEval", "b:error:Unknown error:2", "a:error:Unknown error:2",
                        "c:error:Unknown error:2"}));

    // The collection lists the disabled one too, in call order; later ones
    // are not in it; a copy outlives its source.
    std::unique_ptr<tgPcellObserverCollection> coll(new tgPcellObserverCollection);
    EXPECT_EQ(coll->getCount(), 4u);
    PcellRecorder later(log, "later", 9);
    EXPECT_FALSE(coll->includes(&later));
    tgPcellObserverCollection copy(*coll);
    coll.reset();
    tgPcellObserverIter it(copy);
    const tgBaseObserver* expected[] = {&off, &b, &a, &c, nullptr};
    for (const tgBaseObserver* e : expected)
        EXPECT_EQ(it.getNext(), e);
    const auto& copyItself = copy;
    copy = copyItself;
    EXPECT_EQ(copy.getCount(), 4u);
}

TEST_F(PcellFixture, PcellFileObserversHearThroughTheirPrivateParts)
{
    struct FileRecorder : tgPcellFileObserver {
        FileRecorder(Log& log, tgUInt4 priority) : tgPcellFileObserver(priority, 1), log(log) {}
        void onRead(tgDesign*, PcellFile*, unsigned long long offset) override
        {
            log.push_back("read" + std::to_string(offset));
        }
        void onPostAppend(tgDesign*, PcellFile*) override { log.push_back("postAppend"); }
        Log& log;
    };
    Log log;
    FileRecorder r(log, 3);
    EXPECT_EQ(r.getPriority(), 3u);
    tgPcellFileObserverPvt::notifyReadObservers(design(), nullptr, 0x100000004ull);
    r.enable(0);
    tgPcellFileObserverPvt::notifyPostAppendObservers(design(), nullptr);
    r.enable(1);
    tgPcellFileObserverPvt::notifyPreAppendObservers(design(), nullptr);
    tgPcellFileObserverPvt::notifyPostAppendObservers(design(), nullptr);
    EXPECT_EQ(log, (Log{"read4294967300", "postAppend"}));
}

TEST_F(PcellFixture, RecursionObserversReceiveTheCycle)
{
    struct Seen : tgRecursionObserver {
        void onBind(const tgRefHeader* h, const tgDesign* d, const tgDesignArray& designs) override
        {
            header = h;
            design = d;
            count = designs.getNumElements();
            first = count ? designs[0] : nullptr;
        }
        const tgRefHeader* header = nullptr;
        const tgDesign* design = nullptr;
        tgUInt4 count = 0;
        const tgDesign* first = nullptr;
    } seen;
    tgDesignArray cycle(1);
    cycle.append(design());
    const tgRefHeader* header = reinterpret_cast<const tgRefHeader*>(db.single()->getObject(db.single()->create()));
    tgRecursionObserver::notifyBindObservers(header, design(), cycle);
    EXPECT_EQ(seen.header, header);
    EXPECT_EQ(seen.design, design());
    EXPECT_EQ(seen.count, 1u);
    EXPECT_EQ(seen.first, design());
    tgRecursionObserverCollection before;
    tgRecursionObserver another;
    EXPECT_FALSE(before.includes(&another));
    EXPECT_TRUE(tgRecursionObserverCollection().includes(&another));
}

TEST_F(PcellFixture, AThrowingViaGenerationObserverDoesNotStopTheGeneration)
{
    PolicyLog names;
    struct Gen : tgStdViaGenObserver {
        Gen(Log& log, std::string name) : tgStdViaGenObserver(2, 1), log(log), name(std::move(name)) {}
        void onPreGen(tgDesign*, tgStdViaDef*) override
        {
            log.push_back(name + ":pre");
            throw std::runtime_error("pre");
        }
        void onPostGen(tgDesign*, tgStdViaDef* def) override { log.push_back(name + ":post" + (def ? "+def" : "")); }
        Log& log;
        std::string name;
    };
    Log log;
    Gen first(log, "first"), second(log, "second");
    first.enable(1);
    tgStdViaDef* def = reinterpret_cast<tgStdViaDef*>(&log);
    tgStdViaGenObserver::notifyPreGenObservers(design(), def);
    tgStdViaGenObserver::notifyPostGenObservers(design(), def);
    EXPECT_EQ(log, (Log{"first:pre", "second:pre", "first:post+def", "second:post+def"}));
    EXPECT_EQ(names.log, (Log{"0:onPreGen", "0:onPreGen"}));
    second.enable(0);
    EXPECT_EQ(tgStdViaGenObserverCollection().getCount(), 2u);
}
