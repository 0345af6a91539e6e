// One message to or from the lock daemon: the object is its text buffer. A
// request is formatted into the buffer and sent with its length header; a
// reply overwrites it only when it arrived whole. Receiving waits at most
// the messaging time-out of the socket layer for the whole message, however
// the peer splits it; a reply longer than the limit is refused unread.
#pragma once
#include <cstdint>

namespace tgDMFileSys {

class tgCSMsg {
public:
    // The longest reply and its terminating NUL.
    static constexpr unsigned bufferSize = 127;

    tgCSMsg() { m_text[0] = '\0'; }

    // Formats the request (printf rules) and sends it; the number of text
    // bytes, or 0 after any failure.
    unsigned send(int fd, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // One reply into the buffer; its length, or 0 after any failure (the
    // buffer is then unchanged).
    unsigned recvWithTimeout(int fd);
    // Checks a received length header (network byte order) and receives the
    // text it announces before the deadline; its length, or 0.
    unsigned checkRecvData(int fd, uint32_t netLength, int64_t deadlineMs);

    const char* getText() const { return m_text; }
    // The last receive ended because the peer did not send in time.
    bool timedOut() const { return m_timedOut; }

private:
    char m_text[bufferSize];
    bool m_timedOut = false;
};

}  // namespace tgDMFileSys
