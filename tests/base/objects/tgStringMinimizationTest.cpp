// String and name minimisation: compaction of the string and name tables,
// the accessor protocol of the database, the member tables' hooks, the
// decision thresholds and the failure paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tgArray.h"
#include "tgBaseMsgTable.h"
#include "tgColumnTestUtil.h"
#include "tgBaseCompression.h"
#include "tgBaseMsgs.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameMemTbl.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgPagedTestUtil.h"
#include "tgScopedNameMemTbl.h"
#include "tgScopedStringMemTbl.h"
#include "tgStringMemTbl.h"
#include "tgStringNameMemTbl.h"
#include "tgStringTbl.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

const tgNativeNS native;
const tgUInt4 kNone = 0xFFFFFFFF;
const tgUInt8 kNone8 = ~tgUInt8(0);

class tgStringMinimizationTest : public tgPagedTest::StagedLocks {};

std::string printed(const tgNameTbl& t, tgUInt4 entry)
{
    tgString out;
    t.get(tgInternalNameRef(entry), native, out);
    return out.getData();
}

// ---------------------------------------------------------------------------
// A database kind whose tables hold every kind of reference.

class NamedSubTbl : public ItemSubTbl {
public:
    NamedSubTbl(tgUInt8 id, tgDatabase* db) : ItemSubTbl(id), note(db)
    {
        addMemTbl(note, 1001, tgColumn::stored | tgColumn::isMutable);
        note.setStringTbl(db->createStringTbl());
    }
    tgInternalStringMemTbl note;
};

class NamedTbl : public ItemTbl {
public:
    NamedTbl(tgDatabase* db, tgUInt4 dataType)
        : ItemTbl(db, dataType), names(tgString("I__"), db), labels(tgString("L__"), db), notes(db), aliases(db),
          tags(db)
    {
        addMemTbl(names, 800, tgColumn::stored | tgColumn::isMutable);
        addMemTbl(labels, 801, tgColumn::stored | tgColumn::isMutable);
        addMemTbl(notes, 802, tgColumn::stored | tgColumn::isMutable);
        addMemTbl(aliases, 803, tgColumn::stored | tgColumn::isMutable);
        addMemTbl(tags, 804, tgColumn::stored | tgColumn::isMutable);
        names.setNameTbl(db->createNameTbl());
        labels.setStringTbl(db->createStringTbl());
        notes.setStringTbl(db->createStringTbl());
    }
    void makeSubTbl(tgUInt4 k) override { (new NamedSubTbl(getSubDataID(k), getDatabase()))->initTbl(this, k); }
    NamedSubTbl* sub(tgUInt4 k) const { return static_cast<NamedSubTbl*>(getSubTbl(k)); }

    tgNameMemTbl names;
    tgStringNameMemTbl labels;
    tgInternalStringMemTbl notes;
    tgInternalNameRefMemTbl aliases;
    tgVarArrayMemTbl<tgStringRef> tags;
};

// Named items in both slots of the test kind and every other slot.
const tgTestKind& minKind()
{
    static const tgTestKind kind = tgTestKind(tgcWaferDBType)
                                       .slot(12, tgTable<NamedTbl>(tgSlot))
                                       .slot(13, tgTable<NamedTbl>(tgSlot))
                                       .otherSlots(tgTable<NamedTbl>(tgSlot));
    return kind;
}

class MinDB : public tgTestDB {
public:
    MinDB(tgUInt4 type, char mode) : tgTestDB(minKind(), mode, type) {}
    NamedTbl* items() { return table<NamedTbl>(0); }
};

// Everything the tables refer to, printed.
std::vector<std::string> printAll(MinDB& db)
{
    std::vector<std::string> out;
    NamedTbl* t = db.items();
    tgStringTbl* s = db.getStringTbl();
    for (tgUInt4 i = 0; i < t->getNumUsed(); i++) {
        if (t->isDeleted(i))
            continue;
        tgString text;
        t->names.getName(i, native, text);
        std::string line = std::to_string(i) + " name=" + text.getData();
        if (t->labels.get(i) != kNone8) {
            t->labels.getName(i, text);
            line += " label=" + std::string(text.getData());
        }
        if (t->notes.get(i) != kNone8)
            line += " note=" + std::string(s->getText(t->notes.get(i)));
        if (t->aliases.get(i) != kNone)
            line += " alias=" + printed(*db.getNameTbl(), t->aliases.get(i));
        tgArray<tgStringRef> tags;
        t->tags.get(i, tags);
        for (tgUInt4 k = 0; k < tags.getNumElements(); k++) {
            const tgUInt8 r = tags.getElements()[k];
            line += r == kNone8 ? std::string(" tag=-") : " tag=" + std::string(s->getText(r));
        }
        const tgUInt4 k = t->getSubDataTblIndex(i);
        if (k != kNone) {
            const tgUInt4 j = t->getSubIndexMemTbl().get(i);
            const tgUInt8 r = t->sub(k)->note.get(j);
            line += " sub=" + (r == kNone8 ? std::string("-") : std::string(s->getText(r)));
        }
        out.push_back(line);
    }
    return out;
}

// Fills the database: live entries with names and texts, garbage that only
// deleted entries and dropped tables referred to, and automatic names.
void fill(MinDB& db)
{
    NamedTbl* t = db.items();
    tgNameTbl* n = db.getNameTbl();
    tgStringTbl* s = db.getStringTbl();
    auto nameRef = [&](const char* text) { return tgNameRef(2 * n->add(tgName(native, text))); };
    const char* names[] = {"top/u1/x", "a", "bus[3:0]", "d[2]", "garbage1", "q/r[1:7:2]", "garbage2/x", "b"};
    for (tgUInt4 i = 0; i < 8; i++) {
        const tgUInt4 e = t->create(i % 3, tgInt4(i));
        t->names.add(e, nameRef(names[i]));
        t->labels.add(e, tgStringNameRef(2 * s->add((std::string("label") + std::to_string(i)).c_str())));
        t->notes.set(e, s->add((std::string("note") + std::to_string(i)).c_str()));
        const tgStringRef tag[3] = {s->add("shared"), tgStringRef(), s->add((std::string("tag") + names[i]).c_str())};
        t->tags.set(e, tag, 3);
        if (i % 3)
            t->sub(i % 3 - 1)->note.set(t->getSubIndexMemTbl().get(e), s->add((std::string("sub") + names[i]).c_str()));
    }
    // A bundle, an alias of a vector bit, automatic and empty cells.
    t->aliases.set(0, n->add(tgName(native, "a,b[2],3*c/d")));
    t->aliases.set(2, n->add(tgName(native, "d[2]")));
    t->names.add(1, t->names.createAutoName(1));
    t->labels.add(5, t->labels.createAutoName(5));
    t->notes.set(6, kNone8);
    // Entries 4 and 6 go away: their names, labels, notes and tags become
    // garbage (entry 6's name is "garbage2/x").
    t->destroy(4);
    t->destroy(6);
    // Names and texts nobody ever referred to.
    n->add(tgName(native, "never/used[4]"));
    n->add(tgName(native, "x,y"));
    s->add("unreferenced text");
    s->add("");
}

TEST_F(tgStringMinimizationTest, EveryRemainingReferencePrintsAsBefore)
{
    registerTestTypes();
    MinDB db(tgcDesignDBType, 'a');
    db.setupStringMinimization();
    fill(db);
    // A standalone reference that takes part, and one made outside the
    // read (before setup) that does not matter here.
    tgStringRefAccessor loose(&db, db.getStringTbl()->add("loose"));
    const std::vector<std::string> before = printAll(db);
    const tgUInt8 bytesBefore = db.getStringTbl()->getUsedSize();
    const tgUInt4 namesBefore = db.getNameTbl()->getNumEntries();

    EXPECT_TRUE(db.minimizeStringAndNameTbls());
    EXPECT_FALSE(db.hasStringMinimizationFailed());
    EXPECT_EQ(printAll(db), before);
    EXPECT_STREQ(db.getStringTbl()->getText(loose), "loose");
    EXPECT_LT(db.getStringTbl()->getUsedSize(), bytesBefore);
    EXPECT_LT(db.getNameTbl()->getNumEntries(), namesBefore);
    EXPECT_FALSE(db.getStringTbl()->hasRefCount());
    EXPECT_FALSE(db.getNameTbl()->hasRefCount());

    // Garbage is gone, what is used is found again through fresh hashes.
    tgStringTbl* s = db.getStringTbl();
    tgNameTbl* n = db.getNameTbl();
    for (const char* gone : {"unreferenced text", "note4", "label6", "taggarbage1", "garbage1", "subgarbage1"})
        EXPECT_EQ(s->find(gone), kNone8) << gone;
    EXPECT_NE(s->find("shared"), kNone8);
    EXPECT_EQ(n->find(tgName(native, "never/used[4]")), kNone);
    EXPECT_EQ(n->find(tgName(native, "garbage2/x")), kNone);
    NamedTbl* t = db.items();
    EXPECT_EQ(t->names.find(tgName(native, "q/r[1:7:2]")), 5u);
    EXPECT_EQ(t->labels.find(tgString("label7")), 7u);
    EXPECT_EQ(t->labels.find(tgString("L__5")), 5u);
    // Members of a referenced bundle survive although no cell names them.
    EXPECT_NE(n->find(tgName(native, "c/d")), kNone);
    EXPECT_NE(n->find(tgName(native, "b[2]")), kNone);
    // Adding after minimisation reuses the surviving texts.
    EXPECT_EQ(s->add("shared"), s->find("shared"));
    // The empty string survives and stays unique.
    EXPECT_EQ(s->add(""), s->find(""));

    // A second minimisation finds nothing to remove and changes nothing.
    EXPECT_FALSE(db.minimizeStringAndNameTbls());
    EXPECT_EQ(printAll(db), before);
    db.cleanupStringMinimization();
}

TEST_F(tgStringMinimizationTest, AccessorListsExistOnlyDuringARead)
{
    registerTestTypes();
    MinDB db(tgcDesignDBType, 'a');
    db.createNameTbl();
    // Registered outside a read: takes no part.
    tgStringRefAccessor outside(&db, db.getStringTbl()->add("outside"));
    EXPECT_FALSE(db.hasAccessorLists());
    db.setupStringMinimization();
    EXPECT_EQ(db.getNumStringAccessors(), 0u);
    EXPECT_EQ(db.getNumNameAccessors(), 0u);
    {
        tgStringRefAccessor inside(&db, db.getStringTbl()->add("inside"));
        tgStringNameRefAccessor automatic(&db, tgStringNameRef(7));
        tgStringRefAccessor none(&db);
        EXPECT_EQ(db.getNumStringAccessors(), 3u);
        db.unregisterAccessor(&automatic);
        db.unregisterAccessor(&none);
        db.unregisterAccessor(&inside);
    }
    tgStringRefAccessor kept(&db, db.getStringTbl()->add("kept"));
    tgStringNameRefAccessor keptName(&db, tgStringNameRef(2 * db.getStringTbl()->add("keptName")));
    tgStringNameRefAccessor automatic(&db, tgStringNameRef(9));
    tgStringRefAccessor none(&db);
    // The emptied places are skipped.
    EXPECT_TRUE(db.minimizeStringAndNameTbls());
    EXPECT_STREQ(db.getStringTbl()->getText(kept), "kept");
    EXPECT_STREQ(db.getStringTbl()->getText(keptName / 2), "keptName");
    EXPECT_EQ(tgUInt8(automatic), 9u);
    EXPECT_EQ(tgUInt8(none), kNone8);
    EXPECT_EQ(db.getStringTbl()->find("outside"), kNone8);
    EXPECT_EQ(db.getStringTbl()->find("inside"), kNone8);
    db.cleanupStringMinimization();
    EXPECT_FALSE(db.hasAccessorLists());
    // Without lists nothing is counted and nothing moves.
    db.getStringTbl()->add("more garbage");
    EXPECT_FALSE(db.minimizeStringAndNameTbls());
    EXPECT_NE(db.getStringTbl()->find("more garbage"), kNone8);
}

// Scoped columns: their hashes place entries by cell values and their cached
// path members name string offsets, so both must follow the rewrite.
class ScopedLabels : public tgScopedStringMemTbl {
public:
    explicit ScopedLabels(tgDatabase* db) : tgScopedStringMemTbl(tgString("S__"), db) {}
    tgUInt4 getScope(tgUInt4 index) const override { return index % 2; }
};

class ScopedNames : public tgScopedNameMemTbl {
public:
    explicit ScopedNames(tgDatabase* db) : tgScopedNameMemTbl(tgString("N__"), db) {}
    tgUInt4 getScope(tgUInt4 index) const override { return index % 2; }
};

TEST_F(tgStringMinimizationTest, ScopedColumnsAreFoundAgain)
{
    MinDB db(tgcDesignDBType, 'a');
    db.setupStringMinimization();
    tgStringTbl* s = db.createStringTbl();
    tgNameTbl* n = db.createNameTbl();
    s->add("junk in front of everything");
    n->add(tgName(native, "junk/name"));
    ScopedLabels labels(&db);
    ScopedNames names(&db);
    tgColumnTest::Owner owner(0);
    owner.tbl.addMemTbl(labels, 500, tgColumn::stored);
    owner.tbl.addMemTbl(names, 501, tgColumn::stored);
    labels.setStringTbl(s);
    names.setNameTbl(n);
    const char* texts[] = {"p", "q", "r", "p"};
    const char* bits[] = {"v[1]", "w[2]", "v[3]", "x[0]"};
    for (tgUInt4 i = 0; i < 4; i++) {
        owner.tbl.alloc();
        labels.add(i, tgStringNameRef(2 * s->add(texts[i])));
        names.add(i, tgNameRef(2 * n->add(tgName(native, bits[i]))));
    }
    std::vector<std::string> pathTexts;
    for (tgUInt4 i = 0; i < 4; i++) {
        EXPECT_EQ(labels.getScopedHashTbl().find(i % 2, tgString(texts[i])), i);
        pathTexts.push_back(s->getText(names.getVectorBitPathMem(i) >> 1));
    }
    EXPECT_EQ(names.getScopedHashTbl().find(1, tgName(native, "w[2]")), 1u);
    EXPECT_TRUE(db.minimizeStringAndNameTbls());
    for (tgUInt4 i = 0; i < 4; i++) {
        EXPECT_EQ(labels.getScopedHashTbl().find(i % 2, tgString(texts[i])), i) << i;
        EXPECT_EQ(names.getScopedHashTbl().find(i % 2, tgName(native, bits[i])), i) << i;
        EXPECT_EQ(s->getText(names.getVectorBitPathMem(i) >> 1), pathTexts[i]) << i;
    }
    EXPECT_EQ(labels.getScopedHashTbl().find(0, tgString("q")), kNone);
    db.cleanupStringMinimization();
}

// ---------------------------------------------------------------------------
// The string table's compaction on its own.

TEST_F(tgStringMinimizationTest, StringTableCompaction)
{
    tgStringTbl s;
    const tgUInt8 a = s.add("alpha"), b = s.add("be"), c = s.add("gamma");
    s.allocRefCount();
    for (tgUInt8 r : {a, b, c})
        s.incrRefCount(tgStringRef(r));
    EXPECT_TRUE(s.getRefCount(tgStringRef(b)));
    EXPECT_FALSE(s.defragment());
    for (tgUInt8 r : {a, b, c})
        EXPECT_EQ(s.getMappedStringRef(tgStringRef(r)), r);
    s.freeRefCount();

    // Dropping the middle string moves the one behind it down by its length + 1.
    s.allocRefCount();
    s.incrRefCount(tgStringRef(a));
    s.incrRefCount(tgStringRef(c));
    EXPECT_FALSE(s.getRefCount(tgStringRef(b)));
    EXPECT_TRUE(s.defragment());
    EXPECT_EQ(s.getMappedStringRef(tgStringRef(a)), a);
    EXPECT_EQ(s.getMappedStringRef(tgStringRef(c)), c - 3);
    s.freeRefCount();
    EXPECT_STREQ(s.getText(c - 3), "gamma");
    EXPECT_EQ(s.find("be"), kNone8);
    EXPECT_EQ(s.getUsedSize(), 12u);

    // Bad references: in the middle of a text, at the used size.
    s.allocRefCount();
    EXPECT_THROW_MSG(s.incrRefCount(tgStringRef(1)), tgcInvalidStringIndex);
    EXPECT_THROW_MSG(s.incrRefCount(tgStringRef(12)), tgcInvalidStringIndex);
    s.freeRefCount();
}

// ---------------------------------------------------------------------------
// The name table's compaction on its own.

TEST_F(tgStringMinimizationTest, NameTableCompaction)
{
    tgStringTbl s;
    tgNameTbl n(s);
    const tgUInt4 e0 = n.add(tgName(native, "p"));
    const tgUInt4 e1 = n.add(tgName(native, "dead/name"));
    const tgUInt4 bundle = n.add(tgName(native, "p,q[1]"));  // members p and q[1]
    const tgUInt4 vec = n.add(tgName(native, "v[0:3]"));
    const tgUInt4 none = n.add(tgName(native, "zz"));

    // Everything marked, no string compaction: identity, 0.
    n.allocRefCount();
    for (tgUInt4 i = 0; i < n.getNumEntries(); i++)
        n.incrRefCount(tgInternalNameRef(i));
    EXPECT_EQ(n.defragment(), 0);
    for (tgUInt4 i = 0; i < n.getNumEntries(); i++)
        EXPECT_EQ(n.getMappedNameRef(tgInternalNameRef(i)), i);
    n.freeRefCount();

    std::map<tgUInt4, std::string> before;
    for (tgUInt4 i = 0; i < n.getNumEntries(); i++)
        before[i] = printed(n, i);
    const tgUInt4 count = n.getNumEntries();

    // Marking the bundle keeps its members; the scalar "dead/name" and "zz"
    // go.
    n.allocRefCount();
    n.incrRefCount(tgInternalNameRef(bundle));
    n.incrRefCount(tgInternalNameRef(vec));
    EXPECT_EQ(n.getRefCount(tgInternalNameRef(e0)), 1);
    EXPECT_EQ(n.getRefCount(tgInternalNameRef(e1)), 0);
    EXPECT_THROW_MSG(n.incrRefCount(tgInternalNameRef(count)), tgcInvalidNameTblIndex);
    EXPECT_EQ(n.defragment(), 1);
    EXPECT_EQ(n.getNumEntries(), count - 2);
    EXPECT_EQ(n.getMappedNameRef(tgInternalNameRef(e1)), kNone);
    EXPECT_EQ(n.getMappedNameRef(tgInternalNameRef(none)), kNone);
    for (tgUInt4 i = 0; i < count; i++) {
        const tgUInt4 m = n.getMappedNameRef(tgInternalNameRef(i));
        if (m != kNone) {
            EXPECT_EQ(printed(n, m), before[i]) << i;
            EXPECT_EQ(n.getRefCount(tgInternalNameRef(i)), 1);
        }
    }
    // Survivors keep their order; freed cells read as no value.
    EXPECT_EQ(n.getMappedNameRef(tgInternalNameRef(e0)), 0u);
    for (tgUInt4 j = n.getNumEntries(); j < n.getCapacity(); j++)
        EXPECT_EQ(n.getValue(j), kNone8);
    n.freeRefCount();
    EXPECT_EQ(n.find(tgName(native, "p,q[1]")), n.getNumEntries() - 2);
    EXPECT_EQ(n.find(tgName(native, "dead/name")), kNone);
}

// After the strings moved, a one-component scalar's value holds the new
// word and every record carries the new words; a counted scalar of no
// component keeps its record.
TEST_F(tgStringMinimizationTest, NameWordsFollowTheStrings)
{
    MinDB db(tgcDesignDBType, 'a');
    db.setupStringMinimization();
    tgStringTbl* s = db.createStringTbl();
    tgNameTbl* n = db.createNameTbl();
    s->add("garbage text in front");
    const tgScalarName nothing;
    const tgUInt4 entries[] = {n->add(tgName(native, "One")), n->add(tgName(native, "x/y/z")),
                               n->add(tgName(native, "w[5]")), n->add(tgName(native, "b[7:0:1]")),
                               n->add(nothing)};
    tgInternalNameRefTbl refs(&db);
    refs.resize(6);
    std::vector<std::string> before;
    for (tgUInt4 i = 0; i < 5; i++) {
        refs.set(i, 2 * entries[i]);
        if (i < 4)
            before.push_back(printed(*n, entries[i]));
    }
    refs.set(5, 7);  // automatic: neither counted nor changed
    EXPECT_TRUE(db.minimizeStringAndNameTbls());
    EXPECT_EQ(n->getNumEntries(), 5u);
    EXPECT_EQ(s->find("garbage text in front"), kNone8);
    for (tgUInt4 i = 0; i < 4; i++)
        EXPECT_EQ(printed(*n, refs.get(i) / 2), before[i]);
    const tgUInt4 one = refs.get(0) / 2;
    EXPECT_EQ(n->getValue(one), (tgUInt8(s->find("One")) << 1) | 1);
    const tgUInt4 empty = refs.get(4) / 2;
    EXPECT_EQ(n->getKindByte(empty), 9);
    EXPECT_LT(n->getValue(empty), n->getRecordTbl().getUsedSize());
    EXPECT_EQ(n->find(nothing), empty);
    EXPECT_EQ(refs.get(5), 7u);
    db.cleanupStringMinimization();
}

// ---------------------------------------------------------------------------
// Deciding whether to minimise.

TEST_F(tgStringMinimizationTest, MinimisationIsAllowedByKindModeAndEnvironment)
{
    struct Case {
        tgUInt4 type;
        char mode;
        const char* env;  // null: unset
        bool explicitly;
        bool allowed;
    } cases[] = {
        {tgcDesignDBType, 'a', nullptr, false, true},   {tgcDesignDBType, 'r', nullptr, false, false},
        {tgcDesignDBType, 'w', nullptr, false, false},  {tgcDesignDBType, 'a', "f", false, false},
        {tgcDesignDBType, 'a', "False", false, false},  {tgcDesignDBType, 'a', "true", false, true},
        {tgcDesignDBType, 'a', "", false, true},        {tgcDesignDBType, 'r', "f", true, true},
        {tgcTechDBType, 'r', nullptr, false, true},     {tgcLibDBType, 'a', nullptr, false, false},
        {tgcLibDBType, 'a', nullptr, true, false},      {tgcWaferDBType, 'a', nullptr, true, false},
        {tgcSessionDBType, 'a', nullptr, false, false},
    };
    for (const Case& c : cases) {
        if (c.env)
            setenv("TG_STRING_COMPRESS", c.env, 1);
        else
            unsetenv("TG_STRING_COMPRESS");
        MinDB db(c.type, c.mode);
        db.setExplicitMinimize(c.explicitly);
        EXPECT_EQ(db.isStringMinimizationAllowed(), c.allowed)
            << c.type << " " << c.mode << " " << (c.env ? c.env : "unset") << " " << c.explicitly;
    }
    unsetenv("TG_STRING_COMPRESS");
}

TEST_F(tgStringMinimizationTest, EstimateThresholds)
{
    // Sizes on disk: q bytes of strings (item 10) and names (item 11),
    // other bytes in the first slot's table (item 12), tables not loaded.
    struct Case {
        tgUInt8 strings, names, other, t0, q0;
        bool yes;
    } cases[] = {
        {20, 14, 66, 0, 0, false},     // 34 % strings and names
        {20, 15, 65, 0, 0, true},      // 35 %, never minimised
        {40, 0, 60, 143, 40, true},    // shrunk by 30.07 %
        {40, 0, 60, 142, 40, false},   // shrunk by 29.6 %
        {40, 0, 60, 100, 40, false},   // unchanged
        {50, 0, 81, 100, 45, true},    // grown by 31 %, strings by 11.1 %
        {50, 0, 81, 100, 46, false},   // strings grew by 8.7 % only
        {50, 0, 79, 100, 10, false},   // grown by 29 %
        {100, 0, 0, 0, 0, true},       // nothing but strings
    };
    for (const Case& c : cases) {
        MinDB db(tgcDesignDBType, 'a');
        tgDiskTOC& toc = db.getTOC();
        tgUInt8 at = 0;
        for (auto [id, size] : {std::pair<tgUInt8, tgUInt8>{10, c.strings}, {11, c.names}, {12, c.other}}) {
            toc.startData(id, at);
            toc.endData(id, at + size);
            at += size;
        }
        db.setMinimizedSizes(c.t0, c.q0);
        float ratio = 0;
        EXPECT_EQ(db.estimateStringMinimization(&ratio), c.yes) << c.strings + c.names << " " << c.other << " " << c.t0;
        EXPECT_FLOAT_EQ(ratio, float(c.strings + c.names) / float(c.strings + c.names + c.other));
        EXPECT_EQ(db.wantsStringMinimization(), c.yes);
    }
    // A library never wants it, whatever the sizes.
    MinDB lib(tgcLibDBType, 'a');
    lib.getTOC().startData(10, 0);
    lib.getTOC().endData(10, 100);
    lib.setExplicitMinimize(true);
    EXPECT_TRUE(lib.estimateStringMinimization());
    EXPECT_FALSE(lib.wantsStringMinimization());
}

TEST_F(tgStringMinimizationTest, ExplicitMinimisationMarksModifiedOnlyWhenSomethingWentAway)
{
    registerTestTypes();
    struct Case {
        bool explicitly;
        bool garbage;
        bool modified;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        MinDB db(tgcDesignDBType, 'a');
        db.setExplicitMinimize(c.explicitly);
        db.setupStringMinimization();
        tgStringRefAccessor kept(&db, db.createStringTbl()->add("kept"));
        if (c.garbage)
            db.getStringTbl()->add("garbage");
        db.setModified(false);
        const tgUInt4 ts = db.getTimeStamp();
        EXPECT_EQ(db.minimizeStringAndNameTbls(), c.garbage);
        EXPECT_EQ(db.isModified(), c.modified);
        EXPECT_EQ(db.getTimeStamp() != ts, c.modified);
        // The sizes after minimisation are recorded for the next estimate.
        EXPECT_EQ(db.getMinimizedStringSize(), db.calcStringAndNameDiskSize());
        EXPECT_GE(db.getMinimizedTotalSize(), db.getMinimizedStringSize());
        db.cleanupStringMinimization();
    }
}

// ---------------------------------------------------------------------------
// Failures.

// A name accessor holding a reference past the name table.
class BadNameRef : public tgNameAccessor {
public:
    explicit BadNameRef(tgDatabase* db) { db->registerNameAccessor(this); }
    void countNameRef(tgNameTbl* t) override { t->incrRefCount(tgInternalNameRef(12345)); }
    void postNameCompression(tgNameTbl*) override {}
};

// A string accessor whose rewrite fails.
class FailingRewrite : public tgStringAccessor {
public:
    FailingRewrite(tgDatabase* db, tgStringRef ref) : ref(ref) { db->registerStringAccessor(this); }
    void countStringRef(tgStringTbl* t) override { t->incrRefCount(ref); }
    void postStringCompression(tgStringTbl*) override { throw tgError(tgcInvalidStringIndex); }
    void adjustStringRef(tgStringTbl*) override {}
    tgStringRef ref;
};

TEST_F(tgStringMinimizationTest, CountingFailureLeavesTheTablesAsRead)
{
    MinDB db(tgcDesignDBType, 'a');
    db.setupStringMinimization();
    tgStringRefAccessor kept(&db, db.createStringTbl()->add("kept"));
    db.getStringTbl()->add("garbage");
    db.createNameTbl()->add(tgName(native, "unused"));
    BadNameRef bad(&db);
    const tgUInt8 used = db.getStringTbl()->getUsedSize();
    EXPECT_FALSE(db.minimizeStringAndNameTbls());
    EXPECT_FALSE(db.hasStringMinimizationFailed());
    EXPECT_EQ(db.getStringTbl()->getUsedSize(), used);
    EXPECT_EQ(db.getNameTbl()->getNumEntries(), 1u);
    EXPECT_FALSE(db.getStringTbl()->hasRefCount());
    EXPECT_FALSE(db.verifyStringAndNameRefs());
    db.cleanupStringMinimization();
}

TEST_F(tgStringMinimizationTest, RewriteFailureMarksTheDatabaseFailed)
{
    MinDB db(tgcDesignDBType, 'a');
    db.setupStringMinimization();
    tgStringTbl* s = db.createStringTbl();
    s->add("garbage");
    FailingRewrite failing(&db, s->add("kept"));
    EXPECT_THROW_MSG(db.minimizeStringAndNameTbls(), tgcInvalidStringIndex);
    EXPECT_TRUE(db.hasStringMinimizationFailed());
    // The compacted text was still taken over: the table stays readable.
    EXPECT_FALSE(s->hasRefCount());
    EXPECT_STREQ(s->getText(0), "kept");
    db.cleanupStringMinimization();
}

TEST_F(tgStringMinimizationTest, VerificationCatchesStaleReferences)
{
    MinDB db(tgcDesignDBType, 'a');
    db.setupStringMinimization();
    tgStringTbl* s = db.createStringTbl();
    s->add("abc");
    tgStringRefAccessor good(&db, s->add("def"));
    EXPECT_TRUE(db.verifyStringAndNameRefs());
    tgStringRefAccessor stale(&db, tgStringRef(1));  // inside "abc"
    EXPECT_FALSE(db.verifyStringAndNameRefs());
    EXPECT_FALSE(s->hasRefCount());
    db.cleanupStringMinimization();
}

}  // namespace
