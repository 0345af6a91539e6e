// Name columns: the automatic-name syntax, lookups with and without the
// hash, automatic-name bookkeeping, and the stored form with its count word
// in both byte orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgNameColumnTestUtil.h"
#include "tgNameMemTbl.h"
#include "tgStringNameMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgColumnTest;
using namespace tgNameColumnTest;
using namespace tgPagedTest;

namespace {

const tgUInt4 kNone = 0xFFFFFFFF;

class tgNameMemTblTest : public StagedLocks {
protected:
    TempDir dir;
    Tables t;
};

// A module table ("M__") of n entries, entry i holding its own automatic
// name unless told otherwise.
struct Modules {
    tgNameMemTbl col{tgString("M__"), nullptr};
    Owned<tgNameMemTbl> o;
    Modules(Tables& t, tgUInt4 n) : o(col, n)
    {
        col.setNameTbl(&t.names);
        for (tgUInt4 i = 0; i < n; i++) {
            col.add(i, tgNameRef(2 * i + 1));
        }
    }
};

TEST_F(tgNameMemTblTest, AutomaticNameSyntax)
{
    struct Case {
        const char* prefix;
        const char* text;
        bool automatic;
        tgUInt4 number;
    } cases[] = {
        {"M__", "M__0", true, 0},
        {"M__", "M__7", true, 7},
        {"M__", "M__2147483646", true, 2147483646u},
        {"M__", "M__007", false, 0},
        {"M__", "M__7a", false, 0},
        {"M__", "m__7", false, 0},
        {"M__", "M__", false, 0},
        {"M__", "M_", false, 0},
        {"M__", "M__-1", false, 0},
        // Numbers that do not fit an automatic reference are plain names,
        // never wrapped numbers.
        {"M__", "M__2147483647", false, 0},
        {"M__", "M__4294967308", false, 0},
        {"M__", "M__99999999999999999999999", false, 0},
        {"", "12", true, 12},
        {"", "0", true, 0},
        {"", "012", false, 0},
        {"", "", false, 0},
    };
    for (const Case& c : cases) {
        tgUInt4 n = 12345;
        const tgString prefix(c.prefix);
        EXPECT_EQ(tgStringNameMemTbl::hasAutoNameSyntax(prefix, prefix.getLength(), tgString(c.text), n), c.automatic)
            << c.prefix << " " << c.text;
        if (c.automatic) {
            EXPECT_EQ(n, c.number) << c.text;
        }
    }
}

TEST_F(tgNameMemTblTest, LookupsOfOwnForeignAndPlainNames)
{
    Modules m(t, 10);
    // Entry 0 is renamed "top", entry 2 carries automatic number 15.
    m.col.remove(0);
    m.col.add(0, m.col.createName(scalar("top")));
    m.col.remove(2);
    m.col.add(2, tgNameRef(2 * 15 + 1));
    EXPECT_EQ(m.col.getForeignCount(), 1);

    // An own automatic name is found by its number, without a hash.
    m.col.destroyHashTbl();
    EXPECT_EQ(m.col.find(tgName(scalar("M__3"))), 3u);
    EXPECT_EQ(m.col.getHashTbl(), nullptr);

    struct Case {
        tgScalarName name;
        tgUInt4 found;
        bool taken;
    } cases[] = {
        {scalar("top"), 0, true},
        {scalar("M__3"), 3, true},
        {scalar("M__15"), 2, true},    // foreign-numbered, through the hash
        {scalar("M__2"), kNone, false},  // entry 2 no longer holds it
        {scalar("M__0"), kNone, false},
        {scalar("M__12"), kNone, false},
        {scalar("M__007"), kNone, false},
        {member("M__5", 0), kNone, false},  // case-insensitive: a plain name
        {scalar("other"), kNone, false},
    };
    for (const Case& c : cases) {
        tgString text;
        c.name.get(text);
        EXPECT_EQ(m.col.find(tgName(c.name)), c.found) << text.getData();
        EXPECT_EQ(m.col.find(tgSimpleName(c.name)), c.found) << text.getData();
        const tgNameRef ref = m.col.validateName(tgSimpleName(c.name));
        EXPECT_EQ(ref.isNone(), c.taken) << text.getData();
    }
    // Free automatic texts validate as automatic references, other free
    // names as new name-table entries.
    EXPECT_EQ(m.col.validateName(tgSimpleName(scalar("M__12"))).getValue(), 25u);
    const tgUInt4 entries = t.names.getNumEntries();
    const tgNameRef plain = m.col.validateName(tgSimpleName(member("M__5", 0)));
    EXPECT_EQ(plain.getValue() & 1, 0u);
    EXPECT_EQ(t.names.getNumEntries(), entries);  // added by the case loop already
    m.col.remove(5);
    m.col.add(5, plain);
    EXPECT_EQ(m.col.find(tgName(member("M__5", 0))), 5u);
    EXPECT_EQ(m.col.find(tgName(scalar("M__5"))), kNone);
}

TEST_F(tgNameMemTblTest, EmptyPrefixRecognisesNoAutomaticNames)
{
    tgNameMemTbl col(tgString(""), nullptr);
    Owned<tgNameMemTbl> o(col, 3);
    col.setNameTbl(&t.names);
    const tgNameRef r = col.validateName(tgSimpleName(scalar("12")));
    EXPECT_EQ(r.getValue() & 1, 0u);
    col.add(1, r);
    EXPECT_EQ(col.find(tgName(scalar("12"))), 1u);
}

TEST_F(tgNameMemTblTest, CreateAutoNameSkipsTakenNumbers)
{
    Modules m(t, 6);
    EXPECT_EQ(m.col.createAutoName(12).getValue(), 25u);
    EXPECT_EQ(m.col.getHashTbl(), nullptr);

    // Entry 5 is renamed to automatic number 1, which entry 1 still holds
    // too; numbers 0 to 4 are own names of live entries.
    m.col.remove(5);
    m.col.add(5, tgNameRef(2 * 1 + 1));
    m.col.remove(4);
    m.col.add(4, tgNameRef(2 * 7 + 1));
    ASSERT_EQ(m.col.getForeignCount(), 2);
    // Number 5 is free now: the entry that held it was renamed.
    EXPECT_EQ(m.col.createAutoName(5).getValue(), 11u);
    // Number 7 is taken by entry 4: the search runs from the counter up,
    // past the own names 0 to 3 and the foreign 1.
    EXPECT_EQ(m.col.createAutoName(7).getValue(), 2u * 4 + 1);
    // The counter persists between calls.
    EXPECT_EQ(m.col.createAutoName(7).getValue(), 2u * 5 + 1);
    EXPECT_EQ(m.col.getAutoCounter(), 5u);
    m.col.initHashTbl();
    EXPECT_EQ(m.col.getAutoCounter(), kNone);
}

TEST_F(tgNameMemTblTest, MoveDownKeepsTheForeignCount)
{
    Modules m(t, 8);
    m.col.moveDown(7, 4);
    m.col.set(7, kNone);
    EXPECT_EQ(m.col.getForeignCount(), 1);
    m.col.destroyHashTbl();
    EXPECT_EQ(m.col.find(tgName(scalar("M__7"))), 4u);
    EXPECT_EQ(m.col.find(tgName(scalar("M__4"))), kNone);
    // Moving it back onto its own index makes it own again.
    m.col.moveDown(4, 7);
    EXPECT_EQ(m.col.getForeignCount(), 0);
}

TEST_F(tgNameMemTblTest, HashSizeAndShrinkOnLastRemoval)
{
    tgNameMemTbl col(tgString("M__"), nullptr);
    Owned<tgNameMemTbl> o(col, 17);
    col.setNameTbl(&t.names);
    for (tgUInt4 i = 0; i < 17; i++) {
        col.add(i, col.createName(scalar(("n" + std::to_string(i)).c_str())));
    }
    col.initHashTbl();
    EXPECT_EQ(col.getHashTbl()->getSize(), 64u);
    col.initHashTbl(3);  // skipping one entry: 16 entries fit 32 slots
    EXPECT_EQ(col.getHashTbl()->getSize(), 32u);
    col.initHashTbl();
    for (tgUInt4 i = 0; i < 17; i++) {
        col.remove(i);
    }
    EXPECT_EQ(col.getHashTbl()->getSize(), 32u);
    EXPECT_EQ(col.getHashTbl()->getCount(), 0u);
}

TEST_F(tgNameMemTblTest, IsFindableKeepsEntriesOutOfLookups)
{
    struct OddOnly : tgNameMemTbl {
        OddOnly() : tgNameMemTbl(tgString("M__"), nullptr) {}
        bool isFindable(tgUInt4 i) const override { return i % 2 == 1; }
    } col;
    Owned<tgNameMemTbl> o(col, 4);
    col.setNameTbl(&t.names);
    col.add(0, col.createName(scalar("a")));
    col.add(1, col.createName(scalar("b")));
    EXPECT_EQ(col.find(tgName(scalar("a"))), kNone);
    EXPECT_EQ(col.find(tgName(scalar("b"))), 1u);
}

TEST_F(tgNameMemTblTest, NamesOfEntries)
{
    Modules m(t, 8);
    m.col.remove(1);
    m.col.add(1, m.col.createName(scalar("a/b")));
    m.col.remove(2);
    m.col.add(2, tgNameRef());
    m.col.remove(3);
    const tgVectorBitName bus(native(), "bus[4]");
    m.col.add(3, tgNameRef(t.names.add(bus, bus.getIndex()).getValue() * 2));

    tgString out("a much longer text than any name");
    m.col.getName(7, native(), out);
    EXPECT_STREQ(out.getData(), "M__7");
    m.col.getName(1, native(), out);
    EXPECT_STREQ(out.getData(), "a/b");
    tgName n;
    m.col.getName(7, n);
    EXPECT_TRUE(n == tgName(scalar("M__7")));
    tgScalarName s;
    m.col.getName(1, s);
    EXPECT_EQ(s.getNumMembers(), 2u);
    tgVectorBitName vb;
    m.col.getName(3, vb);
    EXPECT_EQ(vb.getIndex(), 4u);
    EXPECT_THROW_MSG(m.col.getName(2, n), tgcInvalidNameTblIndex);
    EXPECT_THROW_MSG(m.col.getName(7, vb), tgcInvalidNameTblIndex);

    // A table without its name table refuses names it cannot read.
    tgNameMemTbl orphan(tgString("M__"), nullptr);
    Owned<tgNameMemTbl> o(orphan, 2);
    orphan.add(0, tgNameRef(2));
    EXPECT_THROW_MSG(orphan.getName(0, n), tgcInvalidNameTblIndex);
}

TEST_F(tgNameMemTblTest, MapNameRefBetweenTables)
{
    Tables other;
    const tgNameRef a(2 * t.names.add(scalar("x/y")).getValue());
    other.names.add(scalar("first"));
    const tgNameRef b(2 * other.names.add(scalar("x/y")).getValue());
    EXPECT_EQ(tgNameMemTbl::mapNameRef(&other.names, &t.names, a).getValue(), b.getValue());
    EXPECT_EQ(tgNameMemTbl::mapNameRef(&t.names, &t.names, a).getValue(), a.getValue());
    const tgNameRef missing(2 * t.names.add(scalar("nowhere")).getValue());
    EXPECT_TRUE(tgNameMemTbl::mapNameRef(&other.names, &t.names, missing).isNone());
    EXPECT_TRUE(tgNameMemTbl::mapNameRef(&other.names, &t.names, tgNameRef()).isNone());
}

TEST_F(tgNameMemTblTest, WriteAndReadBackAtEveryLevel)
{
    for (int level : {0, 6}) {
        Modules m(t, 5);
        m.col.remove(0);
        m.col.add(0, tgNameRef(2 * 9 + 1));
        m.col.remove(1);
        m.col.add(1, m.col.createName(scalar("net")));
        const std::string path = dir.file("modules");
        const tgUInt8 stored = writeSection(m.o.owner.tbl, path, level);
        if (level == 0) {
            EXPECT_LE(stored, m.col.calcDiskSize());
        }

        tgNameMemTbl col(tgString("M__"), nullptr);
        Owned<tgNameMemTbl> back(col, 0);
        col.setNameTbl(&t.names);
        readSection(back.owner.tbl, path, level);
        ASSERT_EQ(back.owner.tbl.getNumUsed(), 5u);
        EXPECT_EQ(col.getForeignCount(), 1);
        for (tgUInt4 i = 0; i < 5; i++) {
            EXPECT_EQ(col.get(i), m.col.get(i)) << i;
        }
        EXPECT_EQ(col.find(tgName(scalar("M__9"))), 0u);
        EXPECT_EQ(col.find(tgName(scalar("net"))), 1u);
    }
}

TEST_F(tgNameMemTblTest, CountWordOnlyWhenTheOwnerHasEntries)
{
    for (tgUInt4 n : {0u, 3u}) {
        tgNameMemTbl counted(tgString("M__"), nullptr);
        tgInternalNameMemTbl bare(tgString("M__"), nullptr);
        Owned<tgNameMemTbl> a(counted, n);
        Owned<tgNameMemTbl> b(bare, n);
        const tgUInt8 withCount = writeSection(a.owner.tbl, dir.file("counted"), 0);
        const tgUInt8 without = writeSection(b.owner.tbl, dir.file("bare"), 0);
        EXPECT_EQ(withCount, without + (n ? 4 : 0)) << n;
        // An empty owner reads no count word either.
        tgNameMemTbl col(tgString("M__"), nullptr);
        Owned<tgNameMemTbl> back(col, 0);
        readSection(back.owner.tbl, dir.file("counted"), 0);
        EXPECT_EQ(back.owner.tbl.getNumUsed(), n);
    }
}

TEST_F(tgNameMemTblTest, BareFormRecountsForeignNames)
{
    tgInternalNameMemTbl col(tgString("M__"), nullptr);
    Owned<tgNameMemTbl> o(col, 3);
    col.setNameTbl(&t.names);
    col.add(0, tgNameRef(2 * 2 + 1));
    col.add(1, tgNameRef(2 * 1 + 1));
    ASSERT_EQ(col.getForeignCount(), 1);
    const std::string path = dir.file("bare");
    writeSection(o.owner.tbl, path, 0);

    tgInternalNameMemTbl read(tgString("M__"), nullptr);
    Owned<tgNameMemTbl> back(read, 0);
    read.setNameTbl(&t.names);
    readSection(back.owner.tbl, path, 0);
    EXPECT_EQ(read.getForeignCount(), 1);
    // Number 2 is taken by entry 0: entry 2 must not be given it.
    EXPECT_NE(read.createAutoName(2).getValue(), 5u);
}

// A section as a machine of the other byte order writes it: the cells and
// the count word are reversed.
TEST_F(tgNameMemTblTest, CountWordFromTheOtherByteOrder)
{
    struct Case {
        tgUInt4 count;
        bool accepted;
    } cases[] = {{1, true}, {0, true}, {3, true}, {4, false}, {0xFFFFFFFFu, false}};
    for (const Case& c : cases) {
        std::vector<ImageItem> items = counterItems(3);
        items.push_back({500, [&](tgReversedWriter& w) {
                             w.u4(0xC0000000u);
                             indexTbl(w, 2, {2 * 5 + 1, 3, 0xFFFFFFFFull});
                             w.u4(c.count);
                         }});
        const std::string path = dir.file("reversed");
        writeBytes(path, sectionImage(true, 20, items));

        tgNameMemTbl col(tgString("M__"), nullptr);
        Owned<tgNameMemTbl> back(col, 0);
        col.setNameTbl(&t.names);
        if (!c.accepted) {
            EXPECT_THROW_MSG(readSection(back.owner.tbl, path, 0, 1), tgcCorruptedBaseTbl);
            continue;
        }
        readSection(back.owner.tbl, path, 0, 1);
        EXPECT_EQ(col.getForeignCount(), tgInt4(c.count));
        EXPECT_EQ(col.get(0), 11u);
        EXPECT_EQ(col.get(1), 3u);
        EXPECT_EQ(col.get(2), kNone);
    }
}

TEST_F(tgNameMemTblTest, FreeStandingReferenceTable)
{
    tgInternalNameRefTbl refs(nullptr);
    refs.resize(4);
    refs.set(0, 6);
    refs.set(2, 0x10000);
    const std::string path = dir.file("refs");
    withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { refs.write(loc, 3); });
    tgInternalNameRefTbl back(nullptr);
    back.resize(4);
    withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc, 3); });
    EXPECT_EQ(back.get(0), 6u);
    EXPECT_EQ(back.get(1), kNone);
    EXPECT_EQ(back.get(2), 0x10000u);
    EXPECT_LE(back.calcDiskSize(3), refs.calcDiskSize(3));
    withReadLoc(path, 0, 0, 0,
                [&](tgLongMapMemoryLoc& loc) { EXPECT_THROW_MSG(back.read(loc, 5), tgcCorruptedBaseTbl); });
}

}  // namespace
