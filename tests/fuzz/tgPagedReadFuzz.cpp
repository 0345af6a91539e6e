// Paged database files (the detailed parasitics of a design): the input is
// opened as a paged file, its free lists are read, and a few allocations,
// a sync in place and a save to another file run over what was read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tgException.h"
#include "tgPagedTestDB.h"

using namespace Tesselgrid_4;

namespace {

std::string& workDir()
{
    static std::string dir = [] {
        char pattern[] = "/tmp/tgPagedFuzz.XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return dir;
}

void removeAll(const std::string& dir)
{
    const std::string command = "rm -rf '" + dir + "'/*";
    if (std::system(command.c_str()) != 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = workDir() + "/input.tg";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    try {
        tgPagedDBTest::TestDB db(path, 'a');
        db.open();
        db.initFreeLists();
        (void)db.calcDiskSize();
        (void)db.defragmentNeeded();
        tgPagedDBTest::TestTbl t(&db);
        t.create(std::string(24, 'a'));
        t.create(std::string(5000, 'b'));
        t.destroy(0);
        db.sync();
        db.write(tgString((workDir() + "/copy.tg").c_str()));
        tgPagedDBTest::TestDB copy(workDir() + "/copy.tg", 'r');
        copy.open();
        copy.initFreeLists();
    } catch (const tgException&) {
    }
    removeAll(workDir());
    return 0;
}
