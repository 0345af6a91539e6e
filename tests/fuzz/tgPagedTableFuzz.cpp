// The share of a paged data table in its database file (disk sizes, the
// state word, the image offsets): the input is opened as the database file
// of a host kind whose paged file is a valid one written at start-up, and
// every object it names is read.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tgException.h"
#include "tgPagedHostDB.h"

using namespace Tesselgrid_4;
using tgPagedDBTest::HostDB;
using tgPagedDBTest::NetworkTbl;

namespace {

const std::string& workDir()
{
    static const std::string dir = [] {
        const std::string made = tgPagedDBTest::makeScratchDir("tgPagedTableFuzz");
        // The paged file every input points into.
        const std::string paged = made + "/detailed.tg";
        HostDB db(paged, 'w');
        NetworkTbl* t = db.networks();
        for (int i = 0; i < 30; i++)
            t->create(std::string(20 + 700 * (i % 4), char('a' + i)));
        db.savePair(made + "/unused.tg");
        return made;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string host = workDir() + "/host.tg";
    if (!tgPagedDBTest::writeFileBytes(host, data, size))
        return 0;
    try {
        HostDB db(workDir() + "/detailed.tg", 'r');
        db.open(tgString(host.c_str()));
        NetworkTbl* t = db.networks();
        for (tgUInt4 row = 0; row < t->getNumUsed() && row < 4096; row++) {
            if (t->isLive(row) && t->getDiskSize(row) != tgNullIndex)
                (void)t->get(row);
        }
    } catch (const tgException&) {
    }
    ::unlink(host.c_str());
    return 0;
}
