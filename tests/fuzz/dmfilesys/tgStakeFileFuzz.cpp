// Fuzz target of the stake reader: any text is read without fault, and an
// owner it reads back is one a stake can be written for again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tgStakeFile.h"

using namespace tgDMFileSys;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tgStakeOwner owner;
    if (!tgStakeFile::parse(text, owner) || !owner.hasPid)
        return 0;
    std::string again = tgStakeFile::compose("login", owner.host, owner.pid, owner.creationTime, "/x", 0);
    tgStakeOwner reread;
    if (!tgStakeFile::parse(again, reread) || reread.host != owner.host || reread.pid != owner.pid)
        abort();
    return 0;
}
