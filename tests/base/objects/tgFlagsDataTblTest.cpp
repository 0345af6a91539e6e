// Flag words of data tables: the flags section written and read back
// (plainly and compressed), readers whose field layout differs from the
// file's, hand-made sections in the other byte order and damaged ones, and
// one field fetched straight from the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgColumnTestUtil.h"
#include "tgException.h"
#include "tgFlagsDataTbl.h"
#include "tgFlagsMemTbl.h"
#include "tgMsgMatchers.h"
#include "tgPagedTestUtil.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;
using tgColumnTest::withReadLoc;
using tgColumnTest::withWriteLoc;
using tgPagedTest::TempDir;
using tgTestImage::tgReversedWriter;

namespace {

struct FieldDef {
    tgUInt8 key;
    tgUInt4 shift;
    tgUInt4 width;
};

// An item table with one more flag column of 8- or 16-bit words whose fields
// the test chooses (key 300).
class ExtTbl : public ItemTbl {
public:
    ExtTbl(tgDatabase* db, tgUInt4 wordSize, const std::vector<FieldDef>& fields) : ItemTbl(db, 0), wordSize(wordSize)
    {
        flagsTbl.resizeMemTbls(2);
        if (wordSize == 1) {
            flagsTbl.addFlagsMemTbl(narrow, 300, 1);
            for (const FieldDef& f : fields)
                narrow.defineFlags(f.key, f.shift, f.width);
        } else {
            flagsTbl.addFlagsMemTbl(wide, 300, 2);
            for (const FieldDef& f : fields)
                wide.defineFlags(f.key, f.shift, f.width);
        }
    }
    tgUInt4 field(tgUInt4 i, tgUInt8 key) const
    {
        if (wordSize == 1)
            return narrow.getField(i, narrow.findField(key));
        return wide.getField(i, wide.findField(key));
    }
    void setField(tgUInt4 i, tgUInt8 key, tgUInt4 v)
    {
        if (wordSize == 1)
            narrow.setField(i, narrow.findField(key), v);
        else
            wide.setField(i, wide.findField(key), v);
    }
    bool onDisk(tgUInt8 key) const
    {
        if (wordSize == 1)
            return narrow.isFieldOnDisk(narrow.findField(key));
        return wide.isFieldOnDisk(wide.findField(key));
    }
    tgUInt4 wordSize;
    tgFlagsMemTbl<unsigned char> narrow;
    tgFlagsMemTbl<unsigned short> wide;
};

// Writes a whole data table section into path at a level.
void writeTbl(const std::string& path, tgDataTbl& t, int level)
{
    withWriteLoc(path, level, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc); });
}

void readTbl(const std::string& path, tgDataTbl& t, int level, int swap = 0)
{
    withReadLoc(path, level, 0, swap, [&](tgLongMapMemoryLoc& loc) { t.read(loc); });
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

}  // namespace

// The base flag column round trip: words, time stamp, sub-tables and the
// shape of the flags section, for empty, small and multi-page tables, plain
// and compressed.
TEST(tgFlagsDataTbl, DataTableSectionRoundTrip)
{
    registerTestTypes();
    struct Case {
        tgUInt4 entries;
        int level;
    } cases[] = {{0, 0}, {5, 0}, {3000, 0}, {0, 6}, {5, 6}, {3000, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, level " << c.level);
        TempDir dir;
        const std::string path = dir.file("tbl");
        TestDB db;
        ItemTbl* t = db.items();
        for (tgUInt4 i = 0; i < c.entries; i++)
            t->create(i % 3, tgInt4(i));
        for (tgUInt4 i = 0; i < c.entries; i += 7)
            t->setFlags(i, t->getFlags(i) | tgDataTbl::hasPropsFlag | 0x0003);
        if (c.entries > 2)
            t->destroy(1);
        t->setTimeStamp(4242);
        writeTbl(path, *t, c.level);

        ItemTbl back(&db, 0);
        readTbl(path, back, c.level);
        ASSERT_EQ(back.getNumUsed(), t->getNumUsed());
        EXPECT_EQ(back.getNumDeleted(), t->getNumDeleted());
        EXPECT_EQ(back.getTimeStamp(), 4242u);
        EXPECT_NE(back.getTblFlags() & tgDataTbl::readPendingTblFlag, 0u);
        for (tgUInt4 i = 0; i < t->getNumUsed(); i++)
            ASSERT_EQ(back.getFlags(i), t->getFlags(i)) << i;
        for (tgUInt4 k = 0; k < 2; k++) {
            tgSubDataTbl* s = t->getSubTbl(k);
            if (c.entries > 2) {
                ASSERT_NE(back.getSubTbl(k), nullptr);
                EXPECT_EQ(back.getSubTbl(k)->getNumUsed(), s->getNumUsed());
            } else if (c.entries == 0) {
                EXPECT_EQ(back.getSubTbl(k), nullptr);
            }
        }
        tgFlagsMemTbl<tgUInt2>& w = back.getFlagWordTbl();
        ASSERT_EQ(w.getNumFields(), 7u);
        for (tgUInt4 f = 0; f < 7; f++)
            EXPECT_TRUE(w.isFieldOnDisk(f));
        EXPECT_EQ(back.getFlagsDataTbl().getNumDataItems(), 7u);
        EXPECT_NE(back.getFlagsDataTbl().getSectionStart(), tgNullIndex8);
    }
}

// The flags section of a plain table: n = 1, word size 2, the words, and a
// table of contents of the 7 base fields at their bits.
TEST(tgFlagsDataTbl, SectionLayout)
{
    registerTestTypes();
    TempDir dir;
    const std::string path = dir.file("flags");
    TestDB db;
    ItemTbl* t = db.items();
    for (tgUInt4 i = 0; i < 3; i++)
        t->create(0, 1);
    t->setFlags(2, tgDataTbl::hasAssocFlag);
    withWriteLoc(path, 0, 0, [&](tgLongMapMemoryLoc& loc) { t->getFlagsDataTbl().write(loc); });
    withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) {
        const tgUInt4 tocOffset = loc.readUInt4();
        EXPECT_EQ(loc.readUInt4(), 1u);
        EXPECT_EQ(loc.readUInt4(), 2u);
        EXPECT_EQ(loc.readUInt2(), 0u);
        EXPECT_EQ(loc.readUInt2(), 0u);
        EXPECT_EQ(loc.readUInt2(), tgDataTbl::hasAssocFlag);
        EXPECT_EQ(tocOffset, 20u);  // 12 bytes of header, 6 of words padded to 8
        tgDiskTOC toc;
        loc.offset = tocOffset;
        toc.read(loc);
        ASSERT_EQ(toc.getCount(), 7u);
        const tgUInt8 keys[] = {256, 257, 258, 259, 261, 262, 263};
        const tgUInt8 bits[] = {15, 14, 13, 12, 11, 10, 8};
        for (tgUInt4 f = 0; f < 7; f++) {
            EXPECT_EQ(toc.getId(f), keys[f]);
            EXPECT_EQ(toc.getOffset(f), bits[f]);
            EXPECT_EQ(toc.getSize(f), 0u);
        }
    });
}

// Readers whose layout differs from the writer's rebuild their words field
// by field; a matching reader takes the stored words.
TEST(tgFlagsDataTbl, ReaderLayouts)
{
    registerTestTypes();
    const std::vector<FieldDef> written = {{1000, 0, 3}, {1001, 3, 1}, {1002, 6, 2}};
    struct Case {
        const char* name;
        tgUInt4 wordSize;
        std::vector<FieldDef> fields;
    } cases[] = {
        {"same layout", 1, written},
        {"one more field", 1, {{1000, 0, 3}, {1001, 3, 1}, {1002, 6, 2}, {1003, 4, 2}}},
        {"moved field", 1, {{1000, 5, 3}, {1001, 3, 1}, {1002, 0, 2}}},
        {"widened field", 1, {{1000, 0, 4}, {1001, 4, 1}, {1002, 6, 2}}},
        {"16-bit reader", 2, {{1000, 9, 3}, {1001, 3, 1}, {1002, 14, 2}}},
        {"dropped field", 1, {{1000, 0, 3}, {1002, 6, 2}}},
    };
    for (int level : {0, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", level " << level);
            TempDir dir;
            const std::string path = dir.file("tbl");
            TestDB db;
            ExtTbl w(&db, 1, written);
            const tgUInt4 n = 1500;
            for (tgUInt4 i = 0; i < n; i++) {
                w.alloc();
                w.setField(i, 1000, i % 8);
                w.setField(i, 1001, (i / 8) % 2);
                w.setField(i, 1002, (i / 3) % 4);
                w.setFlags(i, tgDataTbl::hasPropsFlag * (i % 2));
            }
            writeTbl(path, w, level);

            ExtTbl r(&db, c.wordSize, c.fields);
            readTbl(path, r, level);
            ASSERT_EQ(r.getNumUsed(), n);
            for (tgUInt4 i = 0; i < n; i++) {
                ASSERT_EQ(r.getFlags(i), w.getFlags(i)) << i;
                for (const FieldDef& f : c.fields) {
                    const tgUInt4 expect = f.key == 1000 ? i % 8 : f.key == 1001 ? (i / 8) % 2
                                         : f.key == 1002 ? (i / 3) % 4 : 0;
                    ASSERT_EQ(r.field(i, f.key), expect) << i << " field " << f.key;
                }
            }
            for (const FieldDef& f : c.fields)
                EXPECT_EQ(r.onDisk(f.key), f.key != 1003);
        }
    }
}

// A section written on a machine of the other byte order: 16-bit words are
// byte-reversed on reading, whether taken whole or rebuilt; a distance to
// the table of contents of all ones reads the arrays through.
TEST(tgFlagsDataTbl, OtherByteOrderImages)
{
    registerTestTypes();
    const tgUInt2 words[] = {0x8000, 0x4001, 0x0100, 0x0C00, 0xFFFF};
    const tgUInt8 keys[] = {256, 257, 258, 259, 261, 262, 263};
    const tgUInt8 bits[] = {15, 14, 13, 12, 11, 10, 8};
    for (bool throughArrays : {false, true}) {
        for (bool moved : {false, true}) {
            SCOPED_TRACE(testing::Message() << "through arrays " << throughArrays << ", moved " << moved);
            tgReversedWriter img(true);
            img.u4(0);
            img.u4(1);
            img.u4(2);
            for (tgUInt2 v : words) {
                // When moved, every field sits one bit lower in the file.
                img.u2(moved ? tgUInt2(v >> 1) : v);
            }
            img.align(4);
            const tgUInt4 tocOffset = throughArrays ? 0xFFFFFFFFu : tgUInt4(img.size());
            std::vector<uint64_t> ids(keys, keys + 7), offsets, sizes(7, 0);
            for (tgUInt8 b : bits)
                offsets.push_back(moved ? b - 1 : b);
            img.toc(0, 7, ids, offsets, sizes);
            std::vector<unsigned char> bytes = img.data();
            bytes[0] = tgUInt1(tocOffset >> 24);
            bytes[1] = tgUInt1(tocOffset >> 16);
            bytes[2] = tgUInt1(tocOffset >> 8);
            bytes[3] = tgUInt1(tocOffset);

            TempDir dir;
            const std::string path = dir.file("img");
            writeBytes(path, bytes);
            TestDB db;
            ItemTbl* t = db.items();
            for (int i = 0; i < 5; i++)
                t->alloc();
            tgUInt8 end = 0;
            withReadLoc(path, 0, 0, 1, [&](tgLongMapMemoryLoc& loc) {
                t->getFlagsDataTbl().readSection(loc);
                end = loc.offset;
            });
            EXPECT_EQ(end, bytes.size());
            for (int i = 0; i < 5; i++) {
                // Bits that no field defines are dropped by a rebuild.
                const tgUInt2 expect = moved ? tgUInt2(words[i] & 0xFD00) : words[i];
                EXPECT_EQ(t->getFlags(i), expect) << i;
            }
        }
    }
}

// Damaged sections give the base errors and never read beyond the file.
TEST(tgFlagsDataTbl, DamagedSections)
{
    registerTestTypes();
    struct Case {
        const char* name;
        std::vector<tgUInt4> header;  // words after the distance word
        tgUInt4 tocOffset;
        tgTest::tgMsg error;
        const char* text;
    } cases[] = {
        {"no arrays", {0}, 0xFFFFFFFFu, tgcCorruptedBaseDatabase, "Invalid number of flag arrays encountered"},
        {"bad word size", {1, 3}, 0xFFFFFFFFu, tgcCorruptedBaseDatabase, "Unexpected flags array type encountered"},
        {"toc beyond file", {1, 2}, 0x100000u, tgcCorruptedBaseTbl, nullptr},
        {"huge array count", {0x40000000u}, 16, tgcCorruptedBaseTbl, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tgReversedWriter img(false);
        img.u4(c.tocOffset);
        for (tgUInt4 v : c.header)
            img.u4(v);
        img.zeros(16);
        img.toc(0, 0, {}, {}, {});
        TempDir dir;
        const std::string path = dir.file("img");
        writeBytes(path, img.data());
        TestDB db;
        ItemTbl* t = db.items();
        for (int i = 0; i < 3; i++)
            t->alloc();
        EXPECT_THROW_MSG(
            withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) { t->getFlagsDataTbl().readSection(loc); }),
            c.error, ::testing::HasSubstr(c.text ? c.text : ""));
    }
}

// One field of every entry fetched from the file without reading the
// section again: the deleted flag (1 bit at bit 15) and a 2-bit field.
TEST(tgFlagsDataTbl, LoadDataFromFile)
{
    registerTestTypes();
    TempDir dir;
    const std::string path = dir.file("tbl");
    TestDB db;
    ExtTbl w(&db, 2, {{1000, 14, 2}});
    for (tgUInt4 i = 0; i < 40; i++) {
        w.alloc();
        w.setField(i, 1000, i % 4);
    }
    for (tgUInt4 i = 0; i < 40; i += 5)
        w.free(i);
    const tgUInt8 base = 24;
    withWriteLoc(path, 0, base, [&](tgLongMapMemoryLoc& loc) { w.write(loc); });
    ExtTbl r(&db, 2, {{1000, 14, 2}});
    withReadLoc(path, 0, base, 0, [&](tgLongMapMemoryLoc& loc) { r.read(loc); });
    // The section start is remembered relative to the database start.
    tgFlagsDataTbl& flags = r.getFlagsDataTbl();
    std::vector<tgUInt1> deleted(40), field(40);
    withReadLoc(path, 0, 0, 0, [&](tgLongMapMemoryLoc& loc) {
        flags.loadData(256, deleted.data(), *loc.window, 0);
        flags.loadData(1000, field.data(), *loc.window, 0);
    });
    for (tgUInt4 i = 0; i < 40; i++) {
        EXPECT_EQ(deleted[i], i % 5 == 0 ? 1 : 0) << i;
        EXPECT_EQ(field[i], i % 4) << i;
    }
}
