// Paged database files (the detailed parasitics of a design): the input is
// opened as a paged file, its free lists are read, and a few allocations,
// a sync in place and a save to another file run over what was read.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "tgException.h"
#include "tgPagedTestDB.h"

using namespace Tesselgrid_4;

namespace {

const std::string& workDir()
{
    static const std::string dir = tgPagedDBTest::makeScratchDir("tgPagedFuzz");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = workDir() + "/input.tg";
    if (!tgPagedDBTest::writeFileBytes(path, data, size))
        return 0;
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
    // Everything the run wrote goes: the input, scratch files, the copy.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(workDir(), ec))
        std::filesystem::remove(entry.path(), ec);
    return 0;
}
