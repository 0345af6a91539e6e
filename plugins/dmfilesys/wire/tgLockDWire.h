// The lock daemon's wire format, shared by the daemon and its clients. One
// TCP connection carries one request and its reply. Every message, in both
// directions, is a 4-byte length n (most significant byte first) followed by
// n bytes of text without NUL or line end. docs/DMFILESYS_FORMATS.md
// describes every byte.
//
// This layer knows nothing of the database libraries: the daemon links it
// alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tgDMFileSys {

// The requests: (enumerator, text, takes a process identifier).
#define TG_LOCKD_REQUEST_TABLE(X)         \
    X(cTerminate, "Terminate", false)     \
    X(cVersion, "Version", false)         \
    X(cProcAlive, "ProcAlive", true)

class tgLockDWire {
public:
    static constexpr unsigned defaultPort = 16725;
    static constexpr size_t headerSize = 4;
    // Replies longer than this are refused unread.
    static constexpr uint32_t maxReplyLength = 126;
    // Requests longer than this end the connection.
    static constexpr uint32_t maxRequestLength = 64;
    // The reply texts; a reply is judged by its first characters.
    static constexpr const char* aliveReply = "Alive";
    static constexpr const char* notAliveReply = "NotAlive";
    // The daemon's answer to a request it does not understand: neither
    // "Alive" nor "NotAlive", so a client treats the owner as unknown.
    static constexpr const char* invalidReply = "Invalid request";

    enum Request {
#define TG_LOCKD_REQUEST_ENUM(e, text, hasPid) e,
        TG_LOCKD_REQUEST_TABLE(TG_LOCKD_REQUEST_ENUM)
#undef TG_LOCKD_REQUEST_ENUM
        cInvalidRequest
    };
    struct ParsedRequest {
        Request kind;
        int pid;
    };
    enum Liveness { cAlive, cNotAlive, cMalformed };
    enum RecvStatus { cReceived, cTooLong, cFailed };

    static const char* requestText(Request request);
    // "Version", or "ProcAlive 4711".
    static std::string formatRequest(Request request, int pid = 0);
    // Exactly a request text, or "ProcAlive", one blank and a process
    // identifier; anything else is cInvalidRequest.
    static ParsedRequest parseRequest(std::string_view text);
    // Decimal digits only, no sign, no blanks, value 1 to INT_MAX.
    static bool parsePid(std::string_view text, int& pid);
    // Case-sensitive prefix match of "Alive" and "NotAlive".
    static Liveness classifyReply(std::string_view text);
    // The leading decimal digits; 0 when there are none (saturates).
    static unsigned parseVersion(std::string_view text);

    static void putLength(uint32_t n, unsigned char out[headerSize]);
    static uint32_t getLength(const unsigned char in[headerSize]);
    // Length header and text in one buffer, so that one send carries both.
    static std::string frame(std::string_view text);

    // Monotonic milliseconds.
    static int64_t nowMs();
    // Writes all n bytes before the deadline (absolute, nowMs() based),
    // resuming after partial writes and interruptions; no SIGPIPE.
    static bool writeAll(int fd, const void* data, size_t n, int64_t deadlineMs);
    // Reads exactly n bytes before the deadline, however the peer's sends
    // are split; false on time-out, failure or end of stream.
    static bool readExact(int fd, void* data, size_t n, int64_t deadlineMs);
    // One framed message within timeoutMs; a length above maxLength is
    // cTooLong and its text is not read.
    static RecvStatus recvMessage(int fd, std::string& text, uint32_t maxLength, int timeoutMs);
};

// Assembles one request from the bytes of a connection as they arrive.
class tgLockDRequestReader {
public:
    enum State { cNeedMore, cComplete, cRejected };

    // Takes what fits of the bytes; returns the state after them.
    State feed(const char* data, size_t n, size_t& used);
    State getState() const { return m_state; }
    const std::string& getText() const { return m_text; }

private:
    unsigned char m_header[tgLockDWire::headerSize] = {};
    size_t m_headerHave = 0;
    uint32_t m_length = 0;
    std::string m_text;
    State m_state = cNeedMore;
};

}  // namespace tgDMFileSys
