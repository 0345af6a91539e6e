#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "tgBaseTbl.h"
#include "tgIndexMemTbl.h"
#include "tgPagedTestUtil.h"
#include "tgUsedInMemTbl.h"

using namespace Tesselgrid_4;

namespace {

class tgUsedInMemTblTest : public tgPagedTest::StagedLocks {};

typedef std::vector<std::pair<const tgUsedInMemTbl*, tgUInt4>> Calls;

// A user table that records the calls it gets; its unbind takes the user out
// of its header's list, as the design and technology columns do.
class tgTestUserTbl : public tgUsedInMemTbl {
public:
    tgTestUserTbl(tgUsedInListMemTbl* headers, Calls* calls, bool removes = true)
        : headers(headers), calls(calls), removes(removes)
    {
        resize(16);
    }
    void bind(tgUInt4 header, tgUInt4 user)
    {
        headerOf[user] = header;
        headers->add(header, this, user);
    }
    void unbind(tgUInt4 user) override
    {
        calls->emplace_back(this, user);
        if (removes) {
            headers->remove(headerOf[user], this, user);
        }
    }
    void update(tgUInt4 user) override { calls->emplace_back(this, user); }

private:
    tgUsedInListMemTbl* headers;
    Calls* calls;
    bool removes;
    std::map<tgUInt4, tgUInt4> headerOf;
};

Calls listOf(const tgUsedInListMemTbl& headers, tgUInt4 header)
{
    Calls list;
    const tgUsedInMemTbl* t = headers.getFirstUserTbl(header);
    tgUInt4 i = headers.getFirstUser(header);
    while (t && list.size() < 100) {
        list.emplace_back(t, i);
        const tgUsedInMemTbl* next = t->getNextUserTbl(i);
        i = t->getNextUser(i);
        t = next;
    }
    return list;
}

TEST_F(tgUsedInMemTblTest, HeaderWithoutUsers)
{
    tgUsedInListMemTbl headers;
    headers.resize(4);
    EXPECT_EQ(headers.getFirstUserTbl(2), nullptr);
    EXPECT_EQ(headers.getFirstUser(2), tgNullIndex);
    headers.unbind(2);
    headers.update(2);
    EXPECT_EQ(headers.getFirstUserTbl(2), nullptr);
    EXPECT_EQ(headers.getWidth(), 8u);  // no index cells yet, one pointer
}

TEST_F(tgUsedInMemTblTest, AddPutsUsersInFrontAndRemoveRelinks)
{
    tgUsedInListMemTbl headers;
    headers.resize(4);
    Calls calls;
    tgTestUserTbl users(&headers, &calls);
    const tgUInt4 a = 3, b = 7, c = 11;
    users.bind(1, a);
    users.bind(1, b);
    users.bind(1, c);
    EXPECT_EQ(listOf(headers, 1), Calls({{&users, c}, {&users, b}, {&users, a}}));
    headers.remove(1, &users, b);
    EXPECT_EQ(listOf(headers, 1), Calls({{&users, c}, {&users, a}}));
    headers.remove(1, &users, 9);  // not in the list: nothing changes
    EXPECT_EQ(listOf(headers, 1), Calls({{&users, c}, {&users, a}}));
    headers.remove(1, &users, c);
    EXPECT_EQ(listOf(headers, 1), Calls({{&users, a}}));
    EXPECT_EQ(users.getWidth(), 1u + 8u);
    EXPECT_GT(users.calcVMSize(), headers.tgMemberTbl::calcVMSize());
}

TEST_F(tgUsedInMemTblTest, UsersOfTwoTablesInterleaveAndUpdateInListOrder)
{
    tgUsedInListMemTbl headers;
    headers.resize(4);
    Calls calls;
    tgTestUserTbl t1(&headers, &calls), t2(&headers, &calls);
    t1.bind(0, 1);
    t2.bind(0, 1);
    t1.bind(0, 5);
    t2.bind(2, 9);  // another header
    headers.update(0);
    EXPECT_EQ(calls, Calls({{&t1, 5}, {&t2, 1}, {&t1, 1}}));
}

TEST_F(tgUsedInMemTblTest, UnbindCallsEveryUserAndEmptiesTheList)
{
    tgUsedInListMemTbl headers;
    headers.resize(4);
    Calls calls;
    tgTestUserTbl t1(&headers, &calls), t2(&headers, &calls);
    t1.bind(3, 0);
    t2.bind(3, 4);
    t1.bind(3, 2);
    headers.unbind(3);
    EXPECT_EQ(calls, Calls({{&t1, 2}, {&t2, 4}, {&t1, 0}}));
    EXPECT_EQ(headers.getFirstUserTbl(3), nullptr);

    // A user table that leaves its user in the list still ends the loop.
    Calls lazyCalls;
    tgTestUserTbl lazy(&headers, &lazyCalls, false);
    lazy.bind(2, 1);
    lazy.bind(2, 6);
    headers.unbind(2);
    EXPECT_EQ(lazyCalls, Calls({{&lazy, 6}, {&lazy, 1}}));
    EXPECT_EQ(headers.getFirstUserTbl(2), nullptr);
}

// A user column registered without data gets its storage, sized to its
// table, on the first link stored in it.
TEST_F(tgUsedInMemTblTest, StorageIsMadeOnTheFirstLink)
{
    tgBaseTbl headerTbl(static_cast<tgIndexBaseMemTbl*>(nullptr), 1, 1);
    tgBaseTbl userTbl(static_cast<tgIndexBaseMemTbl*>(nullptr), 1, 2);
    tgUsedInListMemTbl headers;
    Calls calls;
    class Users : public tgUsedInMemTbl {
    public:
        void unbind(tgUInt4) override {}
        void update(tgUInt4) override {}
    } users;
    headerTbl.addMemTbl(headers, 10, tgColumn::holdsData);
    userTbl.addMemTbl(users, 11, tgColumn::none);
    headerTbl.resize(20);
    userTbl.resize(40);
    EXPECT_FALSE(users.holdsData());
    headers.add(17, &users, 33);
    EXPECT_TRUE(users.holdsData());
    EXPECT_EQ(headers.getFirstUserTbl(17), &users);
    EXPECT_EQ(headers.getFirstUser(17), 33u);
    EXPECT_EQ(users.getNextUserTbl(33), nullptr);
    EXPECT_EQ(users.getNextUserTbl(39), nullptr);  // sized to the user table
    headers.remove(17, &users, 33);
    EXPECT_EQ(headers.getFirstUserTbl(17), nullptr);
}

}  // namespace
