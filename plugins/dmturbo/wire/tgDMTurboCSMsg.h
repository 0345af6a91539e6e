// One request/reply exchange with a library server. A frame is the u32 total
// length (header included), the u32 message identifier and the payload; every
// request gets exactly one reply, whose identifier is the request's or 0 for
// an error reply carrying a u32 code and a text.
#pragma once
#include <cstdint>

#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboStream.h"

namespace tgDMTurbo {

class IChannel;

class CSMsg : public Stream {
public:
    // Frames shorter than their header or longer than this are damaged.
    static constexpr uint32_t cHeaderSize = 8;
    static constexpr uint32_t cMaxFrameSize = 256u << 20;

    // Capacity 8192, an empty frame of the header's 8 bytes.
    explicit CSMsg(IChannel* channel = nullptr);

    void setChannel(IChannel* channel) { m_channel = channel; }
    IChannel* getChannel() const { return m_channel; }

    // Starts a request with an empty payload; payload writes chain.
    CSMsg& set(uint32_t id);
    uint32_t getId() const;

    // Writes the length into the header and hands the whole frame to the
    // channel, repeating until every byte is out. A channel failure raises
    // SocketError.
    void send();
    // Receives one frame into the stream: its length, or 0 when the peer
    // closed before a frame came. A channel failure raises SocketError; a
    // length below the header or above the limit raises StreamDamage.
    uint32_t recv();
    // send, recv and the reply check; on return the reply's payload is read
    // from position 8. extraWait lengthens the wait for this reply.
    void request(uint32_t extraWait = 0);
    // Reads the rest of a reply; damaged contents drop the connection and
    // become error 8005 naming the request.
    template <class Reader>
    void readReply(Reader&& reader)
    {
        try {
            reader(*this);
        } catch (const StreamDamage&) {
            failDamaged();
        }
    }
    [[noreturn]] void failDamaged();

    // 49152 plus the real user id modulo 16383, computed once per process.
    static uint32_t getPortNumber();

private:
    IChannel* m_channel;
    uint32_t m_requestId;
};

}  // namespace tgDMTurbo
