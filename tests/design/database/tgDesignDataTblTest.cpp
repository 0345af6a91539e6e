// The bases of the design tables: the marker flag honoured before objects
// change or go, the figure operations' defaults, the destruction of a
// block's objects, the hooks of the embedded module hierarchy and the
// used-in links of header tables.
#include "tgDesignFileTestUtil.h"

#include "tgDesignDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgPoint.h"

using namespace tgDesignFileTest;

namespace {

// Object type and data type of the test tables' items.
constexpr tgUInt4 itemType = 19;

template <class Base>
class ItemTbl : public Base {
public:
    ItemTbl(tgDesignData* db, tgUInt4 numDomains)
        : Base(db, 40, tgType(static_cast<tgTypeEnum>(itemType)), 300, &freeList, 1, tgDomain(tgcBlockDomain),
               numDomains, 0)
    {
        this->addMemTbl(freeList, 770, 1, 1, 0);
    }
    tgUInt4 create()
    {
        const tgUInt4 i = this->alloc();
        this->postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        destroyed.push_back(i);
        this->preDestroy(i, 1);
        this->free(i);
    }
    std::vector<tgUInt4> destroyed;
    tgIndexMemTbl freeList;
};

class HeaderTbl : public tgDesignHeaderTbl {
public:
    explicit HeaderTbl(tgDesignData* db)
        : tgDesignHeaderTbl(db, 16, tgType(static_cast<tgTypeEnum>(itemType)), 301, &freeList, 1,
                            tgDomain(tgcBlockDomain), 1)
    {
        addMemTbl(freeList, 770, 1, 1, 0);
    }
    tgUInt4 create()
    {
        const tgUInt4 i = alloc();
        postCreate(i, 1);
        return i;
    }
    void unbind(tgUInt4 h) override { log.push_back("unbind " + std::to_string(h)); }
    void update(tgUInt4 h) override { log.push_back("update " + std::to_string(h)); }
    void preUnbind(tgUInt4) override {}
    std::vector<std::string> log;
    tgIndexMemTbl freeList;
};

std::vector<std::string> hookLog;

struct tgDesignDataTblTest : DesignFileTest {
    tgDesignData* db = nullptr;
    tgDesignDataTblTest()
    {
        makeLib("lib");
        db = data(open("c", 'w'));
        hookLog.clear();
    }
};

}  // namespace

TEST_F(tgDesignDataTblTest, DestroyBlockObjsWalksLiveEntriesOfABlockOnlyTable)
{
    ItemTbl<tgDesignDataTbl> block(db, 1);
    for (int k = 0; k < 10; k++)
        block.create();
    block.destroy(3);
    block.destroy(7);
    block.destroyed.clear();
    block.destroyBlockObjs();
    EXPECT_EQ(block.destroyed, (std::vector<tgUInt4>{0, 1, 2, 4, 5, 6, 8, 9}));
    ItemTbl<tgDesignDataTbl> three(db, 3);
    three.create();
    three.destroyBlockObjs();
    EXPECT_TRUE(three.destroyed.empty());
}

TEST_F(tgDesignDataTblTest, TheMarkerFlagIsHonoured)
{
    tgDesignDataTbl::setMarkerOps({[](tgDesignData*, tgUInt4 i, tgUInt4 t) {
                                       hookLog.push_back("modified " + std::to_string(i) + " " + std::to_string(t));
                                   },
                                   [](tgDesignData*, tgUInt4 i, tgUInt4 t) {
                                       hookLog.push_back("detach " + std::to_string(i) + " " + std::to_string(t));
                                   }});
    ItemTbl<tgDesignDataTbl> t(db, 1);
    const tgUInt4 plain = t.create();
    const tgUInt4 marked = t.create();
    t.setFlags(marked, t.getFlags(marked) | tgDesignDataTbl::markerFlag);
    EXPECT_TRUE(t.hasMarker(marked));
    t.preModify(plain);
    t.preModify(marked);
    t.destroy(plain);
    t.destroy(marked);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"modified 1 40", "detach 1 40"}));
    // Outside the block domain the markers stay attached.
    hookLog.clear();
    const tgUInt4 again = t.create();
    t.setFlags(again, t.getFlags(again) | tgDesignDataTbl::markerFlag);
    t.preDestroy(again, tgDomain(tgcModDomain), 1);
    EXPECT_TRUE(hookLog.empty());
    tgDesignDataTbl::setMarkerOps({});
}

TEST_F(tgDesignDataTblTest, FigureOperationsDoNothingByDefault)
{
    ItemTbl<tgDesignDataTbl> t(db, 1);
    const tgUInt4 i = t.create();
    const tgTransform none;
    // The defaults never look at the hash or the policy.
    alignas(8) char buffer[16] = {};
    auto& hash = *reinterpret_cast<tgFigCopyMoveHash*>(buffer);
    auto& policy = *reinterpret_cast<tgFigCopyMovePolicy*>(buffer);
    EXPECT_EQ(t.copy(i, none, hash, policy), tgNullIndex);
    EXPECT_EQ(t.copyInOwnerContext(i, none, &t, tgcNetDataType, hash, policy), tgNullIndex);
    t.move(i, none, hash, policy);
    EXPECT_EQ(t.getNumUsed(), 1u);
}

TEST_F(tgDesignDataTblTest, ModuleHierarchyTablesTellTheOccurrenceHeaders)
{
    ItemTbl<tgDesignEMHDataTbl> t(db, 1);
    const tgUInt4 i = t.create();
    // Without users only the table's own steps run.
    t.preAppDataModify(i);
    t.postAppDataModify(i);
    tgDesignEMHDataTbl::setOccHeaderOps(
        {[](tgDesignData*) { return true; },
         [](tgDesignData*, tgUInt4 type) { hookLog.push_back("sync " + std::to_string(type)); },
         [](tgDesignData*, tgUInt4, tgUInt4 k) { hookLog.push_back("pre " + std::to_string(k)); },
         [](tgDesignData*, tgUInt4, tgUInt4 k) { hookLog.push_back("post " + std::to_string(k)); }});
    t.preAppDataModify(i);
    t.postAppDataModify(i);
    t.setTimeStamp(5);
    EXPECT_EQ(t.getTimeStamp(), 5u);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"pre 0", "post 0", "sync 40"}));
    tgDesignEMHDataTbl::setOccHeaderOps({});
}

TEST_F(tgDesignDataTblTest, UsedInLinksOfHeaders)
{
    HeaderTbl a(db);
    HeaderTbl b(db);
    const tgUInt4 h0 = a.create();
    const tgUInt4 h1 = b.create();
    a.getUsedIn().setNextUser(h0, &b.getUsedIn(), h1);
    tgDesignHeaderTbl* next = nullptr;
    tgUInt4 index = 0;
    a.getUsedInNext(h0, 0, 0, index, next, 0);
    EXPECT_EQ(next, &b);
    EXPECT_EQ(index, h1);
    // The last header: none, and the caller's table left as it was.
    b.getUsedInNext(h1, 0, 0, index, next, 0);
    EXPECT_EQ(index, tgNullIndex);
    EXPECT_EQ(next, &b);
    // The list reaches the header tables through their used-in columns.
    a.getUsedIn().unbind(h0);
    b.getUsedIn().update(h1);
    EXPECT_EQ(a.log, (std::vector<std::string>{"unbind 0"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"update 0"}));
}

namespace {

std::vector<tgUInt4> finished;

// A table of the given data type that logs when its read is finished.
class LoggedTbl : public ItemTbl<tgDesignDataTbl> {
public:
    LoggedTbl(tgDesignData* db, tgUInt4 type) : ItemTbl<tgDesignDataTbl>(db, 1), type(type) {}
    tgUInt4 getDataType() const override { return type; }
    void postRead() override
    {
        finished.push_back(type);
        tgDataTbl::postRead();
    }
    tgUInt4 type;
};

}  // namespace

TEST_F(tgDesignDataTblTest, HeaderTablesFinishTheirReadFirst)
{
    for (tgInt4 type : {tgcInstHeaderDataType, tgcLPPHeaderDataType, tgcLayerHeaderDataType, tgcShapeDataType})
        tgDesignData::setSlotMaker(type, [](tgDesignData* d, tgUInt4 slot) -> tgDataTbl* {
            return new LoggedTbl(d, slot);
        });
    tgDesign* d = tgDesign::find(name("lib"), name("c"), name("layout"));
    for (tgInt4 type : {tgcShapeDataType, tgcLayerHeaderDataType, tgcLPPHeaderDataType, tgcInstHeaderDataType})
        static_cast<LoggedTbl*>(db->createDataTbl(tgUInt4(type)))->create();
    d->save();
    d->purge();
    finished.clear();
    d = open("c", 'r');
    EXPECT_EQ(finished, (std::vector<tgUInt4>{25, 24, 16, 26}));
}
