// Layers and physical layers: numbers and names unique in every graph that
// sees them, look-ups by name and number through the layer caches,
// excluded names, the order by mask number, undo, and the file.
#include <gtest/gtest.h>

#include "tgFeatureArray.h"
#include "tgDiskTOC.h"
#include "tgFeatureTbl.h"
#include "tgFlagsDataTbl.h"
#include "tgLayer.h"
#include "tgLayerTbl.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgPhysicalLayerTbl.h"
#include "tgTechConflictObserverMgr.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"
#include "tg1DTblValue.h"
#include "tgScalarValue.h"

using namespace tgTechTest;

namespace {

std::string nameOf(const tgLayer* l)
{
    tgString n;
    l->getName(n);
    return n.getData();
}

std::string libOf(const tgObject* o) { return Events::lib(static_cast<const tgTechObject*>(o)->getTech()); }

tgLayerNameArray names(std::initializer_list<const char*> list)
{
    tgLayerNameArray a;
    for (const char* n : list)
        a.append(tgString(n));
    return a;
}

class LayerConflicts : public tgTechObserver {
public:
    LayerConflicts() : tgTechObserver(0, 1) {}
    void onConflict(tgTech* t, tgTechConflictTypeEnum type, const tgObjectArray& objects) override
    {
        std::string line = Events::lib(t) + " " + tgTechConflictType(type).getName().getData() + ":";
        for (tgUInt4 k = 0; k < objects.getNumElements(); k++)
            line += " " + libOf(objects[k]);
        log.push_back(line);
    }
    void onExcludedLayerConflict(tgTech* t, const tgPhysicalLayer* x, const tgLayer* l) override
    {
        log.push_back(Events::lib(t) + " excluded: " + nameOf(l) + " by " + nameOf(x) + " of " + libOf(x));
    }
    std::vector<std::string> log;
};

}  // namespace

struct tgLayers : TechTest {
    tgTech* tech(const char* n)
    {
        if (tgTech* t = tgTech::find(name(n)))
            return t;
        return makeTech(n);
    }
    static tgPhysicalLayer* layer(tgTech* t, const char* n, unsigned number, unsigned mask = 0xFFFFFFFFu,
                                  tgMaterialEnum m = tgcMetalMaterial)
    {
        return tgPhysicalLayer::create(t, tgString(n), number, m, mask);
    }
    // Saves and purges the open technologies, then runs edit on lib alone.
    static void editAlone(const char* lib, const std::function<void(tgTech*)>& edit)
    {
        tgTech* t = tgTech::open(name(lib), 'a');
        edit(t);
        t->save();
        t->purge();
    }
    static void saveAndPurge(std::initializer_list<const char*> libs)
    {
        for (const char* n : libs)
            if (tgTech* t = tgTech::find(name(n))) {
                if (t->getMode() != 'r')
                    t->save();
            }
        for (const char* n : libs)
            if (tgTech* t = tgTech::find(name(n)))
                t->purge();
    }
    LayerConflicts conflicts;
};

TEST_F(tgLayers, CreateFindRenameRenumber)
{
    tgTech* t = tech("T");
    tgPhysicalLayer* m1 = layer(t, "M1", 5, 10);
    EXPECT_EQ(tgLayer::find(t, tgString("M1")), m1);
    EXPECT_EQ(tgLayer::find(t, 5u), m1);
    EXPECT_EQ(tgPhysicalLayer::find(t, 5u, 1), m1);
    EXPECT_EQ(m1->getNumber(), 5u);
    EXPECT_EQ(nameOf(m1), "M1");
    EXPECT_TRUE(static_cast<tgTechObject*>(m1)->isLayer());
    // A new physical layer.
    EXPECT_STREQ(m1->getPrefRoutingDir().getName().getData(), "notApplicable");
    EXPECT_EQ(m1->getManufacturingGrid(), t->getDefaultManufacturingGrid());
    EXPECT_EQ(m1->getManufacturingGrid(), tgTech::getDefaultDefaultManufacturingGrid());
    EXPECT_FALSE(m1->hasExcludedLayers());
    EXPECT_EQ(m1->getMaskNumber(), 10u);
    EXPECT_EQ(m1->getMaterial(), tgcMetalMaterial);

    EXPECT_THROW_MSG(layer(t, "M2", 5), tgcLayerNumberExists,
                     "Layer number 5 already exists.");
    EXPECT_THROW_MSG(layer(t, "M1", 6), tgcLayerNameExists,
                     "Layer with name 'M1' already exists.");
    EXPECT_THROW_MSG(m1->setName(tgString("M1")), tgcLayerNameExists,
                     "Layer with name 'M1' already exists.");
    EXPECT_THROW_MSG(m1->setNumber(5), tgcLayerNumberExists);
    m1->setName(tgString("metal1"));
    m1->setNumber(7);
    EXPECT_EQ(tgLayer::find(t, tgString("M1")), nullptr);
    EXPECT_EQ(tgLayer::find(t, 5u), nullptr);
    EXPECT_EQ(tgLayer::find(t, tgString("metal1")), m1);
    EXPECT_EQ(tgLayer::find(t, 7u), m1);
    m1->setManufacturingGrid(3);
    EXPECT_EQ(m1->getManufacturingGrid(), 3u);
    m1->setPrefRoutingDir(tgcHorzPrefRoutingDir);
    EXPECT_STREQ(m1->getPrefRoutingDir().getName().getData(), "horizontal");
    m1->destroy();
    EXPECT_EQ(tgLayer::find(t, 7u), nullptr);
    EXPECT_THROW_MSG(m1->setNumber(8), tgcInvalidLayer);
    EXPECT_THROW_MSG(tgMaterial(tgString("x")), tgcInvalidMaterialName);
    EXPECT_THROW_MSG(tgPrefRoutingDir(tgString("x")), tgcInvalidPrefRoutingDirName);
    EXPECT_EQ(tgMaterial(tgString("passivationCut")), tgcPassivationCutMaterial);
}

TEST_F(tgLayers, TheGraphSeesTheFirstLayerAndItsConflicts)
{
    tech("A");
    {
        tgTechArray refs;
        refs.append(tech("A"));
        tech("T")->setRefs(refs);
    }
    layer(tech("T"), "M1", 1);
    // A number or name that T's graph shows cannot be taken in A.
    EXPECT_THROW_MSG(layer(tech("A"), "M1", 2), tgcLayerNameExists);
    EXPECT_THROW_MSG(layer(tech("A"), "X", 1), tgcLayerNumberExists);
    saveAndPurge({"T", "A"});
    editAlone("A", [](tgTech* a) {
        layer(a, "M1", 2);
        layer(a, "V1", 1);
    });
    tgTech* t = tgTech::open(name("T"), 'a');
    EXPECT_EQ(conflicts.log, (std::vector<std::string>{"T LayerName: T A", "T LayerNumber: T A"}));
    EXPECT_EQ(libOf(tgLayer::find(t, tgString("M1"))), "T");
    EXPECT_TRUE(tgLayerTbl::hasNameConflict(data(t), tgString("M1")));
    EXPECT_TRUE(tgLayerTbl::hasConflict(data(t), 1));
    EXPECT_FALSE(tgLayerTbl::hasConflict(data(t), 2));
    // validateForTech.
    tgLayerTbl* inA = tgLayerTbl::find(data(tgTech::find(name("A"))));
    tgUInt4 v1 = inA->getLayerCacheTbl().getObjectIndex(inA->getLayerCacheTbl().find(tgString("V1")));
    EXPECT_THROW_MSG(inA->validateForTech(v1, data(t)), tgcLayerConflictsInTech,
                     "Layer 'V1' has conflicts in the specified tech graph.");
    tgTech* other = tech("O");
    EXPECT_THROW_MSG(inA->validateForTech(v1, data(other)), tgcLayerNotInReferencedTech,
                     "Layer 'V1' belongs to a tech that is not referenced by the specified tech.");
    // T's own layer goes and comes back by undo: it is now behind A's in
    // both chains, so local look-ups find nothing though T holds it.
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    t->setCp(1);
    tgLayer::find(t, tgString("M1"), 1)->destroy();
    t->undo();
    EXPECT_EQ(tgLayerTbl::find(data(t))->getNumUsed() - tgLayerTbl::find(data(t))->getNumDeleted(), 1u);
    EXPECT_EQ(libOf(tgLayer::find(t, 1u)), "A");
    EXPECT_EQ(libOf(tgLayer::find(t, tgString("M1"))), "A");
    EXPECT_EQ(tgLayer::find(t, 1u, 1), nullptr);
    EXPECT_EQ(tgLayer::find(t, tgString("M1"), 1), nullptr);
}

TEST_F(tgLayers, ExcludedNames)
{
    tgTech* t = tech("T");
    tgPhysicalLayer* p = layer(t, "P", 1);
    tgPhysicalLayer* q = layer(t, "Q", 2);
    tgPhysicalLayer* gone = layer(t, "gone", 9);
    gone->destroy();
    EXPECT_THROW_MSG(gone->setExcludedLayers(names({"X", "Y", "X"})), tgcRepeatedNameInExcludedLayersList,
                     "Invalid excluded layers list. Layer \"X\" is specified multiple times.");
    EXPECT_THROW_MSG(gone->setExcludedLayers(names({"X"})), tgcInvalidLayer);
    EXPECT_THROW_MSG(p->setExcludedLayers(names({"Q"})), tgcExcludedLayerAlreadyExists,
                     "Cannot exclude layer 'Q'. This layer already exists in the tech graph.");
    EXPECT_THROW_MSG(p->setExcludedLayers(names({"P"})), tgcExcludedLayerAlreadyExists);
    p->setExcludedLayers(names({"X", "Y"}));
    tgLayerNameArray got;
    p->getExcludedLayers(got);
    ASSERT_EQ(got.getNumElements(), 2u);
    EXPECT_STREQ(got[1].getData(), "Y");
    EXPECT_THROW_MSG(layer(t, "X", 3), tgcLayerIsExcluded,
                     "Cannot create layer 'X'. This layer is specified as an excluded layer in the tech graph.");
    EXPECT_THROW_MSG(q->setName(tgString("Y")), tgcLayerIsExcluded);
    EXPECT_EQ(tgLayer::find(t, tgString("X")), nullptr);
    // Two layers exclude X; dropping Y and one exclusion of X.
    q->setExcludedLayers(names({"X"}));
    p->setExcludedLayers(names({"X", "Z"}));
    layer(t, "Y", 4);
    q->unsetExcludedLayers();
    EXPECT_THROW_MSG(layer(t, "X", 5), tgcLayerIsExcluded);
    // The excluding layer goes with its exclusions.
    p->destroy();
    layer(t, "X", 5);
    layer(t, "Z", 6);
    EXPECT_TRUE(t->validate());
    EXPECT_TRUE(conflicts.log.empty());
}

TEST_F(tgLayers, ExclusionsMadeApartAreReportedAndSurviveTheExcludedLayer)
{
    tech("A");
    {
        tgTechArray refs;
        refs.append(tech("A"));
        tech("T")->setRefs(refs);
    }
    layer(tech("T"), "P", 1);
    saveAndPurge({"T", "A"});
    // P excludes X while A has none; A gets X while T is closed.
    editAlone("T", [](tgTech* t) { tgPhysicalLayer::find(t, tgString("P"))->setExcludedLayers(names({"X"})); });
    editAlone("A", [](tgTech* a) { layer(a, "X", 2); });
    tgTech* t = tgTech::open(name("T"), 'a');
    EXPECT_EQ(conflicts.log, (std::vector<std::string>{"T excluded: X by P of T"}));
    EXPECT_TRUE(tgLayerTbl::hasNameConflict(data(t), tgString("X")));
    tgTech* a = tgTech::find(name("A"));
    tgLayer::find(a, tgString("X"))->destroy();
    // The exclusion stays: no layer X in T's graph.
    EXPECT_THROW_MSG(layer(t, "X", 3), tgcLayerIsExcluded);
    tgPhysicalLayer::find(t, tgString("P"))->unsetExcludedLayers();
    layer(t, "X", 3);
}

TEST_F(tgLayers, LayersAboveAndBelowByMaskNumber)
{
    tgTech* t = tech("T");
    tgPhysicalLayer* m1 = layer(t, "M1", 1, 10);
    tgPhysicalLayer* v1 = layer(t, "V1", 2, 12, tgcCutMaterial);
    tgPhysicalLayer* m2 = layer(t, "M2", 3, 14);
    tgPhysicalLayer* v2 = layer(t, "V2", 4, 14, tgcCutMaterial);
    tgPhysicalLayer* m2b = layer(t, "M2b", 5, 14);
    tgPhysicalLayer* m3 = layer(t, "M3", 6, 16);
    tgPhysicalLayer* none = layer(t, "N", 7);
    layer(t, "Zero", 8, 0);
    EXPECT_EQ(m1->getLayerAbove(tgcMetalMaterial), m2);
    EXPECT_EQ(m2->getLayerAbove(tgcMetalMaterial), m3);
    EXPECT_EQ(m2b->getLayerAbove(tgcMetalMaterial), m3);
    EXPECT_EQ(m2->getLayerBelow(tgcCutMaterial), v1);
    EXPECT_EQ(v2->getLayerBelow(tgcMetalMaterial), m1);
    EXPECT_EQ(m1->getLayerBelow(tgcMetalMaterial), static_cast<tgPhysicalLayer*>(tgLayer::find(t, 8u)));
    EXPECT_EQ(m3->getLayerAbove(tgcMetalMaterial), nullptr);
    EXPECT_EQ(none->getLayerAbove(tgcMetalMaterial), nullptr);
    EXPECT_EQ(none->getLayerBelow(tgcMetalMaterial), nullptr);
    // A mask number changed later is seen.
    m3->setMaskNumber(11);
    EXPECT_EQ(m1->getLayerAbove(tgcMetalMaterial), m3);
}

TEST_F(tgLayers, UndoBringsLayersBackWhole)
{
    tgTech* t = tech("T");
    tgPhysicalLayer* p = layer(t, "P", 1, 3);
    p->setPrefRoutingDir(tgcVertPrefRoutingDir);
    p->setManufacturingGrid(5);
    p->setExcludedLayers(names({"X"}));
    const tgUInt4 index = static_cast<tgObject*>(p)->getIndex();
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    t->setCp(1);
    p->destroy();
    layer(t, "X", 9);
    t->setCp(2);
    tgLayer::find(t, tgString("X"))->destroy();
    t->undo();
    t->undo();
    EXPECT_EQ(tgLayer::find(t, tgString("X")), nullptr);
    tgPhysicalLayer* back = tgPhysicalLayer::find(t, tgString("P"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<tgObject*>(back)->getIndex(), index);
    EXPECT_EQ(back->getNumber(), 1u);
    EXPECT_EQ(back->getMaskNumber(), 3u);
    EXPECT_EQ(back->getManufacturingGrid(), 5u);
    EXPECT_EQ(back->getPrefRoutingDir(), tgcVertPrefRoutingDir);
    EXPECT_THROW_MSG(layer(t, "X", 9), tgcLayerIsExcluded);
    t->setCp(3);
    back->setName(tgString("Q"));
    back->setNumber(2);
    back->setMaterial(tgcPolyMaterial);
    back->setMaskNumber(4);
    back->unsetExcludedLayers();
    t->undo();
    EXPECT_EQ(nameOf(back), "P");
    EXPECT_EQ(back->getNumber(), 1u);
    EXPECT_EQ(back->getMaterial(), tgcMetalMaterial);
    EXPECT_EQ(back->getMaskNumber(), 3u);
    EXPECT_TRUE(back->hasExcludedLayers());
    t->redo();
    EXPECT_EQ(nameOf(back), "Q");
    EXPECT_FALSE(back->hasExcludedLayers());
}

TEST_F(tgLayers, LayersGoThroughTheFile)
{
    tgTech* t = tech("T");
    tgPhysicalLayer* a = layer(t, "A", 1, 2, tgcPassivationCutMaterial);
    layer(t, "B", 2, 3);
    layer(t, "C", 3);
    a->setExcludedLayers(names({"X", "Y"}));
    a->setPrefRoutingDir(tgcLeftDiagPrefRoutingDir);
    a->setManufacturingGrid(7);
    tgLayer::find(t, tgString("B"))->destroy();
    t->save();
    unsigned rev = 0;
    tgFeatureArray features;
    t->getFeatures(rev, features);
    bool material = false;
    for (tgUInt4 k = 0; k < features.getNumElements(); k++)
        material |= features[k]->getID() == 4;
    EXPECT_TRUE(material);
    t->purge();
    tgTech* r = tgTech::open(name("T"), 'r');
    tgPhysicalLayer* ra = tgPhysicalLayer::find(r, tgString("A"));
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(ra->getNumber(), 1u);
    EXPECT_EQ(ra->getMaskNumber(), 2u);
    EXPECT_EQ(ra->getMaterial(), tgcPassivationCutMaterial);
    EXPECT_EQ(ra->getPrefRoutingDir(), tgcLeftDiagPrefRoutingDir);
    EXPECT_EQ(ra->getManufacturingGrid(), 7u);
    tgLayerNameArray got;
    ra->getExcludedLayers(got);
    ASSERT_EQ(got.getNumElements(), 2u);
    EXPECT_STREQ(got[0].getData(), "X");
    EXPECT_EQ(tgLayer::find(r, tgString("B")), nullptr);
    EXPECT_NE(tgLayer::find(r, 3u), nullptr);
    EXPECT_EQ(data(r)->getManufacturingGrid(1, 0), 7u);
    r->reopen('a');
    EXPECT_THROW_MSG(layer(r, "X", 9), tgcLayerIsExcluded);
}

TEST_F(tgLayers, TheRoutingDirectionIsAFieldOfTheSubTablesOwnFlagsTable)
{
    tgTech* t = tech("T");
    for (unsigned k = 0; k < 10; k++)
        layer(t, ("L" + std::to_string(k)).c_str(), k)->setPrefRoutingDir(tgPrefRoutingDirEnum(k % 6));
    tgLayer::find(t, tgString("L3"))->destroy();
    tgPhysicalLayerTbl* phys = tgLayerTbl::find(data(t))->getPhysicalTbl();
    TempDir dir;
    const std::string path = dir / "section";
    {
        tgLongMapFile file(tgString(path.c_str()));
        file.open('w');
        {
            tgLongMapWindow window(file);
            tgLongMapMemoryLoc loc(&window, 0, 0);
            phys->write(loc);
        }
        file.close();
    }
    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    {
        tgLongMapWindow window(file);
        // The sub-table's section: the flags table under item 512, no
        // routing column of its own.
        tgLongMapMemoryLoc loc(&window, 0, 0);
        tgDiskTOC toc;
        phys->readDiskTOC(loc, toc);
        EXPECT_EQ(toc.find(513), tgNullIndex);
        const tgUInt4 item = toc.find(512);
        ASSERT_NE(item, tgNullIndex);
        // Inside it: one byte column whose field 512 lies at bit 0 with
        // width 3 (the stored size is the width less one).
        tgLongMapMemoryLoc at(&window, 0, toc.getOffset(item));
        const tgUInt4 tocDistance = at.readUInt4();
        EXPECT_EQ(at.readUInt4(), 1u);
        EXPECT_EQ(at.readUInt4(), 1u);
        tgLongMapMemoryLoc flagsAt(&window, 0, toc.getOffset(item) + tocDistance);
        tgFlagsTOC flags;
        flags.read(flagsAt);
        const tgUInt4 field = flags.find(512);
        ASSERT_NE(field, tgNullIndex);
        EXPECT_EQ(flags.getOffset(field), 0u);
        EXPECT_EQ(flags.getSize(field), 2u);
    }
    file.close();
    // Through the file, with an entry freed in between.
    t->save();
    t->purge();
    tgTech* r = tgTech::open(name("T"), 'r');
    for (unsigned k = 0; k < 10; k++) {
        tgPhysicalLayer* l = tgPhysicalLayer::find(r, k);
        if (k == 3) {
            EXPECT_EQ(l, nullptr);
            continue;
        }
        ASSERT_NE(l, nullptr) << k;
        EXPECT_EQ(l->getPrefRoutingDir(), tgPrefRoutingDirEnum(k % 6)) << k;
    }
}

TEST_F(tgLayers, NearestLayersByMaskNumberThroughAGraph)
{
    // A holds the lower metals; T refers to A and adds a layer beside M2.
    tgTech* a = tech("A");
    tgPhysicalLayer* m1 = layer(a, "M1", 1, 10);
    tgPhysicalLayer* m2 = layer(a, "M2", 2, 30);
    layer(a, "V1", 3, 20, tgcCutMaterial);
    layer(a, "M3", 4, 40);
    layer(a, "M0", 5, 5);
    {
        tgTechArray refs;
        refs.append(a);
        tech("T")->setRefs(refs);
    }
    tgTech* t = tech("T");
    tgPhysicalLayer* side = layer(t, "M2b", 6, 30);
    layer(t, "Far", 7, 35);
    auto list = [](const tgCollection<tgPhysicalLayer, tgPhysicalLayer>& c) {
        std::vector<std::string> out;
        tgIter<tgPhysicalLayer> it(c);
        while (tgPhysicalLayer* l = it.getNext())
            out.push_back(nameOf(l));
        return out;
    };
    using Names = std::vector<std::string>;
    // Every layer of the nearest mask number, in graph order (T's own table
    // first); other materials and equal mask numbers are passed over.
    EXPECT_EQ(list(m1->getLayerAbove(t, tgcMetalMaterial, 0)), (Names{"M2b", "M2"}));
    EXPECT_EQ(m1->getLayerAbove(t, tgcMetalMaterial, 0).getCount(), 2u);
    EXPECT_EQ(list(m1->getLayerAbove(t, tgcCutMaterial, 0)), (Names{"V1"}));
    EXPECT_EQ(list(m2->getLayerAbove(t, tgcMetalMaterial, 0)), (Names{"Far"}));
    EXPECT_EQ(list(m2->getLayerBelow(t, tgcMetalMaterial, 0)), (Names{"M1"}));
    EXPECT_EQ(list(side->getLayerBelow(t, tgcMetalMaterial, 0)), (Names{"M1"}));
    // Local: the first table of the start layer's own technology only.
    EXPECT_EQ(list(m1->getLayerAbove(t, tgcMetalMaterial, 1)), (Names{"M2"}));
    EXPECT_EQ(list(side->getLayerAbove(t, tgcMetalMaterial, 1)), (Names{"Far"}));
    EXPECT_TRUE(m1->getLayerBelow(t, tgcMetalMaterial, 0).getCount() == 1u);
    EXPECT_TRUE(list(tgPhysicalLayer::find(a, tgString("M0"))->getLayerBelow(t, tgcMetalMaterial, 0)).empty());
    EXPECT_TRUE(list(tgPhysicalLayer::find(a, tgString("M3"))->getLayerAbove(a, tgcMetalMaterial, 0)).empty());
    // A's graph does not see T's layers.
    EXPECT_THROW_MSG(side->getLayerAbove(a, tgcMetalMaterial, 0), tgcLayerNotInReferencedTech,
                     "Layer 'M2b' belongs to a tech that is not referenced by the specified tech.");
    EXPECT_THROW_MSG(side->getLayerBelow(tech("O"), tgcMetalMaterial, 1), tgcLayerNotInReferencedTech);
    // A layer destroyed during the walk ends it.
    auto above = m1->getLayerAbove(t, tgcMetalMaterial, 0);
    tgIter<tgPhysicalLayer> it(above);
    EXPECT_EQ(nameOf(it.getNext()), "M2b");
    m2->destroy();
    EXPECT_EQ(it.getNext(), nullptr);
    EXPECT_EQ(list(m1->getLayerAbove(t, tgcMetalMaterial, 0)), (Names{"M2b"}));
}

TEST_F(tgLayers, CurrentDensitiesAreValuesTheLayerOwns)
{
    tgTech* t = tech("T");
    tgPhysicalLayer* m1 = layer(t, "M1", 1);
    EXPECT_EQ(m1->getPeakACCurrentDensity(), nullptr);
    tgFltValue* peak = tgFltValue::create(t, 1.5f);
    m1->setPeakACCurrentDensity(peak);
    EXPECT_EQ(m1->getPeakACCurrentDensity(), peak);
    EXPECT_TRUE(peak->isOwned());
    EXPECT_EQ(m1->getAvgACCurrentDensity(), nullptr);
    // The checks, in their order.
    tgLayer* asLayer = m1;
    EXPECT_THROW_MSG(asLayer->setAvgACCurrentDensity(reinterpret_cast<tgValue*>(static_cast<tgObject*>(m1))), tgcInvalidValue);
    EXPECT_THROW_MSG(m1->setAvgACCurrentDensity(tgFltValue::create(tech("O"), 1.0f)), tgcValueNotInSameDatabase);
    EXPECT_THROW_MSG(m1->setPeakACCurrentDensity(peak), tgcValueAlreadyOwned);
    EXPECT_THROW_MSG(m1->setRmsACCurrentDensity(tgIntValue::create(t, 3)), tgcInvalidACCurrentDensityValue,
                     "Invalid value type for AC current density.");
    EXPECT_THROW_MSG(m1->setAvgDCCurrentDensity(tgFlt1DTblValue::create(t, tgFlt1DTblValue::Tbl())), tgcInvalidDCCurrentDensityValue,
                     "Invalid value type for DC current density.");
    m1->setAvgACCurrentDensity(tgFlt1DTblValue::create(t, tgFlt1DTblValue::Tbl()));
    m1->setAvgDCCurrentDensity(tgFltValue::create(t, 4.0f));
    // Replacing a density destroys the value it held; undo brings both
    // the value and the density back, redo replaces it again.
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    t->setCp(1);
    m1->setPeakACCurrentDensity(tgFltValue::create(t, 2.5f));
    EXPECT_FALSE(static_cast<tgObject*>(peak)->isValid());
    EXPECT_FLOAT_EQ(static_cast<tgFltValue*>(m1->getPeakACCurrentDensity())->get(), 2.5f);
    t->setCp(2);
    m1->setPeakACCurrentDensity(nullptr);
    EXPECT_EQ(m1->getPeakACCurrentDensity(), nullptr);
    t->undo();
    EXPECT_FLOAT_EQ(static_cast<tgFltValue*>(m1->getPeakACCurrentDensity())->get(), 2.5f);
    t->undo();
    ASSERT_NE(m1->getPeakACCurrentDensity(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<tgFltValue*>(m1->getPeakACCurrentDensity())->get(), 1.5f);
    EXPECT_TRUE(m1->getPeakACCurrentDensity()->isOwned());
    t->redo();
    EXPECT_FLOAT_EQ(static_cast<tgFltValue*>(m1->getPeakACCurrentDensity())->get(), 2.5f);
    // Destroying the layer destroys its values; undo restores both.
    t->setCp(3);
    tgValue* dc = m1->getAvgDCCurrentDensity();
    m1->destroy();
    EXPECT_FALSE(static_cast<tgObject*>(dc)->isValid());
    t->undo();
    tgPhysicalLayer* back = tgPhysicalLayer::find(t, tgString("M1"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getAvgDCCurrentDensity(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<tgFltValue*>(back->getAvgDCCurrentDensity())->get(), 4.0f);
    EXPECT_TRUE(back->getAvgDCCurrentDensity()->isOwned());
    EXPECT_EQ(back->getRmsACCurrentDensity(), nullptr);
    // Through the file.
    t->save();
    t->purge();
    tgTech* r = tgTech::open(name("T"), 'r');
    tgPhysicalLayer* read = tgPhysicalLayer::find(r, tgString("M1"));
    ASSERT_NE(read->getPeakACCurrentDensity(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<tgFltValue*>(read->getPeakACCurrentDensity())->get(), 2.5f);
    EXPECT_NE(read->getAvgACCurrentDensity(), nullptr);
    EXPECT_TRUE(read->getAvgDCCurrentDensity()->isOwned());
}
