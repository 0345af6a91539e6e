// Writes the seed corpus of tgDatabaseReadFuzz: a few small databases of the
// test kind, plain and compressed, that together use every table and column
// type of the kind, its sub-tables, flags, deleted entries and the string
// table.
#include <cstdio>
#include <string>

#include "tgException.h"
#include "tgStringTbl.h"
#include "tgTestDatabase.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

void fill(FileDB& db, tgUInt4 n)
{
    ItemTbl* items = db.items();
    auto* longs = db.tbl<LongIndexTbl>(1);
    auto* bits = db.tbl<BitTbl>(2);
    auto* words = db.tbl<WordsTbl>(3);
    auto* doubles = db.tbl<DoubleTbl>(4);
    auto* texts = db.tbl<TextTbl>(5);
    for (tgUInt4 i = 0; i < n; i++) {
        const tgUInt8 v = tgUInt8(i) * 0x9E3779B97F4A7C15ull;
        items->create(i % 3, tgInt4(v));
        if (i % 5 == 0)
            items->setFlags(i, items->getFlags(i) | tgDataTbl::hasPropsFlag);
        longs->column.set(longs->alloc(), v % 7 ? v : tgNullIndex8);
        bits->column.set(bits->alloc(), v % 3 == 1);
        const tgUInt4 w[3] = {tgUInt4(v), 0x01020304u, tgUInt4(v >> 32)};
        words->column.set(words->alloc(), w, i % 4);
        doubles->column[doubles->alloc()] = double(i) * 0.5;
        const tgUInt4 t = texts->alloc();
        if (i % 2)
            texts->column.set(t, tgString(i % 4 == 1 ? "net" : "a longer text value"));
    }
    if (n > 3)
        items->destroy(2);
    if (n)
        db.createStringTbl()->add("stored string");
}

}  // namespace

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
            fill(db, s.count);
            db.setCompressionLevel(s.level);
            db.save(tgString((std::string(argv[1]) + "/" + s.name + ".db").c_str()));
        }
    } catch (const tgException& e) {
        std::fprintf(stderr, "seed database not written: message %u\n", unsigned(e.getMsgId()));
        return 1;
    }
    return 0;
}
