// Writes the generated seed corpus of tgDatabaseReadFuzz: small databases of
// the test kind, plain and compressed, that together use every table and
// column type of the kind, its sub-tables, flags, deleted entries, the
// string and name tables, and of the kind with data-model features (feature
// and policy tables, string-reference arrays). The checked-in seeds of
// tests/fuzz/seeds/tgDatabaseRead (damaged files that once took the reader
// wrong) are copied beside them by the build.
#include <cstdio>
#include <string>

#include "tgBaseInit.h"
#include "tgException.h"
#include "tgFeatureTestDB.h"
#include "tgName.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgTestDatabase.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

void addNames(FileDB& db, tgUInt4 n)
{
    tgNameTbl* names = db.createNameTbl();
    for (tgUInt4 i = 0; i < n; i++)
        names->add(tgName(tgNativeNS(), ("bus" + std::to_string(i) + (i % 2 ? "[3:0]" : "")).c_str()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    tgBaseInit(5, 520);
    registerTestTypes();
    FeatureFileDB::mapFeatureSlots(tgcWaferDBType);
    struct Seed {
        const char* name;
        tgUInt4 count;
        tgUInt4 level;
        bool features;
    };
    static const Seed seeds[] = {
        {"empty", 0, 0, false},      {"few", 5, 0, false},         {"few-z1", 5, 1, false},
        {"some", 40, 0, false},      {"some-z6", 40, 6, false},    {"many-z1", 300, 1, false},
        {"features", 5, 0, true},    {"features-z1", 5, 1, true},
    };
    try {
        for (const Seed& s : seeds) {
            FileDB* db = s.features ? new FeatureFileDB('w', tgcWaferDBType) : new FileDB('w');
            fillColumns(*db, s.count);
            addNames(*db, s.count);
            if (s.features) {
                DetectingTbl::uses = {34, 39};
                db->createDataTbl(FeatureFileDB::detectingSlot, FeatureFileDB::detectingSlot);
                auto* refs = static_cast<StringRefsTbl*>(db->createDataTbl(FeatureFileDB::refsSlot, FeatureFileDB::refsSlot));
                const tgStringRef r[2] = {tgStringRef(db->createStringTbl()->add("alpha")),
                                          tgStringRef(db->createStringTbl()->add("beta"))};
                refs->refs.set(refs->alloc(), r, 2);
            }
            db->setCompressionLevel(s.level);
            db->save(tgString((std::string(argv[1]) + "/" + s.name + ".db").c_str()));
            db->purge();
        }
    } catch (const tgException& e) {
        std::fprintf(stderr, "seed database not written: message %u\n", unsigned(e.getMsgId()));
        return 1;
    }
    return 0;
}
