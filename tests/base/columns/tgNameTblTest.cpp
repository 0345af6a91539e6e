#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <typeinfo>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tgBaseMsgs.h"
#include "tgException.h"
#include "tgName.h"
#include "tgNameHashTbl.h"
#include "tgNameTbl.h"
#include "tgLefNS.h"
#include "tgNativeNS.h"
#include "tgPxraNS.h"
#include "tgSpefNS.h"
#include "tgSpfNS.h"
#include "tgSpiceNS.h"
#include "tgUnixNS.h"
#include "tgVerilogNS.h"
#include "tgVhdlNS.h"
#include "tgWinNS.h"
#include "tgPackedData.h"
#include "tgPagedTestUtil.h"
#include "tgStringTbl.h"

using namespace Tesselgrid_4;
using namespace tgPagedTest;

namespace {

class tgNameTblTest : public tgPagedTest::StagedLocks {};

const tgNativeNS native;
const tgUInt4 kNone = 0xFFFFFFFF;

typedef std::initializer_list<std::pair<const char*, int>> Members;

tgScalarName scalar(Members members)
{
    tgScalarName s;
    for (const auto& m : members) {
        s.append(tgNameMem(m.first, m.second));
    }
    return s;
}

tgScalarName scalar(const char* text) { return tgScalarName(native, text); }

template <class F>
void expectError(F&& f, tgUInt4 id)
{
    try {
        f();
        ADD_FAILURE() << "expected error " << id;
    } catch (const tgError& e) {
        EXPECT_EQ(e.getMsgId(), id) << e.getMsg().getData();
    }
}

// The packed bytes a record should hold, built with the packed encodings.
class Packed {
public:
    Packed& u(tgUInt4 v)
    {
        unsigned char b[16];
        bytes.insert(bytes.end(), b, b + p.writePackedUInt4(b, v));
        return *this;
    }
    Packed& w(tgUInt8 v)
    {
        unsigned char b[16];
        bytes.insert(bytes.end(), b, b + p.writeFlexiblePackedInt8(b, tgInt8(v)));
        return *this;
    }
    std::vector<unsigned char> bytes;

private:
    tgBasePackedData p;
};

std::vector<unsigned char> recordOf(const tgNameTbl& t, tgUInt4 entry, size_t n)
{
    const unsigned char* r = t.getRecordTbl().getAddr(t.getValue(entry));
    return std::vector<unsigned char>(r, r + n);
}

std::string printed(const tgNameTbl& t, tgUInt4 entry)
{
    tgString out;
    t.get(tgInternalNameRef(entry), native, out);
    return out.getData();
}

tgUInt8 word(tgStringTbl& s, const char* text, int caseFlag) { return (s.find(text) << 1) | tgUInt8(caseFlag); }

}  // namespace

// The case rule: equal flags compare exactly or ignoring case; with mixed
// flags the lowered insensitive text must equal the sensitive one.
TEST_F(tgNameTblTest, CaseRule)
{
    struct Case {
        const char* a;
        int aCase;
        const char* b;
        int bCase;
        int equal;
    } cases[] = {
        {"abc", 1, "abc", 1, 1}, {"ABC", 1, "abc", 1, 0}, {"ABC", 0, "abc", 0, 1}, {"ABC", 0, "abd", 0, 0},
        {"ABC", 0, "abc", 1, 1}, {"abc", 1, "ABC", 0, 1}, {"ABC", 0, "ABC", 1, 0}, {"abc", 0, "ABC", 1, 0},
        {"ab", 0, "abc", 1, 0},  {"abc", 0, "ab", 1, 0},  {"", 0, "", 1, 1},       {"a1_", 0, "A1_", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tgNameTbl::compNames(c.a, c.aCase, c.b, c.bCase), c.equal)
            << c.a << "/" << c.aCase << " " << c.b << "/" << c.bCase;
    }
}

// Scalars: one member costs a kind byte and the component word, no record;
// names equal under the case rule share one entry.
TEST_F(tgNameTblTest, ScalarsAreStoredOnce)
{
    tgStringTbl s;
    tgNameTbl t(s);
    struct Case {
        Members name;
        tgUInt4 entry;
    } cases[] = {
        {{{"ABC", 0}}, 0},  // first
        {{{"abc", 1}}, 0},  // lowered insensitive text equals it
        {{{"abc", 0}}, 0},
        {{{"ABC", 1}}, 1},  // a different name
        {{{"abc", 1}}, 0},
        {{{"x", 1}, {"ABC", 0}}, 2},
        {{{"X", 0}, {"abc", 1}}, 2},
        {{{"X", 1}, {"abc", 1}}, 3},
    };
    for (const Case& c : cases) {
        const tgScalarName n = scalar(c.name);
        EXPECT_EQ(t.add(n), c.entry);
        EXPECT_EQ(t.find(n), c.entry);
    }
    EXPECT_EQ(t.getNumEntries(), 4u);
    EXPECT_EQ(t.getKindByte(0), 1);
    EXPECT_EQ(t.getValue(0), word(s, "ABC", 0));
    EXPECT_EQ(t.getKindByte(1), 1);
    EXPECT_EQ(t.getValue(1), word(s, "ABC", 1));
    EXPECT_EQ(t.getKindByte(2), 9);
    EXPECT_EQ(t.find(scalar({{"abd", 0}})), kNone);

    // Clearing drops the entries together with their records and hash.
    t.clear();
    EXPECT_EQ(t.find(scalar({{"ABC", 0}})), kNone);
    EXPECT_EQ(t.add(scalar({{"x", 1}, {"y", 1}})), 0u);
    EXPECT_EQ(t.getValue(0), 0u);
}

// The records of every kind, byte for byte.
TEST_F(tgNameTblTest, RecordLayouts)
{
    tgStringTbl s;
    tgNameTbl t(s);
    const tgScalarName abc = scalar({{"a", 1}, {"b", 0}, {"c", 1}});
    const tgScalarName bus = scalar({{"bus", 1}});
    const tgUInt4 e3 = t.add(abc);
    const tgUInt4 e0 = t.add(tgScalarName());
    const tgUInt4 vb = t.add(bus, 5);
    const tgUInt4 vbc = t.add(abc, 7);
    const tgUInt4 v = t.add(bus, 0, 300, 1);
    const tgUInt4 vc = t.add(abc, 3, 0, 2);
    tgBundleName bundle(bus, 2);
    bundle.append(tgVectorBitName(bus, 5), 3);
    const tgUInt4 b = t.add(bundle);
    const tgUInt8 wa = word(s, "a", 1), wb = word(s, "b", 0), wc = word(s, "c", 1), wbus = word(s, "bus", 1);
    const tgUInt4 scalarBus = t.find(bus);

    struct Case {
        tgUInt4 entry;
        tgUInt1 kindByte;
        std::vector<unsigned char> record;
    } cases[] = {
        {e3, 9, Packed().u(3).w(wa).w(wb).w(wc).bytes},
        {e0, 9, Packed().u(0).bytes},
        {vb, 2, Packed().u(5).w(wbus).bytes},
        {vbc, 10, Packed().u(3).u(7).w(wa).w(wb).w(wc).bytes},
        {v, 3, Packed().u(0).u(300).u(1).w(wbus).bytes},
        {vc, 11, Packed().u(3).u(3).u(0).u(2).w(wa).w(wb).w(wc).bytes},
        {b, 4, Packed().u(2).u(scalarBus).u(2).u(vb).u(3).bytes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.getKindByte(c.entry), c.kindByte) << c.entry;
        EXPECT_EQ(recordOf(t, c.entry, c.record.size()), c.record) << c.entry;
    }
    // The bundle's members were added first.
    EXPECT_LT(scalarBus, b);
    EXPECT_EQ(t.add(bundle), b);
}

TEST_F(tgNameTblTest, ReadsEntriesBack)
{
    tgStringTbl s;
    tgNameTbl t(s);
    const tgScalarName abc = scalar({{"a", 1}, {"B", 0}, {"c", 1}});
    const tgUInt4 sc = t.add(abc), empty = t.add(tgScalarName()), vb = t.add(abc, 5);
    const tgUInt4 v = t.add(scalar("v"), 3, 3, 2), v34 = t.add(scalar("v"), 3, 4, 1);
    tgBundleName bundle(abc, 2);
    bundle.append(tgVectorBitName(abc, 5), 4);
    const tgUInt4 b = t.add(bundle);

    tgScalarName back;
    t.get(tgInternalNameRef(sc), back);
    EXPECT_TRUE(back.isEqual(abc));
    EXPECT_EQ(back[1].getCaseFlag(), 0);
    t.get(tgInternalNameRef(empty), back);
    EXPECT_EQ(back.getNumMembers(), 0u);

    tgVectorName vec;
    t.get(tgInternalNameRef(vb), vec);
    EXPECT_EQ(vec.getStart(), 5u);
    EXPECT_EQ(vec.getStop(), 5u);
    EXPECT_EQ(vec.getStep(), 1u);
    expectError([&] { t.get(tgInternalNameRef(sc), vec); }, tgcInvalidNameTblIndex);
    tgSimpleName simple;
    expectError([&] { t.get(tgInternalNameRef(b), simple); }, tgcInvalidNameTblIndex);
    t.get(tgInternalNameRef(vb), simple);
    ASSERT_NE(simple.getVectorBit(), nullptr);
    EXPECT_EQ(simple.getVectorBit()->getIndex(), 5u);

    tgName any;
    t.get(tgInternalNameRef(b), any);
    ASSERT_NE(any.getBundle(), nullptr);
    ASSERT_EQ(any.getBundle()->getNumMembers(), 2u);
    EXPECT_EQ((*any.getBundle())[0].getRepeat(), 2u);
    EXPECT_EQ((*any.getBundle())[1].getRepeat(), 4u);
    EXPECT_TRUE(t.isEqual(tgInternalNameRef(b), *any.getBundle()));

    struct TypeCase {
        tgUInt4 entry;
        tgNameTypeEnum type;
        bool degenerate;
    } types[] = {{sc, tgcScalarNameType, false},     {vb, tgcVectorBitNameType, false},
                 {v, tgcVectorNameType, true},       {v34, tgcVectorNameType, false},
                 {b, tgcBundleNameType, false}};
    for (const TypeCase& c : types) {
        EXPECT_EQ(t.getType(tgInternalNameRef(c.entry)), c.type) << c.entry;
        EXPECT_EQ(t.isDegenerateVector(tgInternalNameRef(c.entry)), c.degenerate) << c.entry;
    }
    const tgUInt4 n = t.getNumEntries();
    expectError([&] { t.getType(tgInternalNameRef(n)); }, tgcInvalidNameTblIndex);
    expectError([&] { t.get(tgInternalNameRef(n), back); }, tgcInvalidNameTblIndex);
    expectError([&] { printed(t, n); }, tgcInvalidNameTblIndex);
}

// Printing builds the flattened record for the name space; long names keep
// all their members.
TEST_F(tgNameTblTest, PrintsThroughANameSpace)
{
    tgStringTbl s;
    tgNameTbl t(s);
    const char* texts[] = {"top/mid/leaf", "a", "bus[7]", "bus[0:15]", "x/y[3:0:1]", "a,b[2],3*c/d"};
    for (const char* text : texts) {
        const tgName name(native, text);
        tgString expected;
        name.get(native, expected);
        EXPECT_EQ(printed(t, t.add(name)), std::string(expected.getData())) << text;
    }

    // 300 members: more than a byte of member count.
    std::string deep;
    for (int i = 0; i < 300; i++) {
        deep += (i ? "/m" : "m") + std::to_string(i);
    }
    const tgScalarName big(native, deep.c_str());
    ASSERT_EQ(big.getNumMembers(), 300u);
    EXPECT_EQ(printed(t, t.add(big)), deep);
}

// Every name space prints a stored name as it prints the name itself, also
// names of more than 255 members and bundles.
TEST_F(tgNameTblTest, EveryNameSpacePrintsStoredNames)
{
    const tgNativeNS nativeNS;
    const tgVerilogNS verilog;
    const tgVhdlNS vhdl;
    const tgSpefNS spef;
    const tgSpfNS spf;
    const tgSpiceNS spice;
    const tgPxraNS pxra;
    const tgLefNS lef;
    const tgDefNS def;
    const tgUnixNS unixNS;
    const tgWinNS win;
    const tgNameSpace* spaces[] = {&nativeNS, &verilog, &vhdl, &spef, &spf, &spice, &pxra, &lef, &def, &unixNS, &win};

    std::string deep;
    for (int i = 0; i < 300; i++) {
        deep += (i ? "/m" : "m") + std::to_string(i);
    }
    tgStringTbl s;
    tgNameTbl t(s);
    std::vector<tgName> names;
    names.emplace_back(native, deep.c_str());
    names.emplace_back(native, (deep + "[4]").c_str());
    names.emplace_back(native, "top/bus[3:0]");
    names.emplace_back(native, "2*a/b,c[1],d[2:0]");
    for (const tgName& name : names) {
        const tgUInt4 e = t.add(name);
        for (const tgNameSpace* ns : spaces) {
            tgString expected, out;
            try {
                name.get(*ns, expected);
            } catch (const tgError&) {
                continue;  // a kind this syntax cannot write
            }
            t.get(tgInternalNameRef(e), *ns, out);
            EXPECT_EQ(std::string(out.getData()), std::string(expected.getData())) << typeid(*ns).name();
        }
    }
}

// Hierarchical names: the path's words, then the leaf; a text leaf is
// case-sensitive. Each is found again, also as the equal plain name and
// after the hash was dropped.
TEST_F(tgNameTblTest, HierarchicalNames)
{
    tgStringTbl s;
    tgNameTbl t(s);
    const long long path[] = {(long long)((s.add("top") << 1) | 1), (long long)(s.add("MID") << 1)};
    const tgStringRef leafText = s.add("leaf");
    const tgUInt4 h = t.add(path, 2, leafText);
    EXPECT_EQ(t.getKindByte(h), 9);
    const std::vector<unsigned char> rec = Packed().u(3).w(path[0]).w(path[1]).w((leafText << 1) | 1).bytes;
    EXPECT_EQ(recordOf(t, h, rec.size()), rec);
    EXPECT_EQ(t.add(path, 2, leafText), h);
    const tgScalarName plain = scalar({{"top", 1}, {"mid", 1}, {"leaf", 1}});
    EXPECT_EQ(t.find(plain), h);
    EXPECT_EQ(t.find(scalar({{"top", 1}, {"mid", 1}, {"LEAF", 1}})), kNone);

    const tgUInt4 bit = t.add(scalar("d"), 4);
    const tgUInt4 hb = t.add(path, 2, tgInternalNameRef(bit));
    EXPECT_EQ(t.getKindByte(hb), 10);
    EXPECT_EQ(t.find(scalar({{"top", 1}, {"mid", 0}, {"d", 1}}), 4), hb);

    tgBundleName bundle(scalar("p"), 2);
    bundle.append(tgVectorBitName(scalar("q"), 1), 1);
    const tgUInt4 b = t.add(bundle);
    const tgUInt4 hbun = t.add(path, 2, tgInternalNameRef(b));
    EXPECT_EQ(t.getKindByte(hbun), 12);
    tgBundleName prefixed(scalar({{"top", 1}, {"MID", 0}, {"p", 1}}), 2);
    prefixed.append(tgVectorBitName(scalar({{"top", 1}, {"MID", 0}, {"q", 1}}), 1), 1);
    tgString expected;
    prefixed.get(native, expected);
    EXPECT_EQ(printed(t, hbun), std::string(expected.getData()));
    EXPECT_EQ(t.find(prefixed), hbun);
    EXPECT_EQ(t.add(path, 2, tgInternalNameRef(b)), hbun);

    // An empty path names the leaf itself.
    EXPECT_EQ(t.add(path, 0, tgInternalNameRef(bit)), bit);
    const tgUInt4 lone = t.add(path, 0, leafText);
    EXPECT_EQ(t.find(scalar({{"leaf", 1}})), lone);

    for (int pass = 0; pass < 2; pass++) {
        t.minimizeVM();
        EXPECT_EQ(t.add(path, 2, leafText), h);
        EXPECT_EQ(t.add(path, 2, tgInternalNameRef(bit)), hb);
        EXPECT_EQ(t.add(path, 2, tgInternalNameRef(b)), hbun);
        EXPECT_EQ(t.find(plain), h);
    }
    const long long bad[] = {(long long)(((s.getUsedSize() + 5) << 1) | 1)};
    expectError([&] { t.add(bad, 1, leafText); }, tgcInvalidStringIndex);
    expectError([&] { t.add(path, 1, tgInternalNameRef(t.getNumEntries())); }, tgcInvalidNameTblIndex);
}

TEST_F(tgNameTblTest, LookupsNeverConvertKinds)
{
    tgStringTbl s;
    tgNameTbl t(s);
    const tgScalarName a = scalar("a");
    const tgUInt4 bit = t.add(a, 5);
    const tgUInt4 vec = t.add(a, 5, 5, 1);
    EXPECT_NE(bit, vec);
    EXPECT_EQ(t.find(a, 5), bit);
    EXPECT_EQ(t.find(a, 5, 5, 1), vec);
    EXPECT_EQ(t.find(a), kNone);
    EXPECT_EQ(t.find(a, 6), kNone);
    EXPECT_EQ(t.find(a, 5, 5, 2), kNone);

    tgBundleName absent(scalar("zz"), 1);
    EXPECT_EQ(t.find(absent), kNone);
    EXPECT_EQ(t.getNumEntries(), 2u);
}

// The path table is sized once for the whole table, grows fourfold past
// half load, and finds every entry before and after a rebuild.
TEST_F(tgNameTblTest, PathHashSizesAndGrowth)
{
    for (tgUInt4 n : {16u, 17u}) {
        tgStringTbl s;
        tgNameTbl t(s);
        for (tgUInt4 i = 0; i < n; i++) {
            t.add(scalar(("n" + std::to_string(i)).c_str()));
        }
        t.minimizeVM();
        t.initHashTbl();
        EXPECT_EQ(t.getHashTbl()->getSize(), n == 16 ? 32u : 64u);
    }

    tgStringTbl s;
    tgNameTbl t(s);
    std::vector<tgUInt4> entries;
    tgUInt4 sizeSeen = 0, growths = 0;
    for (int i = 0; i < 2000; i++) {
        const std::string text = "top/n" + std::to_string(i);
        entries.push_back(i % 3 ? t.add(scalar(text.c_str())) : t.add(scalar(text.c_str()), tgUInt4(i)));
        const tgPathNameHashTbl* h = t.getHashTbl();
        EXPECT_LE(2 * (h->getCount() + h->getDeleted()), h->getSize());
        if (h->getSize() != sizeSeen) {
            EXPECT_TRUE(sizeSeen == 0 || h->getSize() == 4 * sizeSeen);
            sizeSeen = h->getSize();
            growths++;
        }
    }
    EXPECT_GE(growths, 3u);
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < 2000; i++) {
            const std::string text = "top/n" + std::to_string(i);
            ASSERT_EQ(i % 3 ? t.find(scalar(text.c_str())) : t.find(scalar(text.c_str()), tgUInt4(i)), entries[i]);
            ASSERT_EQ(t.find(scalar(("top/m" + std::to_string(i)).c_str())), kNone);
        }
        t.minimizeVM();
    }
}

// An entry of another table is found here only when its texts exist here
// and its words match exactly.
TEST_F(tgNameTblTest, FindsEntriesOfAnotherTable)
{
    tgStringTbl sa, sb;
    tgNameTbl a(sa), b(sb);
    b.add(scalar("filler"));
    const tgScalarName xyz = scalar({{"x", 1}, {"y", 1}, {"z", 1}});
    const tgUInt4 ax = a.add(xyz), bx = b.add(xyz);
    const tgUInt4 ay = a.add(scalar({{"x", 1}, {"y", 1}, {"w", 1}}));
    sb.add("w");  // the text exists in b, the name does not
    const tgUInt4 aq = a.add(scalar({{"q", 1}}));
    // Equal to xyz under the case rule, but with another case flag.
    tgStringTbl sc;
    tgNameTbl c(sc);
    const tgUInt4 ci = c.add(scalar({{"X", 0}, {"y", 1}, {"z", 1}}));
    EXPECT_EQ(a.add(scalar({{"X", 0}, {"y", 1}, {"z", 1}})), ax);
    tgBundleName bundle(xyz, 2);
    const tgUInt4 ab = a.add(bundle), bb = b.add(bundle);

    EXPECT_EQ(b.find(a, tgInternalNameRef(ax)), bx);
    EXPECT_EQ(b.find(a, tgInternalNameRef(ay)), kNone);
    EXPECT_EQ(b.find(a, tgInternalNameRef(aq)), kNone);  // "q" is not in b's strings
    EXPECT_EQ(b.find(c, tgInternalNameRef(ci)), kNone);  // other case flag: not word for word
    EXPECT_EQ(b.find(a, tgInternalNameRef(ab)), bb);
    EXPECT_EQ(a.find(a, tgInternalNameRef(ay)), ay);
    EXPECT_EQ(b.isEqual(tgInternalNameRef(bx), a, tgInternalNameRef(ax)), 1);
    EXPECT_EQ(b.isEqual(tgInternalNameRef(bx), c, tgInternalNameRef(ci)), 1);  // equal under the case rule
    EXPECT_EQ(b.isEqual(tgInternalNameRef(bb), a, tgInternalNameRef(ab)), 1);
    EXPECT_EQ(b.isEqual(tgInternalNameRef(bx), a, tgInternalNameRef(ay)), 0);
}

TEST_F(tgNameTblTest, ComparesSingleMembers)
{
    tgStringTbl s;
    tgNameTbl t(s);
    const tgUInt4 sc = t.add(scalar({{"Net", 0}}));
    const tgUInt4 vb = t.add(scalar({{"bus", 1}}), 3);
    const tgUInt4 v = t.add(scalar({{"bus", 1}}), 0, 7, 1);
    const tgUInt4 hier = t.add(scalar({{"a", 1}, {"b", 1}}));
    struct Case {
        int (*check)(const tgNameTbl&, tgUInt4);
        tgUInt4 entry;
        int equal;
    } cases[] = {
        {[](const tgNameTbl& t, tgUInt4 e) { return t.isEqual(tgInternalNameRef(e), tgNameMem("net", 1)); }, sc, 1},
        {[](const tgNameTbl& t, tgUInt4 e) { return t.isEqual(tgInternalNameRef(e), tgNameMem("NET", 1)); }, sc, 0},
        {[](const tgNameTbl& t, tgUInt4 e) { return t.isEqual(tgInternalNameRef(e), tgNameMem("bus", 1), 3); }, vb, 1},
        {[](const tgNameTbl& t, tgUInt4 e) { return t.isEqual(tgInternalNameRef(e), tgNameMem("bus[3]", 1), 3); }, vb, 1},
        {[](const tgNameTbl& t, tgUInt4 e) { return t.isEqual(tgInternalNameRef(e), tgNameMem("bus", 1), 4); }, vb, 0},
        {[](const tgNameTbl& t, tgUInt4 e) { return t.isEqual(tgInternalNameRef(e), tgNameMem("bus", 1), 0, 7, 1); }, v, 1},
        {[](const tgNameTbl& t, tgUInt4 e) { return t.isEqual(tgInternalNameRef(e), tgNameMem("bus", 1), 3); }, v, 0},
        {[](const tgNameTbl& t, tgUInt4 e) { return t.isEqual(tgInternalNameRef(e), tgNameMem("a", 1)); }, hier, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.check(t, c.entry), c.equal) << c.entry;
    }
}

// The base-name hash (the member tables' base) hashes names and stored
// entries alike and finds what was stored through reserved slots.
TEST_F(tgNameTblTest, BaseNameHash)
{
    tgStringTbl s;
    tgNameTbl t(s);
    tgBaseNameHashTbl small(t, 2);
    EXPECT_EQ(small.getSize(), 4u);
    for (tgUInt4 i = 0; i < 4; i++) {
        EXPECT_EQ(small.getSlot(i), kNone);
    }

    const tgScalarName lowerSensitive = scalar({{"abc", 1}});
    const tgScalarName upperInsensitive = scalar({{"ABC", 0}});
    tgUInt4 h1a = 0, h2a = 0, h1b = 0, h2b = 0;
    small.genHashName(lowerSensitive, h1a, h2a);
    small.genHashName(upperInsensitive, h1b, h2b);
    EXPECT_EQ(h1a, h1b);
    EXPECT_EQ(h2a, h2b);

    tgBaseNameHashTbl h(t, 8);
    std::vector<tgUInt4> rows;
    for (int i = 0; i < 40; i++) {
        const tgScalarName n = scalar(("net" + std::to_string(i)).c_str());
        tgBaseNameHashTblSlotId slot;
        ASSERT_EQ(h.findSlot(n, slot), kNone);
        EXPECT_EQ(h.getSlot(slot.slot), 0xFFFFFFFEu);  // reserved as deleted
        const tgUInt4 deleted = h.getDeleted();
        const tgUInt4 e = t.add(n);
        h.fillSlot(slot.slot, e);
        EXPECT_LE(h.getDeleted(), deleted);
        rows.push_back(e);
    }
    const tgUInt4 vbit = t.add(scalar("bus"), 5);
    tgBaseNameHashTblSlotId slot;
    ASSERT_EQ(h.findSlot(scalar("bus"), 5, slot), kNone);
    h.fillSlot(slot.slot, vbit);
    h.resize(h.getSize() * 4);
    for (int i = 0; i < 40; i++) {
        const tgScalarName n = scalar(("net" + std::to_string(i)).c_str());
        EXPECT_EQ(h.find(n), rows[i]);
        EXPECT_EQ(h.find(t, tgInternalNameRef(rows[i])), rows[i]);
    }
    EXPECT_EQ(h.find(scalar("bus"), 5), vbit);
    EXPECT_EQ(h.find(scalar("bus"), 5, 5, 1), kNone);
    EXPECT_EQ(h.find(scalar("net40")), kNone);

    // An entry hashes as the name it holds.
    tgUInt4 slotA, stepA, slotB, stepB;
    h.hash(t, vbit, slotA, stepA);
    tgUInt4 n1 = 0, n2 = 0;
    h.genHashVectorBit(5, n1, n2);
    h.genHashName(scalar("bus"), n1, n2);
    tgSTPHashPolicy::endHash(n1, n2, h.getSize(), slotB, stepB);
    EXPECT_EQ(slotA, slotB);
    EXPECT_EQ(stepA, stepB);
}

// ---------------------------------------------------------------------------
// The table image

namespace {

// A small table: a scalar of one member (no record), a counted scalar and a
// vector bit.
void fillSmall(tgNameTbl& t)
{
    t.add(scalar({{"a", 1}}));
    t.add(scalar({{"a", 1}, {"b", 0}}));
    t.add(scalar({{"a", 1}}), 3);
}

}  // namespace

TEST_F(tgNameTblTest, ExactImage)
{
    TempDir dir;
    const std::string path = dir.file("names");
    tgStringTbl s;
    tgNameTbl t(s);
    fillSmall(t);
    // Strings: "a" at 0, "b" at 2; words 1, 4.
    const std::vector<unsigned char> rec1 = Packed().u(2).w(1).w(4).bytes;
    const std::vector<unsigned char> rec2 = Packed().u(3).w(1).bytes;
    writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc); });

    // Items from offset 216 (4 + the room of an 8-entry table of contents).
    tgTestImage::tgReversedWriter data(false);
    std::vector<uint64_t> ids, offsets, sizes;
    auto item = [&](uint64_t id, const std::function<void()>& body) {
        const size_t start = 216 + data.size();
        body();
        ids.push_back(id);
        offsets.push_back(start);
        sizes.push_back(216 + data.size() - start);
    };
    item(1, [&] { data.u4(8); });
    item(2, [&] { data.u4(3); });
    item(3, [&] { data.u4(0); });
    item(4, [&] { data.u4(0xFFFFFFFF); });
    item(256, [&] {
        data.u4(0xD8000000);
        data.u1(1);
        data.u1(9);
        data.u1(2);
        data.align(4);
    });
    item(257, [&] {
        data.u4(0xD8000000);
        data.u4(1);     // one-byte cells of value + 1
        data.u1(1 + 1);                  // word of "a", case-sensitive
        data.u1(0 + 1);                  // record at 0
        data.u1(tgUInt1(rec1.size() + 1));  // next record
        data.align(4);
    });
    item(258, [&] {
        data.u4(64);  // the record table, narrow
        data.u4(tgUInt4(rec1.size() + rec2.size()));
        data.u4(0);
        data.u4(0);
        data.u1(0);
        data.align(4);
        data.raw(rec1.data(), rec1.size());
        data.raw(rec2.data(), rec2.size());
        data.align(4);
        data.u4(100);  // packing divisor
    });
    tgTestImage::tgReversedWriter image(false);
    image.u4(4);
    image.toc(0, 8, ids, offsets, sizes);
    image.zeros(216 - image.size());
    image.raw(data.data().data(), data.size());
    std::vector<unsigned char> onDisk = readBytes(path);
    onDisk.resize(image.size(), 0);
    EXPECT_EQ(onDisk, image.data());
}

// Written and read back at levels 0 and 6 in both record widths: every
// entry prints and is found as before, and adding goes on after the read.
TEST_F(tgNameTblTest, WriteAndReadBack)
{
    for (int wide : {0, 1}) {
        for (int level : {0, 6}) {
            TempDir dir;
            const std::string path = dir.file("names");
            tgStringTbl s;
            tgNameTbl t(s);
            t.setWideForm(wide);
            std::vector<std::string> texts;
            for (int i = 0; i < 1500; i++) {
                texts.push_back(i % 2 ? "n" + std::to_string(i) : "top/mid" + std::to_string(i % 7) + "/n[" + std::to_string(i) + "]");
                t.add(tgName(native, texts.back().c_str()));
            }
            t.add(tgName(native, "2*n1,n3"));
            const tgUInt8 end = writeFile(path, level, [&](tgLongMapMemoryLoc& loc) {
                loc.writeUInt4(7);
                t.write(loc);
            }, 0, t.calcDiskSize() + 4);
            if (level == 0) {
                EXPECT_LE(end, 4 + t.calcDiskSize());
            }

            tgNameTbl back(s);
            back.setWideForm(wide);
            readFile(path, level, [&](tgLongMapMemoryLoc& loc) {
                loc.offset = 4;
                back.read(loc);
            });
            ASSERT_EQ(back.getNumEntries(), t.getNumEntries());
            for (tgUInt4 e = 0; e < t.getNumEntries(); e++) {
                ASSERT_EQ(printed(back, e), printed(t, e));
                ASSERT_EQ(back.getKindByte(e), t.getKindByte(e));
            }
            for (const std::string& text : texts) {
                ASSERT_EQ(back.find(tgName(native, text.c_str())), t.find(tgName(native, text.c_str())));
            }
            EXPECT_EQ(back.add(scalar("fresh")), t.getNumEntries());
        }
    }
}

TEST_F(tgNameTblTest, EmptyTableWritesNoRecords)
{
    TempDir dir;
    const std::string path = dir.file("empty");
    tgStringTbl s;
    tgNameTbl t(s);
    writeFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.write(loc); });
    tgNameTbl back(s);
    back.add(scalar("old"));
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { back.read(loc); });
    EXPECT_EQ(back.getNumEntries(), 0u);
    EXPECT_EQ(back.find(scalar("old")), kNone);
    // No item 258: 6 entries in the table of contents.
    const std::vector<unsigned char> bytes = readBytes(path);
    tgUInt4 count;
    std::memcpy(&count, bytes.data() + 8 + 12, 4);
    EXPECT_EQ(count, 6u);
}

namespace {

// A hand-made image in either byte order: kind bytes, one-byte value cells
// and a narrow record table of the given bytes; the item `omit` is left out.
std::vector<unsigned char> image(bool reversed, tgUInt4 capacity, tgUInt4 n, const std::vector<unsigned char>& kinds,
                                 const std::vector<unsigned char>& cells, const std::vector<unsigned char>& records,
                                 tgUInt4 state = 0xD8000000, uint64_t omit = 0)
{
    tgTestImage::tgReversedWriter data(reversed);
    std::vector<uint64_t> ids, offsets, sizes;
    auto item = [&](uint64_t id, const std::function<void()>& body) {
        if (id == omit) {
            return;
        }
        const size_t start = 216 + data.size();
        body();
        ids.push_back(id);
        offsets.push_back(start);
        sizes.push_back(216 + data.size() - start);
    };
    item(1, [&] { data.u4(capacity); });
    item(2, [&] { data.u4(n); });
    item(3, [&] { data.u4(0); });
    item(4, [&] { data.u4(0xFFFFFFFF); });
    item(256, [&] {
        data.u4(state);
        data.raw(kinds.data(), kinds.size());
        data.align(4);
    });
    item(257, [&] {
        data.u4(state);
        data.u4(1);
        data.raw(cells.data(), cells.size());
        data.align(4);
    });
    item(258, [&] {
        data.u4(64);
        data.u4(tgUInt4(records.size()));
        data.u4(0);
        data.u4(0);
        data.u1(0);
        data.align(4);
        data.raw(records.data(), records.size());
        data.align(4);
        data.u4(100);
    });
    tgTestImage::tgReversedWriter out(reversed);
    out.u4(4);
    out.toc(0, 8, ids, offsets, sizes);
    out.zeros(216 - out.size());
    out.raw(data.data().data(), data.size());
    return out.data();
}

}  // namespace

TEST_F(tgNameTblTest, ReadsTheOtherByteOrder)
{
    TempDir dir;
    const std::string path = dir.file("reversed");
    tgStringTbl s;
    s.add("a");
    s.add("b");
    const std::vector<unsigned char> rec = Packed().u(2).w(1).w(4).bytes;
    writeBytes(path, image(true, 4, 2, {1, 9}, {2, 1}, rec));
    tgNameTbl t(s);
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc); }, 0, 1);
    ASSERT_EQ(t.getNumEntries(), 2u);
    EXPECT_EQ(printed(t, 0), "a");
    EXPECT_EQ(printed(t, 1), "a/b");
    EXPECT_EQ(t.find(scalar({{"a", 1}, {"B", 0}})), 1u);
}

// Counts, offsets and records read from a file are checked against what
// the file holds; a refused image leaves an empty, usable table.
TEST_F(tgNameTblTest, DamagedImagesAreRefused)
{
    const std::vector<unsigned char> rec = Packed().u(2).w(1).w(4).bytes;
    const std::vector<unsigned char> bundle = Packed().u(1).u(1).u(1).bytes;  // member 1: itself
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        tgUInt4 id;
    } cases[] = {
        {"count above capacity", image(false, 1, 2, {1, 9}, {2, 1}, rec), tgcCorruptedBaseTbl},
        {"count beyond the kind bytes", image(false, 9, 9, {1, 9}, {2, 1}, rec), tgcCorruptedBaseTbl},
        {"unknown kind byte", image(false, 2, 2, {1, 0x19}, {2, 1}, rec), tgcCorruptedBaseTbl},
        {"record offset beyond the records", image(false, 2, 2, {1, 9}, {2, 50}, rec), tgcCorruptedBaseTbl},
        {"record count beyond the records", image(false, 2, 2, {1, 9}, {2, 1}, Packed().u(90).w(1).bytes),
         tgcCorruptedBaseTbl},
        {"bundle naming itself", image(false, 2, 2, {1, 4}, {2, 1}, bundle), tgcCorruptedBaseTbl},
        {"column without data", image(false, 2, 2, {1, 9}, {2, 1}, rec, 0x98000000), tgcCorruptedBaseDatabase},
        // A table with entries and without one of its columns: the names
        // could not be used, and must not read as if they could.
        {"kind column missing", image(false, 2, 2, {1, 9}, {2, 1}, rec, 0xD8000000, 256), tgcCorruptedBaseTbl},
        {"value column missing", image(false, 2, 2, {1, 1}, {2, 1}, rec, 0xD8000000, 257), tgcCorruptedBaseTbl},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.file("damaged");
        writeBytes(path, c.bytes);
        tgStringTbl s;
        s.add("a");
        s.add("b");
        tgNameTbl t(s);
        t.add(scalar("old"));
        expectError([&] { readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc); }); }, c.id);
        EXPECT_EQ(t.getNumEntries(), 0u) << c.what;
        EXPECT_EQ(t.find(scalar("old")), kNone) << c.what;
        EXPECT_EQ(t.add(scalar("new")), 0u) << c.what;
    }

    // The stored word of an entry is checked when it is used.
    TempDir dir;
    const std::string path = dir.file("badword");
    writeBytes(path, image(false, 1, 1, {1}, {200}, rec));
    tgStringTbl s;
    tgNameTbl t(s);
    readFile(path, 0, [&](tgLongMapMemoryLoc& loc) { t.read(loc); });
    expectError([&] { printed(t, 0); }, tgcInvalidStringIndex);
}
