// Writes the seed corpus of tgDatabaseReadFuzz: a few small databases of the
// test kind, plain and compressed, that together use every table and column
// type of the kind, its sub-tables, flags, deleted entries and the string
// table.
#include <cstdio>
#include <string>

#include "tgException.h"
#include "tgTestKinds.h"

using namespace Tesselgrid_4;
using namespace tgTest;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    registerTestTypes();
    struct Seed {
        const char* name;
        tgUInt4 count;
        tgUInt4 level;
    };
    static const Seed seeds[] = {
        {"empty", 0, 0},       {"few", 5, 0},          {"few-z1", 5, 1},
        {"some", 40, 0},       {"some-z6", 40, 6},     {"many-z1", 300, 1},
    };
    try {
        for (const Seed& s : seeds) {
            FileDB db('w');
            fillColumns(db, s.count);
            db.setCompressionLevel(s.level);
            db.save(tgString((std::string(argv[1]) + "/" + s.name + ".db").c_str()));
        }
    } catch (const tgException& e) {
        std::fprintf(stderr, "seed database not written: message %u\n", unsigned(e.getMsgId()));
        return 1;
    }
    return 0;
}
