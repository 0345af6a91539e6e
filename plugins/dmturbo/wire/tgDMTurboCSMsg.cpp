#include "tgDMTurboCSMsg.h"

#include <cerrno>
#include <string>
#include <unistd.h>

#include "tgDMTurboChannel.h"
#include "tgDMTurboException.h"

namespace tgDMTurbo {

namespace {

// Zero-byte reads that end a receive: the peer has closed the connection.
constexpr unsigned cMaxEmptyReads = 6;

}  // namespace

CSMsg::CSMsg(IChannel* channel) : Stream(8192), m_channel(channel), m_requestId(0)
{
    setSize(cHeaderSize);
    setPosition(cHeaderSize);
}

CSMsg& CSMsg::set(uint32_t id)
{
    clear(cHeaderSize);
    setSize(cHeaderSize);
    putU32At(4, id);
    setPosition(cHeaderSize);
    return *this;
}

uint32_t CSMsg::getId() const
{
    return getU32At(4);
}

void CSMsg::send()
{
    putU32At(0, getSize());
    uint32_t sent = 0;
    while (sent < getSize()) {
        int32_t n = m_channel->send(getBytes() + sent, getSize() - sent);
        if (n < 0)
            throw SocketError();
        sent += static_cast<uint32_t>(n);
    }
}

uint32_t CSMsg::recv()
{
    setSize(0);
    uint32_t wanted = getCapacity();
    uint32_t received = 0;
    uint32_t frameSize = 0;
    unsigned emptyReads = 0;
    while (received < wanted) {
        int32_t n = m_channel->recv(getBytes() + received, wanted - received);
        if (n < 0)
            throw SocketError();
        if (n == 0) {
            if (++emptyReads >= cMaxEmptyReads) {
                setPosition(0);
                return 0;
            }
            continue;
        }
        received += static_cast<uint32_t>(n);
        if (frameSize == 0 && received >= 4) {
            frameSize = getU32(getBytes());
            if (frameSize < cHeaderSize || frameSize > cMaxFrameSize)
                throw StreamDamage("frame length out of range");
        }
        if (frameSize != 0) {
            // The buffer grows with the bytes that come, not with what the
            // length announces; it keeps room for a zero byte after the
            // frame, so that a string read cannot run past the frame.
            uint32_t next = received < frameSize ? received + (received > 65536 ? received : 65536) : frameSize;
            if (next > frameSize)
                next = frameSize;
            reserve(next + 1);
            wanted = next;
        }
    }
    setSize(frameSize);
    getBytes()[frameSize] = '\0';
    setPosition(cHeaderSize);
    return frameSize;
}

void CSMsg::request(uint32_t extraWait)
{
    m_requestId = getId();
    uint32_t length = 0;
    m_channel->setExtraWait(extraWait);
    try {
        send();
        length = recv();
    } catch (const SocketError& e) {
        m_channel->setExtraWait(0);
        m_channel->abort();
        errno = e.getErrorNumber();
        throw OSError(tgcTurboCannotCommunicate, m_requestId);
    } catch (const StreamDamage&) {
        m_channel->setExtraWait(0);
        failDamaged();
    }
    m_channel->setExtraWait(0);
    if (length == 0) {
        if (m_requestId == cError)
            return;
        m_channel->abort();
        throw Error(tgcTurboBadResponse, 0u, m_requestId);
    }
    uint32_t replyId = getId();
    if (replyId == m_requestId)
        return;
    if (replyId != cError) {
        m_channel->abort();
        throw Error(tgcTurboBadResponse, replyId, m_requestId);
    }
    if (remaining() < 4) {
        m_channel->abort();
        throw Error(tgcTurboBadResponse, 0u, m_requestId);
    }
    uint32_t code;
    std::string text;
    readReply([&](Stream& s) { s >> code >> text; });
    const char* name = MsgName::get(m_requestId);
    throw Error(tgcTurboServerError, name ? name : "", code, text.c_str());
}

void CSMsg::failDamaged()
{
    if (m_channel)
        m_channel->abort();
    throw Error(tgcTurboBadResponse, getSize() >= cHeaderSize ? getU32(getBytes() + 4) : 0u, m_requestId);
}

uint32_t CSMsg::getPortNumber()
{
    static const uint32_t port = 49152 + static_cast<uint32_t>(getuid()) % 16383;
    return port;
}

}  // namespace tgDMTurbo
