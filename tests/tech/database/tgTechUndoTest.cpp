// Undo of a technology's changes: the checks of the public operations, the
// records of attributes, process family and references, purposes, and a
// long random sequence whose every checkpoint is reached again by undo and
// redo, saved and read back at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "tgLayer.h"
#include "tgLayerTbl.h"
#include "tgPhysicalLayerTbl.h"
#include "tgPurpose.h"
#include "tgStringTbl.h"
#include "tgPurposeTbl.h"
#include "tgTechAttr.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

namespace {

// Everything of the technology's own state that undo covers, as text.
std::string dump(tgTech* t)
{
    tgTechData* d = TechTest::data(t);
    std::ostringstream out;
    const tgTechAttrLocal& a = d->getLocalAttrs();
    out << "set " << a.getSetBits() << " measure " << a.getClearanceMeasure() << " grid "
        << a.getDefaultManufacturingGrid() << " gate " << a.isGateGrounded();
    for (tgUInt4 i : {0u, 1u, 2u, 3u, 10u})
        out << " v" << i << " " << a.isDBUPerUUSet(i) << "/" << a.getDBUPerUU(i) << "/" << a.isUserUnitsSet(i) << "/"
            << a.getUserUnits(i);
    tgString family;
    a.getProcessFamily(family);
    out << " family '" << family.getData() << "'\nrefs";
    tgTechHeaderArray headers;
    t->getTechHeaders(headers, 1);
    for (tgUInt4 k = 0; k < headers.getNumElements(); k++) {
        tgString n;
        headers[k]->getRefLibName(tgNativeNS(), n);
        out << " " << n.getData() << (headers[k]->isBound() ? "" : "?");
    }
    out << "\npurposes";
    tgPurposeTbl* p = static_cast<tgPurposeTbl*>(d->createDataTbl(tgcPurposeTechDataType));
    for (tgUInt4 i = 0; i < p->getNumUsed(); i++) {
        if (!p->isLive(i))
            continue;
        tgString n;
        p->getName(i, n);
        out << " " << i << ":" << n.getData() << "=" << p->getNumber(i);
    }
    out << "\nlayers";
    if (tgLayerTbl* l = tgLayerTbl::find(d)) {
        tgPhysicalLayerTbl* phys = l->getPhysicalTbl();
        for (tgUInt4 i = 0; i < l->getNumUsed(); i++) {
            if (!l->isLive(i))
                continue;
            tgString n;
            l->getName(i, n);
            out << " " << i << ":" << n.getData() << "=" << l->getNumber(i) << "/" << phys->getMaterial(i) << "/"
                << phys->getMaskNumber(i) << "/" << phys->getManufacturingGrid(i) << "/"
                << phys->getPrefRoutingDir(i);
            tgArray<tgStringRef> refs;
            phys->getExcludedRefs(i, refs);
            for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
                out << "!" << l->getNameCol().getStringTbl()->getText(refs[k].getValue());
        }
    }
    return out.str();
}

}  // namespace

struct tgTechUndo : TechTest {
    tgTech* tech(const char* n)
    {
        if (tgTech* t = tgTech::find(name(n)))
            return t;
        return makeTech(n);
    }
    static std::string refs(tgTech* t)
    {
        std::string out;
        tgTechHeaderArray headers;
        t->getTechHeaders(headers, 1);
        for (tgUInt4 k = 0; k < headers.getNumElements(); k++) {
            tgString n;
            headers[k]->getRefLibName(tgNativeNS(), n);
            out += (k ? " " : "") + std::string(n.getData());
        }
        return out;
    }
};

TEST_F(tgTechUndo, ModelsAndChecks)
{
    tgTech* t = tech("T");
    EXPECT_EQ(static_cast<unsigned>(t->getUndoModel()), 0xFFFFFFFFu);
    EXPECT_THROW_MSG(t->undo(), tgcTechUndoNotEnabled);
    EXPECT_THROW_MSG(t->setCp(1), tgcTechUndoNotEnabled);
    t->enableUndo(0, tgcUndoModelPreCheckpoint);
    EXPECT_EQ(static_cast<unsigned>(t->getUndoModel()), 0xFFFFFFFFu);
    EXPECT_THROW_MSG(t->enableUndo(1, tgcUndoModelNotSpecified), tgcTechInvalidUndoModel);
    t->enableUndo(1, tgcUndoModelPostCheckpoint);
    EXPECT_EQ(t->getUndoModel(), tgcUndoModelPostCheckpoint);
    EXPECT_TRUE(t->isUndoEnabled());
    EXPECT_THROW_MSG(t->enableUndo(1, tgcUndoModelPreCheckpoint), tgcTechCannotChangeUndoModel);
    // Post-checkpoint model: an undo needs a checkpoint on top.
    t->setGateGrounded(1);
    EXPECT_THROW_MSG(t->undo(), tgcTechUndoWithoutCheckpoint);
    t->setCp(1);
    t->undo();
    EXPECT_FALSE(t->isGateGroundedSet());
    // Pre-checkpoint model: allowed.
    t->enableUndo(0, tgcUndoModelPostCheckpoint);
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    t->setGateGrounded(1);
    t->undo();
    EXPECT_FALSE(t->isGateGroundedSet());
}

TEST_F(tgTechUndo, Checkpoints)
{
    tgTech* t = tech("T");
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    EXPECT_EQ(t->getCpID(), 0xFFFFFFFFu);
    t->setCp(3);
    t->unsetCp();
    t->setCp(5);
    t->setCp(7);
    EXPECT_EQ(t->getCpID(), 7u);
    t->setGateGrounded(1);
    t->setDefaultManufacturingGrid(5);
    t->setProcessFamily(tgString("f"));
    EXPECT_EQ(t->getNumUndoCpRecs(), 3u);
    EXPECT_EQ(t->getNumUndoRecsOnCp(), 3u);
    EXPECT_THROW_MSG(t->unsetCp(), tgcTechCannotUnsetCheckpoint);
    t->enableUndo(0, tgcUndoModelPreCheckpoint);
    EXPECT_EQ(t->getNumUndoCpRecs(), 0u);
    EXPECT_EQ(t->getCpID(), 0xFFFFFFFFu);
}

TEST_F(tgTechUndo, AttributesComeBackWithTheirSetFlags)
{
    tgTech* t = tech("T");
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    const std::string before = dump(t);
    t->setCp(1);
    t->setClearanceMeasure(tgcMaxXYClearanceMeasure);
    t->undo();
    EXPECT_FALSE(t->isClearanceMeasureSet());
    EXPECT_EQ(t->getClearanceMeasure(), tgcEuclidianClearanceMeasure);
    EXPECT_EQ(dump(t), before);
    t->redo();
    EXPECT_TRUE(t->isClearanceMeasureSet());
    EXPECT_EQ(t->getClearanceMeasure(), tgcMaxXYClearanceMeasure);
    // Units of a view type, set and unset.
    tgViewType* schematic = viewType("schematic");
    t->setCp(2);
    t->setDBUPerUU(schematic, 123);
    t->setUserUnits(schematic, tgcInch);
    const std::string set = dump(t);
    t->setCp(3);
    t->unsetDBUPerUU(schematic);
    t->unsetUserUnits(schematic);
    t->undo();
    EXPECT_EQ(dump(t), set);
    t->undo();
    EXPECT_FALSE(t->isDBUPerUUSet(schematic));
    t->redo();
    EXPECT_EQ(dump(t), set);
    // A change after an undo ends the redo history.
    t->undo();
    t->setGateGrounded(1);
    t->redo();
    EXPECT_FALSE(t->isDBUPerUUSet(schematic));
}

TEST_F(tgTechUndo, AProcessFamilyOfTheGraphBecomesLocal)
{
    tech("A")->setProcessFamily(tgString("F"));
    tgTech* t = tech("T");
    tgTechArray refs;
    refs.append(tech("A"));
    t->setRefs(refs);
    ASSERT_TRUE(t->hasProcessFamily());
    ASSERT_FALSE(t->hasProcessFamily(1));
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    t->setCp(1);
    t->setProcessFamily(tgString("F"));
    t->undo();
    tgString f;
    t->getProcessFamily(f, 1);
    EXPECT_STREQ(f.getData(), "F");
    t->unsetProcessFamily();
    t->setCp(2);
    t->unsetProcessFamily();
    t->undo();
    t->getProcessFamily(f, 1);
    EXPECT_STREQ(f.getData(), "F");
}

TEST_F(tgTechUndo, ReferencesComeBackInTheirOrder)
{
    tgTech* t = tech("T");
    tgTech* a = tech("A");
    tgTech* b = tech("B");
    tgTech* c = tech("C");
    t->addRef(a);
    t->addRef(b);
    t->addRef(c);
    // A is re-added: its entry comes first, its place last.
    t->removeRef(tgTechHeader::find(t, a));
    t->addRef(a);
    ASSERT_EQ(refs(t), "B C A");
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    t->setCp(1);
    t->unsetRefs();
    EXPECT_EQ(refs(t), "");
    t->undo();
    EXPECT_EQ(refs(t), "B C A");
    EXPECT_FALSE(t->hasUnboundRefs());
    // A reference taken out of the middle comes back in its place.
    t->setCp(2);
    t->removeRef(tgTechHeader::find(t, c));
    t->undo();
    EXPECT_EQ(refs(t), "B C A");
    // Undo of addRef removes it by name.
    t->setCp(3);
    tgTech* d = tech("D");
    t->addRef(d);
    t->undo();
    EXPECT_EQ(refs(t), "B C A");
    t->redo();
    EXPECT_EQ(refs(t), "B C A D");
    // A library no longer open: nothing comes back.
    t->setCp(4);
    t->removeRef(tgTechHeader::find(t, d));
    d->save();
    d->purge();
    tgLib::find(name("D"))->close();
    t->undo();
    EXPECT_EQ(refs(t), "B C A");
}

TEST_F(tgTechUndo, PurposesComeBackAtTheirIndexes)
{
    tgTech* t = tech("T");
    t->enableUndo(1, tgcUndoModelPreCheckpoint);
    tgPurpose* p = tgPurpose::create(t, tgString("p"), 5);
    const tgUInt4 index = static_cast<tgObject*>(p)->getIndex();
    const std::string made = dump(t);
    t->setCp(1);
    p->destroy();
    EXPECT_EQ(tgPurpose::find(t, tgString("p")), nullptr);
    t->undo();
    tgPurpose* back = tgPurpose::find(t, tgString("p"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<tgObject*>(back)->getIndex(), index);
    EXPECT_EQ(tgPurpose::find(t, 5u), back);
    EXPECT_EQ(dump(t), made);
    t->setCp(2);
    back->setName(tgString("q"));
    back->setNumber(6);
    t->undo();
    EXPECT_EQ(dump(t), made);
    EXPECT_EQ(tgPurpose::find(t, tgString("q")), nullptr);
    EXPECT_EQ(tgPurpose::find(t, 6u), nullptr);
    t->redo();
    EXPECT_EQ(tgPurpose::find(t, tgString("q")), back);
}

// Random changes of purposes, attributes and references, a checkpoint after
// each; at intervals a random number of undos and then as many redos, each
// compared with the state recorded at its checkpoint.
TEST_F(tgTechUndo, ARandomSequenceReturnsToEveryCheckpoint)
{
    const char* pool[] = {"A", "B", "C", "D"};
    for (const char* n : pool)
        tech(n);
    tgTech* t = tech("T");
    t->enableUndo(1, tgcUndoModelPostCheckpoint);
    std::mt19937 rng(20251218);
    auto pick = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    std::vector<std::string> states{dump(t)};
    unsigned next = 0;
    tgViewType* views[] = {viewType("maskLayout"), viewType("schematic"), viewType("netlist")};

    auto userPurposes = [&] {
        std::vector<tgPurpose*> out;
        tgPurposeTbl* p = static_cast<tgPurposeTbl*>(data(t)->createDataTbl(tgcPurposeTechDataType));
        for (tgUInt4 i = 0; i < p->getNumUsed(); i++)
            if (p->isLive(i) && !p->isReserved(i))
                out.push_back(static_cast<tgPurpose*>(p->getObject(i)));
        return out;
    };
    auto userLayers = [&] {
        std::vector<tgPhysicalLayer*> out;
        if (tgLayerTbl* l = tgLayerTbl::find(data(t)))
            for (tgUInt4 i = 0; i < l->getNumUsed(); i++)
                if (l->isLive(i))
                    out.push_back(static_cast<tgPhysicalLayer*>(l->getObject(i)));
        return out;
    };
    auto layerStep = [&] {
        auto ls = userLayers();
        tgPhysicalLayer* l = ls.empty() ? nullptr : ls[pick(ls.size())];
        const unsigned what = l ? pick(8) : 0;
        switch (what) {
        case 0: {
            const std::string n = "L" + std::to_string(next);
            tgPhysicalLayer::create(t, tgString(n.c_str()), next++, static_cast<tgMaterialEnum>(pick(14)),
                                    pick(4) ? pick(30) : 0xFFFFFFFFu);
            break;
        }
        case 1:
            l->destroy();
            break;
        case 2:
            l->setName(tgString(("N" + std::to_string(next++)).c_str()));
            break;
        case 3:
            l->setNumber(next++);
            break;
        case 4:
            l->setMaterial(static_cast<tgMaterialEnum>(pick(14)));
            l->setMaskNumber(pick(30));
            break;
        case 5:
            if (pick(2))
                l->setManufacturingGrid(1 + pick(9));
            else
                l->resetManufacturingGrid();
            l->setPrefRoutingDir(static_cast<tgPrefRoutingDirEnum>(pick(6)));
            break;
        default: {
            tgLayerNameArray names;
            for (unsigned k = 0, n = pick(3); k < n; k++)
                names.append(tgString(("X" + std::to_string(next++)).c_str()));
            if (names.getNumElements())
                l->setExcludedLayers(names);
            else
                l->unsetExcludedLayers();
            break;
        }
        }
    };
    auto step = [&] {
        if (pick(3) == 0) {
            layerStep();
            return;
        }
        switch (pick(12)) {
        case 0:
        case 1: {
            const std::string n = "p" + std::to_string(next);
            tgPurpose::create(t, tgString(n.c_str()), next++);
            break;
        }
        case 2: {
            auto ps = userPurposes();
            if (!ps.empty())
                ps[pick(ps.size())]->destroy();
            break;
        }
        case 3: {
            auto ps = userPurposes();
            if (!ps.empty()) {
                const std::string n = "r" + std::to_string(next++);
                ps[pick(ps.size())]->setName(tgString(n.c_str()));
            }
            break;
        }
        case 4: {
            auto ps = userPurposes();
            if (!ps.empty())
                ps[pick(ps.size())]->setNumber(next++);
            break;
        }
        case 5:
            if (t->isClearanceMeasureSet() && pick(2))
                t->unsetClearanceMeasure();
            else
                t->setClearanceMeasure(pick(2) ? tgcMaxXYClearanceMeasure : tgcEuclidianClearanceMeasure);
            break;
        case 6:
            if (t->isDefaultManufacturingGridSet() && pick(2))
                t->unsetDefaultManufacturingGrid();
            else
                t->setDefaultManufacturingGrid(1 + pick(50));
            break;
        case 7: {
            tgViewType* v = views[pick(3)];
            if (pick(2)) {
                if (t->isDBUPerUUSet(v))
                    t->unsetDBUPerUU(v);
                else
                    t->setDBUPerUU(v, 100 + pick(5000));
            } else {
                if (t->isUserUnitsSet(v))
                    t->unsetUserUnits(v);
                else
                    t->setUserUnits(v, static_cast<tgUserUnitsTypeEnum>(pick(7)));
            }
            break;
        }
        case 8:
            if (t->hasProcessFamily(1) && pick(2))
                t->unsetProcessFamily();
            else
                t->setProcessFamily(tgString(("f" + std::to_string(pick(9))).c_str()));
            break;
        case 9: {
            tgTech* r = tech(pool[pick(4)]);
            if (!tgTechHeader::find(t, r))
                t->addRef(r);
            break;
        }
        case 10: {
            tgTechHeaderArray hs;
            t->getTechHeaders(hs, 1);
            if (hs.getNumElements())
                t->removeRef(hs[pick(hs.getNumElements())]);
            break;
        }
        default: {
            tgTechArray refs;
            std::vector<unsigned> order{0, 1, 2, 3};
            std::shuffle(order.begin(), order.end(), rng);
            for (unsigned k = 0, n = pick(5); k < n; k++)
                refs.append(tech(pool[order[k]]));
            if (pick(5))
                t->setRefs(refs);
            else
                t->unsetRefs();
            break;
        }
        }
    };

    const unsigned total = 10000;
    for (unsigned k = 1; k <= total; k++) {
        step();
        t->setCp(k);
        states.push_back(dump(t));
        if (k % 250 == 0) {
            const unsigned back = 1 + pick(40);
            for (unsigned j = 1; j <= back; j++) {
                t->undo();
                ASSERT_EQ(dump(t), states[k - j]) << "undo " << j << " at step " << k;
            }
            for (unsigned j = back; j >= 1; j--) {
                t->redo();
                ASSERT_EQ(dump(t), states[k - j + 1]) << "redo " << j << " at step " << k;
            }
        }
    }
    const std::string last = dump(t);
    t->save();
    t->purge();
    tgTech* r = tgTech::open(name("T"), 'r');
    EXPECT_EQ(dump(r), last);
}
