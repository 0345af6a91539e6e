// The messages between the back end and the library server, declared once as
// data: the identifier, the printable name and the fields of the request and
// of the reply of every message kind. Both ends encode, decode and check their
// frames from these rows; docs/dmturbo-protocol.md says what every byte means.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tgDMTurbo {

class Stream;

enum CSMsgId : uint32_t {
    cError = 0,
    cInvalidOpCode = 1,
    cPing = 2,
    cGetServerVersion = 3,
    cServeLib = 9,
    cLibOpen = 10,
    cLibCreate = 12,
    cLibClose = 14,
    cLibExclusiveAccess = 16,
    cNumLibs = 18,
    cStop = 20,
    cGetAccess = 30,
    cSendData = 31,
    cSendLog = 32,
    cReleaseAccess = 36,
    cTry = 38,
    cLockObj = 75,
    cUnlockObj = 76,
    cGetLockStatus = 77
};

// The kinds of field a payload is made of, in the encodings of Stream.
enum class Field : uint8_t {
    End,          // closes a field list
    Char,         // 1 byte
    U32,          // 4 bytes, big-endian
    U64,          // 8 bytes: low half, then high half, each big-endian
    Str,          // characters and a zero byte
    StrExt,       // u32 n, then n bytes of zero-terminated strings
    LogChunk,     // u32 record count, u32 n, then n bytes of log records
    Object,       // an encoded library object: tag word and name identifiers
    AccessReply,  // status byte and what that status carries (see the protocol document)
};

inline constexpr unsigned cMaxFields = 4;

struct MsgKind {
    CSMsgId id;
    const char* name;
    // Sent by the back end; the server answers any other identifier with an
    // error reply.
    bool request;
    Field requestFields[cMaxFields + 1];
    Field replyFields[cMaxFields + 1];
};

// The row of an identifier, or null when no message has it.
const MsgKind* findMsgKind(uint32_t id);
// Every row, in identifier order.
const MsgKind* getMsgKinds(unsigned& count);

// The printable name of a message identifier ("cLibOpen"), or null.
class MsgName {
public:
    static const char* get(uint32_t id);
};

// Tags of an encoded library object.
enum ObjectTag : uint32_t {
    cTagLib = 'F',
    cTagCell = 'G',
    cTagView = 'H',
    cTagCellView = 'I',
    cTagFile = 'J'
};

// A payload decoded against a field list: the values in their order, one
// vector per kind. Composite fields are kept as spans of the stream (their
// offset and size) with their headers, to be read by whoever knows them.
struct DecodedFields {
    struct Span {
        uint32_t offset = 0;
        uint32_t size = 0;
        uint32_t count = 0;  // record count of a log chunk
    };
    std::vector<char> chars;
    std::vector<uint32_t> u32s;
    std::vector<int64_t> u64s;
    std::vector<std::string> strs;
    std::vector<Span> strExts;
    std::vector<Span> logChunks;
    std::vector<std::vector<uint32_t>> objects;
};

// Reads the fields of a list from the stream's position, checking every
// length and tag; the payload must end with the last field. Raises
// StreamDamage on any mismatch. AccessReply cannot be decoded this way.
void decodeFields(Stream& s, const Field* fields, DecodedFields& out);

// Reads one encoded object (at most six words) and checks its tags.
void decodeObject(Stream& s, std::vector<uint32_t>& words);

}  // namespace tgDMTurbo
