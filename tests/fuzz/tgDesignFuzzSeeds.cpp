// Writes the seed corpus of tgDesignReadFuzz: design files with each kind
// of data this build keeps: properties, groups with members, values,
// constraint groups (and the default one), a cell type, a large design whose
// tables are read lazily.
#include <filesystem>

#include "tgConstraintGroup.h"
#include "tgDesignFuzzScene.h"
#include "tgException.h"
#include "tgGroup.h"
#include "tgScalarProp.h"
#include "tgScalarValue.h"

using namespace tgDesignFuzz;

namespace {

void seed(const std::string& out, const char* file, void (*fill)(tgDesign*))
{
    tgDesign* d = openDesign('w');
    fill(d);
    d->save();
    d->purge();
    std::filesystem::copy_file(designFile(), out + "/" + file, std::filesystem::copy_options::overwrite_existing);
}

void props(tgDesign* d, int n)
{
    for (int k = 0; k < n; k++)
        tgStringProp::create(d, tgString(("p" + std::to_string(k)).c_str()),
                             tgString(("value" + std::to_string(k)).c_str()));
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
        setUpScene("tgDesignFuzzSeeds");
        seed(out, "empty.db", [](tgDesign*) {});
        seed(out, "props.db", [](tgDesign* d) {
            props(d, 4);
            tgIntProp::create(d, tgString("count"), 7);
        });
        seed(out, "groups.db", [](tgDesign* d) {
            tgGroup::create(d, tgString("g"), tgGroupType(tgcSetGroupType), 1, 0,
                            tgGroupDeleteWhen(tgcNeverGroupDeleteWhen));
            tgIntValue::create(d, 42);
            tgConstraintGroup::create(d, tgString("rules"), 0);
            d->getDefaultConstraintGroup();
            d->setCellType(tgCellType(tgcCoreCellType));
        });
        seed(out, "large.db", [](tgDesign* d) { props(d, 5000); });
    } catch (const tgException& e) {
        std::fprintf(stderr, "%s\n", e.getMsg().getData());
        return 1;
    }
    return 0;
}
