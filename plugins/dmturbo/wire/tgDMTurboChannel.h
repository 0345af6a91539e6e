// What carries the bytes of one connection to a library server. The message
// layer hands a whole frame to send (which the channel may write in parts)
// and reads replies through recv; both wait at most the channel's deadline,
// so that a stalled server cannot hang the client.
#pragma once
#include <cstdint>

namespace tgDMTurbo {

class IChannel {
public:
    // Writes up to count bytes: the number written, or -1 with errno set
    // (ETIMEDOUT when nothing could be written before the deadline).
    virtual int32_t send(char* bytes, uint32_t count) = 0;
    // Reads at most count bytes: the number read, 0 when the peer has closed
    // the connection, -1 with errno set (ETIMEDOUT when nothing came before
    // the deadline).
    virtual int32_t recv(char* bytes, uint32_t count) = 0;
    // Lets the receives of the next reply wait this many seconds longer than
    // usual (a request that the server may hold, such as a wait for access);
    // 0 restores the usual wait.
    virtual void setExtraWait(uint32_t seconds) = 0;
    // Drops the connection after a failed exchange, so that no later request
    // can read the rest of a reply that went astray.
    virtual void abort() = 0;

protected:
    ~IChannel() = default;
};

}  // namespace tgDMTurbo
