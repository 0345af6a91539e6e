// Writes the seed corpus of tgTechReadFuzz: technology files with each kind
// of item this library writes: attributes of every kind, references (left
// unbound: their libraries are not open), default and foundry constraint
// groups, user groups and properties, and the reserved purposes.
#include <filesystem>

#include "tgConstraintGroup.h"
#include "tgException.h"
#include "tgScalarProp.h"
#include "tgTech.h"
#include "tgTechData.h"
#include "tgLayer.h"
#include "tgPurpose.h"
#include "tgTechFuzzScene.h"
#include "tgViewTypeTbl.h"

using namespace tgTechFuzz;

namespace {

void seed(tgLib* lib, const std::string& out, const char* file, void (*fill)(tgTech*))
{
    tgTech* t = tgTech::create(lib);
    fill(t);
    t->save();
    t->purge();
    std::filesystem::copy_file(techFile, out + "/" + file, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(techFile);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[1]).string();
    try {
        tgLib* lib = setUpScene("tgTechFuzzSeeds");
        seed(lib, out, "empty.db", [](tgTech*) {});
        seed(lib, out, "attributes.db", [](tgTech* t) {
            t->setClearanceMeasure(tgcMaxXYClearanceMeasure);
            t->setDefaultManufacturingGrid(5);
            t->setGateGrounded(1);
            t->setProcessFamily(tgString("family"));
            t->setDBUPerUU(tgViewType::find(tgString("maskLayout")), 2000);
            t->setUserUnits(tgViewType::find(tgString("tgHierDesign")), tgcNanometer);
        });
        seed(lib, out, "references.db", [](tgTech* t) {
            tgTechData* db = static_cast<tgTechData*>(t->getPageDatabase());
            for (const char* n : {"A", "B", "C"})
                db->addRef(name(n), 0);
        });
        seed(lib, out, "groups.db", [](tgTech* t) {
            t->getDefaultConstraintGroup();
            t->getFoundryRules();
            tgConstraintGroup::create(t, tgString("rules"), 0);
            for (int k = 0; k < 20; k++)
                tgStringProp::create(t, tgString(("p" + std::to_string(k)).c_str()), tgString("v"));
        });
        seed(lib, out, "layers.db", [](tgTech* t) {
            tgPurpose::create(t, tgString("pin"), 7);
            for (unsigned k = 0; k < 12; k++) {
                tgPhysicalLayer* l = tgPhysicalLayer::create(t, tgString(("L" + std::to_string(k)).c_str()), k,
                                                             k % 2 ? tgcCutMaterial : tgcMetalMaterial, k);
                l->setPrefRoutingDir(tgcVertPrefRoutingDir);
                if (k % 3 == 0)
                    l->setManufacturingGrid(k + 1);
            }
            tgLayerNameArray names;
            names.append(tgString("X"));
            names.append(tgString("Y"));
            tgPhysicalLayer::find(t, 3u)->setExcludedLayers(names);
            tgLayer::find(t, 5u)->destroy();
        });
    } catch (const tgException& e) {
        std::fprintf(stderr, "seed technology not written: message %u: %s\n", unsigned(e.getMsgId()), e.getMsg().getData());
        return 1;
    }
    return 0;
}
