// Fuzz target of the design file reader: the input becomes the file of a
// design, which is opened for reading; every table this build holds is
// then made from the file and its entries walked, the properties read, the
// design reverted and purged. A tgException is the expected answer to a
// damaged file; anything else (a crash, a sanitizer report, a hang) is a
// finding.
#include <cstdint>
#include <cstdio>

#include "tgDesignFuzzScene.h"
#include "tgException.h"
#include "tgProp.h"

using namespace tgDesignFuzz;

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

void touchEverything(tgDesign* d)
{
    tgDesignData* db = static_cast<tgDesignData*>(d->getPageDatabase());
    for (tgInt4 slot = 0; slot < tgcNumDesignDataTypes; slot++) {
        if (!tgDesignData::hasSlotMaker(slot))
            continue;
        attempt([&] {
            if (tgDataTbl* tbl = db->findDataTbl(tgUInt4(slot)))
                for (tgUInt4 i = 0; i < tbl->getNumUsed(); i++)
                    sink = sink + tbl->isLive(i);
        });
    }
    attempt([&] {
        for (int k = 0; k < 4; k++) {
            const tgString n(("p" + std::to_string(k)).c_str());
            if (tgProp* p = tgProp::find(d, n, 0)) {
                tgString v;
                p->getValue(v);
                sink = sink + v.getLength();
            }
        }
    });
    attempt([&] { sink = sink + db->getDefaultConstraintGroupIndex() + d->isModified(); });
    attempt([&] { d->revert(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tgLib* lib = setUpScene("tgDesignReadFuzz");
    (void)lib;
    FILE* f = std::fopen(designFile().c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::perror(designFile().c_str());
        std::abort();
    }
    tgDesign* d = nullptr;
    try {
        d = openDesign('r');
    } catch (const tgException&) {
    }
    if (d)
        touchEverything(d);
    // Whatever was opened goes, whether the file was read or not.
    if (tgDesign* open = tgDesign::find(name("lib"), name("c"), name("layout")))
        attempt([&] { open->purge(); });
    return 0;
}
