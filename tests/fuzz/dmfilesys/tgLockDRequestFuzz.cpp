// Fuzz target of the lock daemon's side: the bytes of one connection,
// arriving in pieces of any size, are assembled into a request and
// answered; the same bytes are also read as a test script. The daemon never
// answers with more than a reply may hold, and never signals a process.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tgLockDScript.h"
#include "tgLockDServer.h"
#include "tgLockDWire.h"

using namespace tgDMFileSys;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    // The first byte chooses how the rest is split.
    size_t piece = 1 + data[0] % 7;
    tgLockDRequestReader reader;
    size_t pos = 1;
    while (pos < size && reader.getState() == tgLockDRequestReader::cNeedMore) {
        size_t take = piece < size - pos ? piece : size - pos;
        size_t used = 0;
        reader.feed(bytes + pos, take, used);
        if (used > take)
            abort();
        pos += used;
    }
    if (reader.getState() == tgLockDRequestReader::cComplete) {
        if (reader.getText().size() > tgLockDWire::maxRequestLength)
            abort();
        static const tgLockDServer server({}, "1", tgLockDScript());
        bool terminate = false;
        std::string reply = server.answer(reader.getText(), size % 2 == 0, terminate);
        if (reply.size() > tgLockDWire::maxReplyLength)
            abort();
    }
    tgLockDScript script;
    std::string error;
    script.parse(std::string_view(bytes, size), error);
    return 0;
}
