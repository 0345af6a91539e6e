// Fuzz target of the library server's reading of what clients send: a
// library is served and opened by two connections (keys 1 and 2), then the
// input is a sequence of a connection byte (0: the first, 1: the second, 2
// and 3: that connection goes away) and a frame. Frames of a length the
// server would refuse end the input, as they end a connection. Requests that
// name library paths are not passed on: the fuzzer must not make the server
// serve directories of this machine. Error replies are the expected answer
// to damage; a crash, a sanitizer report or a hang is a finding.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tgDMTurboCSMsg.h"
#include "tgDMTurboDB.h"
#include "tgDMTurboLibFile.h"
#include "tgDMTurboLibraryServer.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboServerLog.h"
#include "tgDMTurboStream.h"
#include "tgDMTurboStringTbl.h"

using namespace tgDMTurbo;

namespace {

std::string& libPath()
{
    static std::string path;
    return path;
}

void removeLib()
{
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(libPath()).parent_path(), ec);
}

void setUp()
{
    char templ[] = "/tmp/tgDMTurboRequestFuzzXXXXXX";
    const char* dir = mkdtemp(templ);
    if (!dir)
        std::abort();
    libPath() = std::string(dir) + "/lib";
    std::filesystem::create_directory(libPath());
    LibFile::s_sync = false;
    std::atexit(removeLib);
}

std::string request(uint32_t id, const Stream& payload)
{
    std::string frame(8, '\0');
    putU32(&frame[0], payload.getSize() + 8);
    putU32(&frame[4], id);
    return frame + std::string(payload.getBytes(), payload.getSize());
}

void openLib(LibraryServer& server, uint32_t conn)
{
    Stream s;
    s << std::string("lib") << libPath();
    std::string frame = request(cLibOpen, s);
    server.handleFrame(conn, frame.data(), static_cast<uint32_t>(frame.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (setUp(), true);
    (void)ready;
    // A fresh, empty library for every input.
    DBLib empty("lib", libPath());
    StringTbl strings;
    LibFileData fileData;
    fileData.name = "lib";
    LibFile::write(libPath(), empty, strings, fileData);

    ServerLog log;
    ServerInfo self;
    self.portNum = 1;
    LibraryServer server(self, log);
    uint32_t conns[2] = {server.connect(1), server.connect(2)};
    bool gone[2] = {false, false};
    openLib(server, conns[0]);
    openLib(server, conns[1]);
    size_t at = 0;
    while (at + 9 <= size) {
        uint8_t which = data[at] & 3;
        const char* frame = reinterpret_cast<const char*>(data) + at + 1;
        uint32_t length = getU32(frame);
        if (length < CSMsg::cHeaderSize || length > size - at - 1)
            break;
        at += 1 + length;
        uint32_t conn = conns[which & 1];
        if (gone[which & 1])
            continue;
        if (which >= 2) {
            server.disconnect(conn);
            gone[which & 1] = true;
            continue;
        }
        uint32_t id = getU32(frame + 4);
        if (id == cServeLib || id == cLibOpen || id == cLibCreate)
            continue;
        server.handleFrame(conn, frame, length);
        server.output(conn).clear();
        // Waits for access run out at once.
        server.tick(LibraryServer::nowMs() + 3600 * 1000);
    }
    for (int i = 0; i < 2; ++i)
        if (!gone[i])
            server.disconnect(conns[i]);
    server.shutdown();
    return 0;
}
