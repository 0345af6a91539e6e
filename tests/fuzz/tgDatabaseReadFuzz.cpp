// Fuzz target of the database reader. The base library is started as
// programs start it (the session, its registries and definition tables are
// there, as the readers of features expect). The input is written to a file
// and opened as a database of the test kind and of the test kind with
// data-model features, each twice — read whole at open, and opened lazily
// with every table read on first use — then every table, the string and
// name tables and every column value are read, and the database is purged.
// A tgException is the expected answer to a damaged file; any other failure
// (a crash, a sanitizer report, a hang, memory beyond the limit) is a
// finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tgBaseInit.h"
#include "tgException.h"
#include "tgFeatureTestDB.h"
#include "tgTestDatabase.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

// A kind opened without reading its tables at open whatever the size of the
// file (the path that large files take).
template <class Kind>
class Lazy : public Kind {
public:
    using Kind::Kind;
    void setUpRead(const tgString& fileName, int& readWhole, int& useReadCache) override
    {
        Kind::setUpRead(fileName, readWhole, useReadCache);
        readWhole = 0;
    }
};

std::string& inputPath()
{
    static std::string path;
    return path;
}

void removeInput()
{
    const std::string& path = inputPath();
    unlink(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
}

void setUp()
{
    tgBaseInit(5, 520);
    registerTestTypes();
    FeatureFileDB::mapFeatureSlots(tgcWaferDBType);
    char templ[] = "/tmp/tgDatabaseReadFuzzXXXXXX";
    const char* dir = mkdtemp(templ);
    if (!dir) {
        std::perror("mkdtemp");
        std::abort();
    }
    inputPath() = std::string(dir) + "/input.db";
    std::atexit(removeInput);
}

template <class T>
void readColumn(tgDataTbl* t, void (*each)(T*, tgUInt4))
{
    if (T* c = dynamic_cast<T*>(t)) {
        for (tgUInt4 i = 0; i < c->getNumUsed(); i++) {
            if (!c->isDeleted(i))
                each(c, i);
        }
    }
}

volatile tgUInt8 sink;

// Every value of the kinds' tables, as a caller would read them.
void readValues(FileDB& db)
{
    for (tgUInt4 s = 0; s < db.getNumSlots(); s++) {
        tgDataTbl* t = db.getDataTbl(s);
        if (!t)
            continue;
        readColumn<ItemTbl>(t, [](ItemTbl* c, tgUInt4 i) { sink = sink + tgUInt8(c->value[i]) + c->kind.get(i); });
        readColumn<LongIndexTbl>(t, [](LongIndexTbl* c, tgUInt4 i) { sink = sink + c->column.get(i); });
        readColumn<BitTbl>(t, [](BitTbl* c, tgUInt4 i) { sink = sink + c->column.get(i); });
        readColumn<WordsTbl>(t, [](WordsTbl* c, tgUInt4 i) {
            tgArray<tgUInt4> w;
            c->column.get(i, w);
            sink = sink + w.getNumElements();
        });
        readColumn<DoubleTbl>(t, [](DoubleTbl* c, tgUInt4 i) { sink = sink + tgUInt8(c->column[i] != 0.0); });
        readColumn<TextTbl>(t, [](TextTbl* c, tgUInt4 i) {
            const char* text = c->column.get(i);
            sink = sink + (text ? std::string(text).size() : 0);
        });
        readColumn<StringRefsTbl>(t, [](StringRefsTbl* c, tgUInt4 i) {
            tgArray<tgStringRef> refs;
            c->refs.get(i, refs);
            sink = sink + refs.getNumElements();
        });
        for (tgUInt4 k = 0; k < t->getNumSubTbls(); k++) {
            if (tgSubDataTbl* sub = t->getSubTbl(k))
                sink = sink + sub->getNumUsed();
        }
    }
}

// Opens the file and reads everything that is in it; each table that fails
// to load leaves the others to be read.
void readAll(FileDB* db)
{
    try {
        db->open(tgString(inputPath().c_str()));
    } catch (const tgException&) {
        db->purge();
        return;
    }
    for (tgUInt4 s = 0; s < db->getNumSlots(); s++) {
        try {
            db->findDataTbl(s);
        } catch (const tgException&) {
        }
    }
    try {
        db->createNameTbl();
        db->fullRead();
        readValues(*db);
    } catch (const tgException&) {
    }
    db->purge();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (setUp(), true);
    (void)ready;
    FILE* f = std::fopen(inputPath().c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::perror(inputPath().c_str());
        std::abort();
    }
    readAll(new FileDB('r'));
    readAll(new Lazy<FileDB>('r'));
    readAll(new FeatureFileDB('r', tgcWaferDBType));
    readAll(new Lazy<FeatureFileDB>('r', tgcWaferDBType));
    return 0;
}
