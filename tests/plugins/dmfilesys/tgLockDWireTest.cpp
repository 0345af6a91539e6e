// The lock daemon's wire format and request parsing, shared by the daemon
// and its clients.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tgLockDServer.h"
#include "tgLockDWire.h"

using namespace tgDMFileSys;

TEST(tgLockDWire, RequestsAreParsedStrictly)
{
    struct Case {
        const char* text;
        tgLockDWire::Request kind;
        int pid;
    };
    const Case cases[] = {
        {"ProcAlive 4711", tgLockDWire::cProcAlive, 4711},
        {"ProcAlive 2147483647", tgLockDWire::cProcAlive, 2147483647},
        {"Version", tgLockDWire::cVersion, 0},
        {"Terminate", tgLockDWire::cTerminate, 0},
        {"ProcAlive 0", tgLockDWire::cInvalidRequest, 0},
        {"ProcAlive -1", tgLockDWire::cInvalidRequest, 0},
        {"ProcAlive 2147483648", tgLockDWire::cInvalidRequest, 0},
        {"ProcAlive 12abc", tgLockDWire::cInvalidRequest, 0},
        {"ProcAlive +5", tgLockDWire::cInvalidRequest, 0},
        {"ProcAlive  5", tgLockDWire::cInvalidRequest, 0},
        {"ProcAlive", tgLockDWire::cInvalidRequest, 0},
        {"procalive 5", tgLockDWire::cInvalidRequest, 0},
        {"Version ", tgLockDWire::cInvalidRequest, 0},
        {"", tgLockDWire::cInvalidRequest, 0},
    };
    for (const Case& c : cases) {
        tgLockDWire::ParsedRequest parsed = tgLockDWire::parseRequest(c.text);
        EXPECT_EQ(parsed.kind, c.kind) << c.text;
        EXPECT_EQ(parsed.pid, c.pid) << c.text;
    }
    EXPECT_EQ(tgLockDWire::formatRequest(tgLockDWire::cProcAlive, 4711), "ProcAlive 4711");
    EXPECT_EQ(tgLockDWire::frame("Version"), std::string("\0\0\0\7Version", 11));
}

TEST(tgLockDWire, RepliesAreJudgedByTheirFirstCharacters)
{
    EXPECT_EQ(tgLockDWire::classifyReply("Alive"), tgLockDWire::cAlive);
    EXPECT_EQ(tgLockDWire::classifyReply("Alive and well"), tgLockDWire::cAlive);
    EXPECT_EQ(tgLockDWire::classifyReply("NotAlive now"), tgLockDWire::cNotAlive);
    EXPECT_EQ(tgLockDWire::classifyReply("alive"), tgLockDWire::cMalformed);
    EXPECT_EQ(tgLockDWire::classifyReply(""), tgLockDWire::cMalformed);
    EXPECT_EQ(tgLockDWire::parseVersion("12x"), 12u);
    EXPECT_EQ(tgLockDWire::parseVersion("x"), 0u);
    EXPECT_EQ(tgLockDWire::parseVersion("99999999999999"), 0xFFFFFFFFu);
}

TEST(tgLockDWire, RequestsAssembleFromAnySplitAndOversizeOnesAreRejected)
{
    std::string framed = tgLockDWire::frame("ProcAlive 17");
    for (size_t cut = 0; cut <= framed.size(); ++cut) {
        tgLockDRequestReader reader;
        size_t used = 0;
        reader.feed(framed.data(), cut, used);
        EXPECT_EQ(used, cut);
        EXPECT_EQ(reader.feed(framed.data() + cut, framed.size() - cut, used), tgLockDRequestReader::cComplete);
        EXPECT_EQ(reader.getText(), "ProcAlive 17");
    }
    tgLockDRequestReader big;
    size_t used = 0;
    std::string header("\0\0\0\101", 4);
    EXPECT_EQ(big.feed(header.data(), header.size(), used), tgLockDRequestReader::cRejected);
}

TEST(tgLockDWire, ReceivingWaitsForAMessageSentInPieces)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    std::string framed = tgLockDWire::frame("NotAlive");
    std::thread writer([&] {
        for (char c : framed) {
            ssize_t n = write(pair[1], &c, 1);
            (void)n;
            usleep(2000);
        }
    });
    std::string text;
    EXPECT_EQ(tgLockDWire::recvMessage(pair[0], text, tgLockDWire::maxReplyLength, 5000), tgLockDWire::cReceived);
    EXPECT_EQ(text, "NotAlive");
    writer.join();

    std::string tooLong = tgLockDWire::frame(std::string(127, 'A'));
    ASSERT_EQ(write(pair[1], tooLong.data(), tooLong.size()), static_cast<ssize_t>(tooLong.size()));
    EXPECT_EQ(tgLockDWire::recvMessage(pair[0], text, tgLockDWire::maxReplyLength, 1000), tgLockDWire::cTooLong);
    close(pair[1]);
    close(pair[0]);
}

TEST(tgLockDServer, AnswersFollowTheProcessTableAndTerminateComesOnlyFromThisHost)
{
    tgLockDScript script;
    std::string error;
    ASSERT_TRUE(script.parse("# fixed answers\nnotalive 777\nalive 778\n", error));
    tgLockDServer server({}, "3", script);
    bool terminate = false;
    EXPECT_EQ(server.answer("ProcAlive " + std::to_string(getpid()), false, terminate), "Alive");
    EXPECT_EQ(server.answer("ProcAlive 777", false, terminate), "NotAlive");
    EXPECT_EQ(server.answer("ProcAlive 778", false, terminate), "Alive");
    EXPECT_EQ(server.answer("ProcAlive 4194305", false, terminate), "Invalid request");
    EXPECT_EQ(server.answer("ProcAlive -1", false, terminate), "Invalid request");
    EXPECT_EQ(server.answer("Version", false, terminate), "3");
    EXPECT_EQ(server.answer("Terminate", false, terminate), "Refused");
    EXPECT_FALSE(terminate);
    EXPECT_EQ(server.answer("Terminate", true, terminate), "OK");
    EXPECT_TRUE(terminate);

    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status;
    waitpid(child, &status, 0);
    EXPECT_EQ(server.answer("ProcAlive " + std::to_string(child), false, terminate), "NotAlive");

    tgLockDScript bad;
    EXPECT_FALSE(bad.parse("alive 0\n", error));
    EXPECT_EQ(error, "line 1: alive 0");
}
