// Fuzz target of the client's side: whatever a daemon sends back, the
// client receives at most one reply of at most 126 characters and judges it
// without fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "tgCSMsg.h"
#include "tgLockDWire.h"

using namespace tgDMFileSys;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return 0;
    if (size > 0 && write(pair[1], data, size) != static_cast<ssize_t>(size))
        abort();
    close(pair[1]);
    tgCSMsg msg;
    unsigned n = msg.recvWithTimeout(pair[0]);
    close(pair[0]);
    if (n > tgLockDWire::maxReplyLength || strlen(msg.getText()) > tgLockDWire::maxReplyLength)
        abort();
    tgLockDWire::classifyReply(msg.getText());
    tgLockDWire::parseVersion(msg.getText());
    return 0;
}
