// Fuzz target of the technology file reader: the input becomes the
// technology file of a library, which is opened for reading; every table
// the library holds is then made from the file, its entries walked, the
// attributes, references and groups read, and the technology purged. A
// tgException is the expected answer to a damaged file; anything else (a
// crash, a sanitizer report, a hang) is a finding.
#include <cstdint>
#include <cstdio>

#include "tgConstraintGroup.h"
#include "tgException.h"
#include "tgLayer.h"
#include "tgPurpose.h"
#include "tgPurposeTbl.h"
#include "tgTech.h"
#include "tgTechData.h"
#include "tgTechFuzzScene.h"
#include "tgTechHeader.h"
#include "tgViewTypeTbl.h"

using namespace tgTechFuzz;

namespace {

volatile tgUInt8 sink;

// Each step may fail with the system's error; the others are still done.
template <class F>
void attempt(F step)
{
    try {
        step();
    } catch (const tgException&) {
    }
}

void touchEverything(tgTech* t)
{
    tgTechData* db = static_cast<tgTechData*>(t->getPageDatabase());
    for (tgUInt4 slot = 0; slot < tgTechData::numBuiltInSlots; slot++) {
        if (!tgTechData::hasSlotMaker(slot))
            continue;
        attempt([&] {
            if (tgDataTbl* tbl = db->findDataTbl(slot))
                for (tgUInt4 i = 0; i < tbl->getNumUsed(); i++)
                    sink = sink + tbl->isLive(i);
        });
    }
    attempt([&] {
        if (tgPurposeTbl* p = static_cast<tgPurposeTbl*>(db->findDataTbl(tgcPurposeTechDataType)))
            for (tgUInt4 i = 0; i < p->getNumUsed(); i++)
                if (p->isLive(i)) {
                    tgString n;
                    p->getName(i, n);
                    sink = sink + n.getLength() + p->getNumber(i);
                }
    });
    attempt([&] {
        for (unsigned k = 0; k < 16; k++)
            if (tgPhysicalLayer* l = tgPhysicalLayer::find(t, k)) {
                tgLayerNameArray names;
                l->getExcludedLayers(names);
                tgString n;
                l->getName(n);
                sink = sink + names.getNumElements() + l->getMaskNumber() + l->getManufacturingGrid() +
                       n.getLength() + (l->getLayerAbove(tgcMetalMaterial) != nullptr);
                sink = sink + (tgLayer::find(t, n) != nullptr);
            }
        sink = sink + (tgPurpose::find(t, 7u) != nullptr) + t->validate();
    });
    attempt([&] {
        tgTechHeaderArray headers;
        t->getTechHeaders(headers, 1);
        for (tgUInt4 k = 0; k < headers.getNumElements(); k++) {
            tgString n;
            headers[k]->getRefLibName(tgNativeNS(), n);
            sink = sink + n.getLength() + headers[k]->isBound();
        }
        sink = sink + t->hasUnboundRefs();
    });
    attempt([&] {
        tgString family;
        t->getProcessFamily(family);
        sink = sink + family.getLength() + t->getDefaultManufacturingGrid() + t->isGateGrounded() +
               tgUInt4(t->getClearanceMeasure());
        for (const char* vt : {"maskLayout", "schematic", "schematicSymbol", "netlist", "tgHierDesign"})
            sink = sink + t->getDBUPerUU(tgViewType::find(tgString(vt))) +
                   tgUInt4(t->getUserUnits(tgViewType::find(tgString(vt))));
    });
    attempt([&] {
        if (t->hasDefaultConstraintGroup())
            sink = sink + reinterpret_cast<tgObject*>(t->getDefaultConstraintGroup())->getIndex();
    });
    attempt([&] {
        unsigned rev = 0;
        tgFeatureArray features;
        t->getFeatures(rev, features);
        sink = sink + rev + features.getNumElements();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tgLib* lib = [] {
        tgLib* l = setUpScene("tgTechReadFuzz");
        tgTech::create(l)->purge();
        return l;
    }();
    FILE* f = std::fopen(techFile, "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::perror(techFile);
        std::abort();
    }
    tgTech* t = nullptr;
    try {
        t = tgTech::open(lib, 'r');
    } catch (const tgException&) {
    }
    if (t)
        touchEverything(t);
    // Whatever was opened goes, whether the file was read or not.
    tgDatabaseCollection open = tgTech::getOpenTechs();
    tgDatabaseIter it(open);
    while (tgObject* o = it.getNext())
        attempt([&] { reinterpret_cast<tgTech*>(o)->purge(); });
    return 0;
}
