// Marker members: the two lists of every attachment, removal from either
// end, the marker flag, the write-time columns, the lists rebuilt after a
// read, and defragmentation of the attached objects' tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "../../common/TestTempDir.h"
#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgDefragmentMap.h"
#include "tgMarkerMemOwner.h"
#include "tgMarkerMemTbl.h"

using namespace Tesselgrid_4;

namespace {

constexpr tgUInt4 rectType = 19;   // a data type of attached objects
constexpr tgUInt4 pathType = 20;

// The markers of the test: their first-attachment column and the marker
// flags of the objects, as the marker table keeps them.
class Markers : public tgMarkerMemOwner {
public:
    std::vector<tgUInt4> first;
    std::set<std::pair<tgUInt4, tgUInt4>> flagged;
    tgMarkerMemTbl* members = nullptr;

    explicit Markers(tgUInt4 n) : first(n, tgNullIndex) {}
    void attach(tgUInt4 m, tgUInt4 index, tgUInt4 type)
    {
        first[m] = members->create(m, index, type);
        flagged.emplace(index, type);
    }
    void detach(tgUInt4 m, tgUInt4 index, tgUInt4 type) { first[m] = members->removeObjectOnMarker(m, index, type); }

    tgUInt4 getFirstAttachment(tgUInt4 m) override { return first[m]; }
    tgUInt4 getNumMarkers() override { return tgUInt4(first.size()); }
    bool isLiveMarker(tgUInt4) override { return true; }
    void detachObjectFromMarker(tgUInt4 m, tgUInt4 index, tgUInt4 type, int) override { detach(m, index, type); }
    void setMarkerFlag(tgUInt4 index, tgUInt4 type, bool on) override
    {
        if (on)
            flagged.emplace(index, type);
        else
            flagged.erase({index, type});
    }
};

class HostDB : public tgDatabase {
public:
    static constexpr tgUInt8 builtInIDs[1] = {278};
    HostDB(Markers* markers, char mode) : tgDatabase(1, 0, builtInIDs, tgcWaferDBType, mode), markers(markers) {}
    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex) {
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(4)), slot);
        } else {
            auto* m = new tgMarkerMemTbl(this, markers);
            markers->members = m;
            t = m;
        }
        setDataTblPtr(slot, t);
        return t;
    }
    tgMarkerMemTbl* members() { return static_cast<tgMarkerMemTbl*>(createDataTbl(0, 0)); }
    Markers* markers;
};

std::vector<tgUInt4> onMarker(tgMarkerMemTbl& t, Markers& m, tgUInt4 marker)
{
    std::vector<tgUInt4> objects;
    for (tgUInt4 e = m.first[marker]; e != tgNullIndex; e = t.getNextOnMarker(e))
        objects.push_back(t.getObjIndex(e));
    return objects;
}

std::vector<tgUInt4> markersOf(tgMarkerMemTbl& t, tgUInt4 index, tgUInt4 type)
{
    tgArray<tgUInt4> a;
    t.getMarkers(index, type, a);
    std::vector<tgUInt4> v;
    for (tgUInt4 i = 0; i < a.getNumElements(); i++)
        v.push_back(a[i]);
    return v;
}

}  // namespace

TEST(tgMarkerMemTbl, ListsHoldTheNewestFirst)
{
    Markers m(4);
    HostDB db(&m, 'w');
    tgMarkerMemTbl& t = *db.members();
    m.attach(0, 10, rectType);
    m.attach(0, 11, rectType);
    EXPECT_EQ(onMarker(t, m, 0), (std::vector<tgUInt4>{11, 10}));
    m.attach(1, 10, rectType);
    m.attach(2, 10, rectType);
    EXPECT_EQ(markersOf(t, 10, rectType), (std::vector<tgUInt4>{2, 1, 0}));
    EXPECT_EQ(t.getMarkersCount(10, rectType), 3u);
    EXPECT_EQ(t.isObjectAttachedToMarker(1, 10, rectType), 1);
    EXPECT_EQ(t.isObjectAttachedToMarker(1, 11, rectType), 0);
    // The same index in another table is another object.
    EXPECT_EQ(t.getMarkersCount(10, pathType), 0u);
    EXPECT_TRUE(markersOf(t, 10, pathType).empty());
    EXPECT_EQ(t.getHash().find(10, pathType), tgNullIndex);
}

TEST(tgMarkerMemTbl, RemovalKeepsBothListsAndTheFlag)
{
    Markers m(3);
    HostDB db(&m, 'w');
    tgMarkerMemTbl& t = *db.members();
    m.attach(0, 1, rectType);
    m.attach(0, 2, rectType);
    m.attach(0, 3, rectType);
    const tgUInt4 first = m.first[0];
    // Not the first: the first stays.
    EXPECT_EQ(t.removeObjectOnMarker(0, 2, rectType), first);
    m.first[0] = first;
    EXPECT_EQ(onMarker(t, m, 0), (std::vector<tgUInt4>{3, 1}));
    // The first: the next becomes first.
    m.detach(0, 3, rectType);
    EXPECT_EQ(onMarker(t, m, 0), (std::vector<tgUInt4>{1}));

    m.attach(1, 1, rectType);
    m.attach(2, 1, rectType);
    // The head of the object's list goes: the hash moves to the next.
    m.detach(2, 1, rectType);
    EXPECT_EQ(markersOf(t, 1, rectType), (std::vector<tgUInt4>{1, 0}));
    EXPECT_EQ(t.getMarker(t.getHash().find(1, rectType)), 1u);
    m.detach(0, 1, rectType);
    EXPECT_EQ(markersOf(t, 1, rectType), (std::vector<tgUInt4>{1}));
    EXPECT_TRUE(m.flagged.count({1, rectType}));
    m.detach(1, 1, rectType);
    EXPECT_EQ(t.getHash().find(1, rectType), tgNullIndex);
    EXPECT_FALSE(m.flagged.count({1, rectType}));
    EXPECT_EQ(m.first[0], tgNullIndex);
}

TEST(tgMarkerMemTbl, RemovingAllObjectsOfAMarker)
{
    Markers m(2);
    HostDB db(&m, 'w');
    tgMarkerMemTbl& t = *db.members();
    m.attach(0, 1, rectType);
    m.attach(0, 2, pathType);
    m.attach(1, 2, pathType);
    t.removeObjectsOnMarker(0);
    EXPECT_EQ(m.first[0], tgNullIndex);
    EXPECT_FALSE(m.flagged.count({1, rectType}));
    EXPECT_TRUE(m.flagged.count({2, pathType}));
    EXPECT_EQ(markersOf(t, 2, pathType), (std::vector<tgUInt4>{1}));
}

TEST(tgMarkerMemTbl, WriteTimeColumnsChainTheObjectsMarkers)
{
    Markers m(8);
    HostDB db(&m, 'w');
    tgMarkerMemTbl& t = *db.members();
    const tgUInt4 i1 = (m.attach(3, 5, rectType), m.first[3]);
    m.attach(0, 6, rectType);
    const tgUInt4 i2 = (m.attach(7, 5, rectType), m.first[7]);
    const tgUInt4 i3 = (m.attach(1, 5, rectType), m.first[1]);
    t.preWrite();
    const tgIndexMemTbl& first = *t.getFirstMarkerColumn();
    const tgIndexMemTbl& next = *t.getNextMarkerColumn();
    EXPECT_EQ(first.get(i1), 3u);
    EXPECT_EQ(first.get(i2), tgNullIndex);
    EXPECT_EQ(first.get(i3), tgNullIndex);
    EXPECT_EQ(next.get(i1), 7u);
    EXPECT_EQ(next.get(i2), 1u);
    EXPECT_EQ(next.get(i3), tgNullIndex);
    t.postWrite(nullptr);
    EXPECT_EQ(t.getFirstMarkerColumn(), nullptr);
}

TEST(tgMarkerMemTbl, ListsAreRebuiltAfterARead)
{
    TestTempDir dir;
    const std::string path = dir.path() + "/markers.db";
    Markers m(4);
    {
        HostDB db(&m, 'w');
        db.members();
        m.attach(2, 9, rectType);
        m.attach(0, 9, rectType);
        m.attach(3, 9, rectType);
        m.attach(0, 4, pathType);
        EXPECT_EQ(markersOf(*db.members(), 9, rectType), (std::vector<tgUInt4>{3, 0, 2}));
        db.save(tgString(path.c_str()));
    }
    HostDB db(&m, 'r');
    db.open(tgString(path.c_str()));
    tgMarkerMemTbl& t = *db.members();
    EXPECT_EQ(markersOf(t, 9, rectType), (std::vector<tgUInt4>{0, 2, 3}));
    EXPECT_EQ(markersOf(t, 4, pathType), (std::vector<tgUInt4>{0}));
    EXPECT_EQ(onMarker(t, m, 0), (std::vector<tgUInt4>{4, 9}));
    EXPECT_EQ(t.getFirstMarkerColumn(), nullptr);
}

TEST(tgMarkerMemTbl, DefragmentingATableRenumbersItsObjectsOnly)
{
    Markers m(1);
    HostDB db(&m, 'w');
    tgMarkerMemTbl& t = *db.members();
    m.attach(0, 3, rectType);
    m.attach(0, 3, pathType);
    tgDefragmentMap map(4);
    for (tgUInt4 i = 0; i < 4; i++)
        map.set(i, i == 3 ? 1 : i);
    t.postDefragment(rectType, map);
    std::map<tgUInt4, tgUInt4> byType;
    for (tgUInt4 e = m.first[0]; e != tgNullIndex; e = t.getNextOnMarker(e))
        byType[t.getObjDataType(e)] = t.getObjIndex(e);
    EXPECT_EQ(byType[rectType], 1u);
    EXPECT_EQ(byType[pathType], 3u);
}
