#include "tgCSMsg.h"

#include <arpa/inet.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "tgLockDWire.h"
#include "tgSocket.h"

namespace tgDMFileSys {

namespace {

int64_t messageDeadline()
{
    return tgLockDWire::nowMs() + int64_t(Tesselgrid_4::tgSocket::getMessagingTimeout()) * 1000;
}

}  // namespace

unsigned tgCSMsg::send(int fd, const char* format, ...)
{
    char text[bufferSize];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n <= 0 || static_cast<unsigned>(n) >= sizeof text)
        return 0;
    memcpy(m_text, text, static_cast<size_t>(n) + 1);
    std::string framed = tgLockDWire::frame(std::string_view(m_text, static_cast<size_t>(n)));
    if (!tgLockDWire::writeAll(fd, framed.data(), framed.size(), messageDeadline()))
        return 0;
    return static_cast<unsigned>(n);
}

unsigned tgCSMsg::recvWithTimeout(int fd)
{
    int64_t deadline = messageDeadline();
    m_timedOut = false;
    unsigned char header[tgLockDWire::headerSize];
    unsigned n = 0;
    if (tgLockDWire::readExact(fd, header, sizeof header, deadline)) {
        uint32_t netLength;
        memcpy(&netLength, header, sizeof netLength);
        n = checkRecvData(fd, netLength, deadline);
    }
    if (n == 0 && tgLockDWire::nowMs() >= deadline)
        m_timedOut = true;
    return n;
}

unsigned tgCSMsg::checkRecvData(int fd, uint32_t netLength, int64_t deadlineMs)
{
    uint32_t n = ntohl(netLength);
    if (n > tgLockDWire::maxReplyLength)
        return 0;
    char text[bufferSize];
    if (n > 0 && !tgLockDWire::readExact(fd, text, n, deadlineMs))
        return 0;
    memcpy(m_text, text, n);
    m_text[n] = '\0';
    return n;
}

}  // namespace tgDMFileSys
