#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tgDMTurboCSMsg.h"
#include "tgDMTurboException.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboMsgTable.h"
#include "tgDMTurboTestUtil.h"
#include "tgMsgMatchers.h"

using namespace tgDMTurbo;
using namespace tgDMTurboTest;

namespace {

// Sends request id over the channel.
void request(ScriptChannel& channel, uint32_t id)
{
    CSMsg msg(&channel);
    msg.set(id);
    msg.request();
}

}  // namespace

TEST(tgDMTurboCSMsg, FrameHeaderOnTheWire)
{
    ScriptChannel channel;
    channel.sendChunk = 3;  // the channel takes a few bytes per call
    CSMsg msg(&channel);
    msg.set(cNumLibs);
    msg.send();
    EXPECT_EQ("00 00 00 08 00 00 00 12", hex(channel.sent.data(), channel.sent.size()));
    msg.set(cLibOpen) << std::string("lib") << std::string("/p");
    channel.sent.clear();
    msg.send();
    EXPECT_EQ("00 00 00 0F 00 00 00 0A 6C 69 62 00 2F 70 00", hex(channel.sent.data(), channel.sent.size()));
}

TEST(tgDMTurboCSMsg, ReplyAssembledFromAnyNumberOfReads)
{
    for (uint32_t chunk : {0u, 1u, 5u}) {
        ScriptChannel channel;
        channel.chunk = chunk;
        channel.replies = frame(cPing, str("server.slog") + u32(3));
        CSMsg msg(&channel);
        msg.set(cPing).request();
        std::string logFile;
        uint32_t verbosity;
        msg >> logFile >> verbosity;
        EXPECT_EQ("server.slog", logFile);
        EXPECT_EQ(3u, verbosity);
    }
}

TEST(tgDMTurboCSMsg, FailedExchangesRaiseTheirMessages)
{
    struct Case {
        const char* name;
        std::string replies;
        bool failAtEnd;
        uint32_t request;
        tgTest::tgMsg error;
        std::string text;
        int aborts;
    };
    errno = 0;
    const std::string resetText = strerror(ECONNRESET);
    const Case cases[] = {
        {"peer closes", "", false, cLibOpen, tgcTurboBadResponse,
         "Internal error: A communication error occurred in a response from the server. The server "
         "responded with '0', but '10' was expected.",
         1},
        {"error reply", frame(cError, u32(7) + str("boom")), false, cLibOpen, tgcTurboServerError,
         "Server has an error processing cLibOpen from client.  Error from server is: (7) boom.", 0},
        {"short error reply", frame(cError, "ab"), false, cLibOpen, tgcTurboBadResponse,
         "Internal error: A communication error occurred in a response from the server. The server "
         "responded with '0', but '10' was expected.",
         1},
        {"other reply", frame(cPing, ""), false, cLibOpen, tgcTurboBadResponse,
         "Internal error: A communication error occurred in a response from the server. The server "
         "responded with '2', but '10' was expected.",
         1},
        {"socket error", "", true, cLibOpen, tgcTurboCannotCommunicate,
         "Cannot communicate with the library server during message 10. Check the server operation log for "
         "details." +
             resetText,
         1},
        {"header only length", bytes("00 00 00 04 00 00 00 0A"), false, cLibOpen, tgcTurboBadResponse,
         "Internal error: A communication error occurred in a response from the server. The server "
         "responded with '0', but '10' was expected.",
         1},
        {"huge length", bytes("7F FF FF FF 00 00 00 0A"), false, cLibOpen, tgcTurboBadResponse,
         "Internal error: A communication error occurred in a response from the server. The server "
         "responded with '0', but '10' was expected.",
         1},
        {"error request, peer closes", "", false, cError, tgTest::tgNoError, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptChannel channel;
        channel.replies = c.replies;
        channel.failAtEnd = c.failAtEnd;
        if (c.error.isNone()) {
            EXPECT_THROW_MSG(request(channel, c.request), c.error);
        } else {
            EXPECT_THROW_MSG(request(channel, c.request), c.error, c.text);
        }
        // A failed exchange leaves no connection that could be read out of
        // step; an error reply is a whole exchange and keeps it.
        EXPECT_EQ(c.aborts, channel.aborts);
    }
}

TEST(tgDMTurboCSMsg, SixEmptyReadsEndAReceive)
{
    ScriptChannel channel;
    CSMsg msg(&channel);
    EXPECT_EQ(0u, msg.recv());
    EXPECT_EQ(6, channel.recvCalls);
}

TEST(tgDMTurboCSMsg, ReplyOfTheWholeCapacityKeepsItsTerminatingZero)
{
    ScriptChannel channel;
    CSMsg msg(&channel);
    std::string payload(8192 - 8, 'x');
    channel.replies = frame(cPing, payload);
    msg.set(cPing).request();
    EXPECT_EQ(8192u, msg.getSize());
    EXPECT_GT(msg.getCapacity(), 8192u);
    EXPECT_EQ('\0', msg.getBytes()[8192]);
    // A string read stops at the frame's end instead of reading on.
    std::string text;
    EXPECT_THROW(msg >> text, StreamDamage);
}

TEST(tgDMTurboCSMsg, ExtraWaitIsSetForOneRequest)
{
    ScriptChannel channel;
    channel.replies = frame(cGetAccess, std::string(1, '\1'));
    CSMsg msg(&channel);
    msg.set(cGetAccess).request(30);
    EXPECT_EQ((std::vector<uint32_t>{30, 0}), channel.extraWaits);
}

TEST(tgDMTurboCSMsg, DamagedReplyContentsDropTheConnection)
{
    ScriptChannel channel;
    channel.replies = frame(cPing, "abc");  // a string without its zero byte
    CSMsg msg(&channel);
    msg.set(cPing).request();
    std::string logFile;
    EXPECT_THROW_MSG(msg.readReply([&](Stream& s) { s >> logFile; }), tgcTurboBadResponse);
    EXPECT_EQ(1, channel.aborts);
}

TEST(tgDMTurboCSMsg, PortNumberAndNames)
{
    uint32_t port = CSMsg::getPortNumber();
    EXPECT_EQ(49152 + getuid() % 16383, port);
    EXPECT_EQ(port, CSMsg::getPortNumber());
    EXPECT_EQ(nullptr, MsgName::get(4));
    EXPECT_STREQ("cLibOpen", MsgName::get(10));
    EXPECT_STREQ("cGetLockStatus", MsgName::get(77));
    unsigned count = 0;
    getMsgKinds(count);
    EXPECT_EQ(19u, count);
}

TEST(tgDMTurboMsgKinds, DecodesAndChecksPayloads)
{
    struct Case {
        uint32_t id;
        std::string payload;
        bool valid;
    };
    const Case cases[] = {
        {cServeLib, str("/l") + bytes("00 00 00 00 00 00 00 00"), true},
        {cServeLib, str("/l") + bytes("00 00 00"), false},
        {cLibCreate, str("a") + str("/l") + u32(10000) + "x", false},  // bytes after the last field
        {cSendData, u32(1) + u32(2) + "a" + std::string(1, '\0') + u32(1) + u32(2) + "a" + "b", true},
        {cSendData, u32(1) + u32(2) + "ab" + u32(1) + u32(0), false},  // extension without its zero
        {cSendData, u32(1) + u32(0) + u32(1) + u32(9) + "ab", false},  // chunk larger than the frame
        {cLockObj, u32(1) + u32('J') + u32(5) + u32('I') + u32(1) + u32(2) + u32(3), true},
        {cLockObj, u32(1) + u32('J') + u32(5) + u32('J') + u32(1), false},  // a file cannot own a file
        {cLockObj, u32(1) + u32('X'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + hex(c.payload.data(), c.payload.size()));
        Stream s;
        s.inFrom(c.payload.data(), static_cast<int32_t>(c.payload.size()));
        s.setPosition(0);
        DecodedFields out;
        if (c.valid)
            EXPECT_NO_THROW(decodeFields(s, findMsgKind(c.id)->requestFields, out));
        else
            EXPECT_THROW(decodeFields(s, findMsgKind(c.id)->requestFields, out), StreamDamage);
    }
}

TEST(tgDMTurboMsgKinds, TheProtocolDocumentListsEveryKind)
{
    static const char* const fieldNames[] = {"", "Char", "U32", "U64", "Str", "StrExt", "LogChunk", "Object",
                                             "AccessReply"};
    auto fields = [](const Field* list) {
        std::string text;
        for (; *list != Field::End; ++list)
            text += (text.empty() ? "" : ", ") + std::string(fieldNames[static_cast<int>(*list)]);
        return text.empty() ? std::string("—") : text;
    };
    std::string doc = ScratchDir::read(std::string(TG_SOURCE_DIR) + "/docs/dmturbo-protocol.md");
    unsigned count = 0;
    const MsgKind* kinds = getMsgKinds(count);
    for (unsigned i = 0; i < count; ++i) {
        std::string row = "| " + std::to_string(kinds[i].id) + " | " + kinds[i].name + " | " +
                          fields(kinds[i].requestFields) + " | " + fields(kinds[i].replyFields) + " |";
        EXPECT_NE(std::string::npos, doc.find(row)) << row;
    }
}
