// The technology file: what the technology database writes beside its
// tables, how files of every form are read back, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tgConstraintGroup.h"
#include "tgConstraintGroupDef.h"
#include "tgDataTbl.h"
#include "tgFeatureTbl.h"
#include "tgIndexMemTbl.h"
#include "tgTechAttr.h"
#include "tgTechCompress.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spill(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The table of contents at the start of a file written on this machine:
// swap word and kind, then base offset, capacity and count, then the
// identifiers, offsets and sizes.
struct TOC {
    explicit TOC(const std::string& file) : bytes(file)
    {
        std::memcpy(&count, bytes.data() + 8 + 12, 4);
    }
    size_t idAt(tgUInt4 i) const { return 8 + 16 + 8 * size_t(i); }
    tgUInt8 word(size_t at) const
    {
        tgUInt8 v;
        std::memcpy(&v, bytes.data() + at, 8);
        return v;
    }
    tgUInt4 find(tgUInt8 id) const
    {
        for (tgUInt4 i = 0; i < count; i++)
            if (word(idAt(i)) == id)
                return i;
        return tgNullIndex;
    }
    tgUInt8 sizeOf(tgUInt8 id) const
    {
        const tgUInt4 i = find(id);
        return i == tgNullIndex ? 0 : word(8 + 16 + 8 * size_t(2 * count + i));
    }
    // Takes an item out of the table of contents, as in a file written
    // before the item existed (its bytes stay where they are).
    void drop(tgUInt8 id)
    {
        const tgUInt4 i = find(id);
        std::vector<tgUInt8> words;
        for (tgUInt4 column = 0; column < 3; column++)
            for (tgUInt4 k = 0; k < count; k++)
                if (k != i)
                    words.push_back(word(idAt(column * count + k)));
        count--;
        std::memcpy(bytes.data() + 8 + 12, &count, 4);
        std::memcpy(bytes.data() + idAt(0), words.data(), 8 * words.size());
    }
    std::string bytes;
    tgUInt4 count = 0;
};

// A table of the slot that holds no table yet whose data uses the huge
// string data feature, so that the technology is written with wide string
// references.
class WideStringsTbl : public tgDataTbl {
public:
    WideStringsTbl(tgDatabase* db, tgUInt4 slot)
        : tgDataTbl(db, slot, tgType(tgcUnknownType), tgTechData::builtInIDs[wideSlot], &freeList, 1,
                    tgDomain(tgcNoDomain), 0, 0)
    {
        addMemTbl(freeList, 512, tgColumn::stored);
    }
    void detectFeatures() override { tgFeatureDBTbl::recordFeature(database, tgcHugeStringNameDataInRev5FeatureID); }
    static tgDataTbl* make(tgTechData* db, tgUInt4 slot, bool) { return new WideStringsTbl(db, slot); }
    // A built-in slot that no table of the library fills, found at run time
    // so that the test keeps working as tables are added.
    static tgUInt4 freeSlot()
    {
        for (tgUInt4 s = tgTechData::numBuiltInSlots; s-- > 0;)
            if (!tgTechData::hasSlotMaker(s))
                return s;
        return tgNullIndex;
    }
    static inline tgUInt4 wideSlot = tgNullIndex;
    tgIndexMemTbl freeList;
};

}  // namespace

struct tgTechFile : TechTest {
    // The library's technology written, the library closed and opened again.
    tgTech* roundTrip(tgTech* t, char mode = 'r')
    {
        tgString lib;
        t->getLibName(tgNativeNS(), lib);
        t->save();
        std::string n = lib.getData();
        tgLib::find(name(n.c_str()))->close();
        openLib(n.c_str());
        return tgTech::open(name(n.c_str()), mode);
    }
};

TEST_F(tgTechFile, AttributesAreStoredAndReadBack)
{
    tgTech* t = makeTech("lib");
    t->setDefaultManufacturingGrid(5);
    t->setGateGrounded(1);
    t->setProcessFamily(tgString("bicmos"));
    t->setDBUPerUU(viewType("netlist"), 320);
    t->setUserUnits(viewType("schematic"), tgcMil);
    t->setDBUPerUU(viewType("tgHierDesign"), 4000);
    t->setClearanceMeasure(tgcMaxXYClearanceMeasure);
    tgTech* r = roundTrip(t);
    EXPECT_EQ(r->getDefaultManufacturingGrid(1), 5u);
    EXPECT_TRUE(r->isDefaultManufacturingGridSet());
    EXPECT_EQ(r->isGateGrounded(1), 1);
    tgString family;
    r->getProcessFamily(family, 1);
    EXPECT_STREQ(family.getData(), "bicmos");
    EXPECT_EQ(r->getDBUPerUU(viewType("netlist"), 1), 320u);
    EXPECT_TRUE(r->isDBUPerUUSet(viewType("netlist")));
    EXPECT_FALSE(r->isDBUPerUUSet(viewType("maskLayout")));
    EXPECT_EQ(tgUserUnitsTypeEnum(r->getUserUnits(viewType("schematic"), 1)), tgcMil);
    EXPECT_EQ(r->getDBUPerUU(viewType("tgHierDesign"), 1), 4000u);
    EXPECT_EQ(tgClearanceMeasureEnum(r->getClearanceMeasure(1)), tgcMaxXYClearanceMeasure);
    // The measure's copy in the flag word.
    EXPECT_NE(data(r)->getFlags() & tgTechData::clearanceMeasureFlag, 0u);
}

TEST_F(tgTechFile, ItemsWrittenOnlyWhenThereIsSomethingToStore)
{
    tgTech* t = makeTech("lib");
    t->save();
    TOC plain(slurp(techFile("lib")));
    for (tgUInt8 id : {256u, 257u, 268u, 273u, 258u, 259u, 269u, 270u})
        EXPECT_NE(plain.find(id), tgNullIndex) << id;
    EXPECT_EQ(plain.find(274), tgNullIndex);
    EXPECT_EQ(plain.find(275), tgNullIndex);
    // Four design view types of item 256: a count word, then name fields of
    // 16, 16, 16 and 8 bytes with two words each.
    EXPECT_EQ(plain.sizeOf(256), 4u + 24 + 24 + 24 + 16);
    // String references without huge string data take 4 bytes.
    EXPECT_EQ(plain.sizeOf(269), 4u);
    EXPECT_EQ(plain.sizeOf(270), 4u);
    t->setProcessFamily(tgString("f"));
    t->setUserUnits(viewType("tgHierDesign"), tgcNanometer);
    t->save();
    TOC more(slurp(techFile("lib")));
    EXPECT_EQ(more.sizeOf(275), 4u);
    EXPECT_EQ(more.sizeOf(274), 16u + 16);
}

TEST_F(tgTechFile, HugeStringDataWidensTheStoredStringReferences)
{
    WideStringsTbl::wideSlot = WideStringsTbl::freeSlot();
    ASSERT_NE(WideStringsTbl::wideSlot, tgNullIndex);
    tgTechData::setSlotMaker(WideStringsTbl::wideSlot, WideStringsTbl::make);
    tgTech* t = makeTech("lib");
    t->setProcessFamily(tgString("wide"));
    data(t)->createDataTbl(WideStringsTbl::wideSlot);
    t->save();
    TOC toc(slurp(techFile("lib")));
    for (tgUInt8 id : {269u, 270u, 275u})
        EXPECT_EQ(toc.sizeOf(id), 8u) << id;
    tgTech* r = roundTrip(t);
    tgString family;
    r->getProcessFamily(family, 1);
    EXPECT_STREQ(family.getData(), "wide");
    tgTechData::setSlotMaker(WideStringsTbl::wideSlot, nullptr);
}

TEST_F(tgTechFile, AFileWithoutSetFlagsCountsEverythingAsSet)
{
    tgTech* t = makeTech("lib");
    t->setClearanceMeasure(tgcMaxXYClearanceMeasure);
    t->save();
    t->purge();
    TOC toc(slurp(techFile("lib")));
    toc.drop(273);
    spill(techFile("lib"), toc.bytes);
    tgTech* r = tgTech::open(name("lib"), 'r');
    EXPECT_EQ(tgClearanceMeasureEnum(r->getClearanceMeasure(1)), tgcMaxXYClearanceMeasure);
    EXPECT_TRUE(r->isClearanceMeasureSet());
    EXPECT_TRUE(r->isGateGroundedSet());
    EXPECT_TRUE(r->isDefaultManufacturingGridSet());
    EXPECT_TRUE(r->isDBUPerUUSet(viewType("schematic")));
    EXPECT_TRUE(r->isUserUnitsSet(viewType("tgHierDesign")));
}

TEST_F(tgTechFile, DefaultAndFoundryGroups)
{
    tgTech* t = makeTech("lib");
    EXPECT_FALSE(t->hasDefaultConstraintGroup());
    t->save();
    EXPECT_EQ(data(t)->getDefaultConstraintGroupIndex(), tgNullIndex);
    tgConstraintGroup* def = t->getDefaultConstraintGroup();
    tgConstraintGroup* foundry = t->getFoundryRules();
    ASSERT_NE(def, nullptr);
    ASSERT_NE(foundry, nullptr);
    EXPECT_NE(def, foundry);
    EXPECT_TRUE(t->hasDefaultConstraintGroup());
    EXPECT_EQ(t->getDefaultConstraintGroup(), def);
    const tgUInt4 index = data(t)->getDefaultConstraintGroupIndex();
    tgTech* r = roundTrip(t);
    EXPECT_EQ(data(r)->getDefaultConstraintGroupIndex(), index);
    tgString n;
    r->getDefaultConstraintGroup()->getName(n);
    EXPECT_TRUE(r->hasDefaultConstraintGroup());
}

TEST_F(tgTechFile, CompactionMovesTheGroupIndexesWithTheirGroups)
{
    tgTech* t = makeTech("lib");
    std::vector<tgConstraintGroup*> user;
    for (const char* n : {"g1", "g2", "g3"})
        user.push_back(tgConstraintGroup::create(t, tgString(n), 0));
    t->getDefaultConstraintGroup();
    user[0]->destroy();
    user[1]->destroy();
    const tgUInt4 before = data(t)->getDefaultConstraintGroupIndex();
    t->save();
    t->purge();
    tgUInt8 oldSize = 0, newSize = 0;
    tgTechCompress::minimizeDisk(name("lib"), 1, oldSize, newSize);
    tgTech* r = tgTech::open(name("lib"), 'r');
    const tgUInt4 after = data(r)->getDefaultConstraintGroupIndex();
    EXPECT_LT(after, before);
    tgConstraintGroup* g = r->getDefaultConstraintGroup();
    EXPECT_EQ(g->getDef(), tgConstraintGroupDef::get(tgConstraintGroupType(tgcDefaultConstraintGroupType)));
    EXPECT_EQ(data(r)->getFoundryConstraintGroupIndex(), tgNullIndex);
}

TEST_F(tgTechFile, FeaturesOfReferencesAndProcessFamily)
{
    tgTech* a = makeTech("A");
    tgTech* t = makeTech("T");
    tgTechArray refs;
    refs.append(a);
    t->setRefs(refs);
    unsigned rev = 0;
    tgFeatureArray features;
    t->getFeatures(rev, features);
    EXPECT_GE(rev, 3u);
    bool incremental = false;
    for (tgUInt4 k = 0; k < features.getNumElements(); k++)
        incremental = incremental || features[k]->getID() == 16;
    EXPECT_TRUE(incremental);
    a->setProcessFamily(tgString("p"));
    a->getFeatures(rev, features);
    EXPECT_GE(rev, 4u);
    ASSERT_EQ(features.getNumElements(), 1u);
    EXPECT_EQ(features[0]->getID(), 17u);
    EXPECT_THROW_MSG(reinterpret_cast<tgTech*>(tgLib::find(name("A")))->getFeatures(rev, features), tgcInvalidTech);
}

TEST_F(tgTechFile, DamagedGroupIndexIsRefused)
{
    tgTech* t = makeTech("lib");
    t->getDefaultConstraintGroup();
    t->save();
    t->purge();
    std::string bytes = slurp(techFile("lib"));
    TOC toc(bytes);
    const tgUInt4 i = toc.find(258);
    const tgUInt8 offset = toc.word(8 + 16 + 8 * size_t(toc.count + i));
    const tgUInt8 header = toc.word(8 + 16 + 8 * size_t(toc.count + toc.find(1)));
    const tgUInt4 bad = 12345;
    std::memcpy(bytes.data() + header + offset, &bad, 4);
    spill(techFile("lib"), bytes);
    EXPECT_THROW_MSG(tgTech::open(name("lib"), 'r'), tgcCorruptedDatabase);
    EXPECT_EQ(tgTech::find(name("lib")), nullptr);
    EXPECT_EQ(tgDatabaseCollection(tgcTechDBType).getCount(), 0u);
}
