// Parasitic-network and occurrence-shape observers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tgDesignObservers.h"
#include "tgDesignTestDB.h"
#include "tgDesignTestObservers.h"
#include "tgHostPolicyObserver.h"

using namespace tgDesignTest;

namespace {

template <class Base>
class NetRecorder : public Base {
public:
    NetRecorder(Log& log, std::string name, tgUInt4 priority) : Base(priority, 1), log(log), name(std::move(name)) {}
    void onPostCreate(tgParasiticNetwork*) override { rec("postCreate"); }
    void onPreDestroy(tgParasiticNetwork*) override { rec("preDestroy"); }
    void onPostLoad(tgParasiticNetwork*) override { rec("postLoad"); }
    void onPreUnload(tgParasiticNetwork*) override { rec("preUnload"); }
    void onPreModify(tgParasiticNetwork*, tgParasiticNetworkModTypeEnum m) override
    {
        rec("preModify" + std::to_string(m));
    }
    void onPostModify(tgParasiticNetwork*, tgParasiticNetworkModTypeEnum m) override
    {
        rec("postModify" + std::to_string(m));
    }
    void rec(const std::string& what)
    {
        log.push_back(name + ":" + what);
        if (throws)
            throw std::runtime_error(what);
    }
    Log& log;
    std::string name;
    bool throws = false;
};

class Net1Recorder : public NetRecorder<tgVersionedObserver<tgParasiticNetwork, 1u>> {
public:
    using NetRecorder::NetRecorder;
    void onBeginCreate(tgObject*, unsigned ts) override { rec("beginCreate" + std::to_string(ts)); }
    void onEndCreate(tgParasiticNetwork*, unsigned ts) override { rec("endCreate" + std::to_string(ts)); }
    void onBeginDestroy(tgParasiticNetwork*, unsigned ts) override { rec("beginDestroy" + std::to_string(ts)); }
    void onEndDestroy(tgObject*, unsigned ts) override { rec("endDestroy" + std::to_string(ts)); }
};

struct NetFixture : ::testing::Test {
    NetFixture() : net(reinterpret_cast<tgParasiticNetwork*>(db.single()->getObject(db.single()->create()))) {}
    tgObject* design() { return db.getObject(); }
    TestDesignDB db;
    tgParasiticNetwork* net;
};

// A creation and a destruction through dispatcher d.
void createAndDestroy(tgObserverDispatcher<tgParasiticNetwork>* d, tgObject* design, tgParasiticNetwork* net)
{
    d->dispatchBeginCreateObservers(design, 4);
    d->dispatchPostCreateObservers(net);
    d->dispatchEndCreateObservers(net, 4);
    d->dispatchPostLoadObservers(net);
    d->dispatchPreUnloadObservers(net);
    d->dispatchPreModifyObservers(net, static_cast<tgParasiticNetworkModTypeEnum>(2));
    d->dispatchBeginDestroyObservers(net, 6);
    d->dispatchPreDestroyObservers(net);
    d->dispatchEndDestroyObservers(design, 6);
}

}  // namespace

TEST_F(NetFixture, EachDispatcherReachesItsGenerations)
{
    Log log;
    NetRecorder<tgObserver<tgParasiticNetwork>> plain(log, "plain", 0);
    Net1Recorder g1(log, "g1", 1);
    NetRecorder<tgVersionedObserver<tgParasiticNetwork, 0u>> g0(log, "g0", 2);
    createAndDestroy(tgPlainParasiticNetworkObserverDispatcher::init(), design(), net);
    EXPECT_EQ(log,
              (Log{"plain:postCreate", "plain:postLoad", "plain:preUnload", "plain:preModify2", "plain:preDestroy"}));
    log.clear();
    createAndDestroy(tgVersionedParasiticNetworkObserverDispatcher::init(), design(), net);
    EXPECT_EQ(log, (Log{"g1:beginCreate4", "g1:postCreate", "g0:postCreate", "g1:endCreate4", "g1:postLoad",
                        "g0:postLoad", "g1:preUnload", "g0:preUnload", "g1:preModify2", "g0:preModify2",
                        "g1:beginDestroy6", "g1:preDestroy", "g0:preDestroy", "g1:endDestroy6"}));
}

TEST_F(NetFixture, ThrowingCallbacksAreReportedUnderTheirNameAndNothingIsMarked)
{
    PolicyLog names;
    tgHostPolicyObserver& host = names.host;
    Log log;
    NetRecorder<tgObserver<tgParasiticNetwork>> plain(log, "plain", 0);
    NetRecorder<tgVersionedObserver<tgParasiticNetwork, 0u>> g0(log, "g0", 0);
    plain.throws = g0.throws = true;
    tgPlainParasiticNetworkObserverDispatcher::init()->dispatchPreUnloadObservers(net);
    tgVersionedParasiticNetworkObserverDispatcher::init()->dispatchPreUnloadObservers(net);
    EXPECT_EQ(names.log, (Log{"0:onPreUnload", "0:onPreUnload"}));
    // No walk marks the database: a purge from a callback is not refused.
    plain.throws = false;
    struct Purger : tgObserver<tgParasiticNetwork> {
        explicit Purger(tgDatabase& db) : db(db) {}
        void onPostLoad(tgParasiticNetwork*) override { db.validatePurge(); }
        tgDatabase& db;
    } purger(db);
    tgObserver<tgParasiticNetwork>::notifyPostLoadObservers(net);
    EXPECT_EQ(host.getCount(tgHostPolicyObserver::tgcPurgeInNotifyViolation), 0u);
    EXPECT_EQ(host.getCount(tgHostPolicyObserver::tgcExceptionViolation), 2u);
}

namespace {

class ShapeRecorder : public tgOccShapeObserver {
public:
    explicit ShapeRecorder(Log& log) : log(log) {}
    void onBeginInvalidate(tgOccShape* s, tgOccShapeInvalidateTypeEnum t, unsigned id) override
    {
        log.push_back("begin" + std::to_string(t) + "." + std::to_string(id));
        shape = s;
    }
    void onEndInvalidate(tgDesign* d, tgOccShapeInvalidateTypeEnum t, unsigned id) override
    {
        log.push_back("end" + std::to_string(t) + "." + std::to_string(id));
        design = d;
    }
    void onPostModify(tgOccShape*, tgOccShapeModTypeEnum m) override
    {
        log.push_back("postModify" + std::to_string(m));
    }
    Log& log;
    tgOccShape* shape = nullptr;
    tgDesign* design = nullptr;
};

}  // namespace

TEST_F(NetFixture, AnInvalidationScopeBracketsTheShapesDestruction)
{
    Log log;
    ShapeRecorder r(log);
    tgOccShape* shape = reinterpret_cast<tgOccShape*>(db.single()->getObject(db.single()->create()));
    {
        tgOccShapeNotifierScope scope(shape, tgcDesignPurgeOccShapeInvalidateType, 17);
        EXPECT_EQ(log, Log{"begin3.17"});
    }
    EXPECT_EQ(log, (Log{"begin3.17", "end3.17"}));
    EXPECT_EQ(r.shape, shape);
    EXPECT_EQ(reinterpret_cast<tgObject*>(r.design), db.getObject());
    {
        tgOccShapeNotifierScope quiet(shape, static_cast<tgOccShapeInvalidateTypeEnum>(0), 17);
    }
    tgOccShapeObserver::notifyPostModifyObservers(shape, static_cast<tgOccShapeModTypeEnum>(5));
    r.dummyNotifyObserver1();
    r.dummyNotifyObserver8();
    EXPECT_EQ(log, (Log{"begin3.17", "end3.17", "postModify5"}));
}
