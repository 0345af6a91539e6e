// Helpers of the back end's tests: byte strings written as hex, a channel
// that plays back prepared replies, scratch directories.
#ifndef TG_DMTURBO_TESTUTIL_H
#define TG_DMTURBO_TESTUTIL_H

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../common/TestTempDir.h"
#include "IException.h"
#include "tgDMTurboChannel.h"
#include "tgDMTurboStream.h"

namespace tgDMTurboTest {

// "00 00 00 08" style text of bytes.
inline std::string hex(const char* bytes, size_t n)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[i]));
        if (!out.empty())
            out += ' ';
        out += buf;
    }
    return out;
}

inline std::string hex(const tgDMTurbo::Stream& s, uint32_t from = 0)
{
    return hex(s.getBytes() + from, s.getSize() - from);
}

inline std::string bytes(const std::string& hexText)
{
    std::string out;
    for (size_t i = 0; i < hexText.size();) {
        if (hexText[i] == ' ') {
            ++i;
            continue;
        }
        out += static_cast<char>(std::stoi(hexText.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

// A frame: length, identifier and payload.
inline std::string frame(uint32_t id, const std::string& payload)
{
    std::string out(8, '\0');
    uint32_t total = static_cast<uint32_t>(payload.size() + 8);
    tgDMTurbo::putU32(&out[0], total);
    tgDMTurbo::putU32(&out[4], id);
    return out + payload;
}

inline std::string u32(uint32_t v)
{
    std::string out(4, '\0');
    tgDMTurbo::putU32(&out[0], v);
    return out;
}

inline std::string str(const std::string& s)
{
    return s + std::string(1, '\0');
}

// Records what is sent and answers receives from prepared bytes, a given
// number of bytes per receive (0: as much as asked), never more than the
// rest of the frame being delivered (a server sends the next reply only
// after the next request). Past the prepared bytes it reports a closed peer,
// or a failure when failAtEnd is set.
class ScriptChannel : public tgDMTurbo::IChannel {
public:
    int32_t send(char* data, uint32_t count) override
    {
        if (failSend) {
            errno = EPIPE;
            return -1;
        }
        uint32_t n = sendChunk && sendChunk < count ? sendChunk : count;
        sent.append(data, n);
        return static_cast<int32_t>(n);
    }
    int32_t recv(char* data, uint32_t count) override
    {
        ++recvCalls;
        if (replies.empty()) {
            if (failAtEnd) {
                errno = ECONNRESET;
                return -1;
            }
            return 0;
        }
        if (frameLeft == 0) {
            uint32_t length = replies.size() >= 4 ? tgDMTurbo::getU32(replies.data()) : 0;
            frameLeft = length >= 4 && length <= replies.size() ? length : static_cast<uint32_t>(replies.size());
        }
        uint32_t n = frameLeft;
        if (n > count)
            n = count;
        if (chunk && n > chunk)
            n = chunk;
        memcpy(data, replies.data(), n);
        replies.erase(0, n);
        frameLeft -= n;
        return static_cast<int32_t>(n);
    }
    void setExtraWait(uint32_t seconds) override { extraWaits.push_back(seconds); }
    void abort() override { ++aborts; }

    std::string sent;
    std::string replies;
    uint32_t frameLeft = 0;
    uint32_t chunk = 0;
    uint32_t sendChunk = 0;
    bool failAtEnd = false;
    bool failSend = false;
    int recvCalls = 0;
    int aborts = 0;
    std::vector<uint32_t> extraWaits;
};

// A fresh directory, removed with its contents at the end of the test, whose
// files are named and written by full path.
class ScratchDir : public TestTempDir {
public:
    std::string operator/(const std::string& relative) const { return path() + "/" + relative; }

    static void write(const std::string& file, const std::string& content)
    {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream out(file, std::ios::binary);
        out << content;
    }
};

}  // namespace tgDMTurboTest

#endif
