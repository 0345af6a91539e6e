// Writes the seed inputs of the back end's fuzz targets: well-formed server
// replies for every exchange of tgDMTurboReplyFuzz (access with an image and
// with log chunks, locks, open, queries, errors) and well-formed request
// sequences for tgDMTurboRequestFuzz (access, changes, locks, releases of
// both connections).
//   tgDMTurboFuzzSeeds <reply corpus dir> <request corpus dir>
#include <cstdio>
#include <string>
#include <vector>

#include "tgDMTurboAction.h"
#include "tgDMTurboDB.h"
#include "tgDMTurboDBOut.h"
#include "tgDMTurboLog.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboStream.h"
#include "tgDMTurboStringTbl.h"

using namespace tgDMTurbo;

namespace {

std::string bytes(const Stream& s)
{
    return std::string(s.getBytes(), s.getSize());
}

std::string frame(uint32_t id, const std::string& payload)
{
    std::string out(8, '\0');
    putU32(&out[0], static_cast<uint32_t>(payload.size() + 8));
    putU32(&out[4], id);
    return out + payload;
}

std::string u32(uint32_t v)
{
    std::string out(4, '\0');
    putU32(&out[0], v);
    return out;
}

void write(const std::string& dir, const std::string& name, const std::string& content)
{
    std::string path = dir + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(content.data(), 1, content.size(), f) != content.size() || fclose(f) != 0) {
        perror(path.c_str());
        exit(1);
    }
}

// A log chunk of some actions, naming strings of the table.
std::string chunk(StringTbl& t, uint32_t firstNumber)
{
    DMLog log;
    uint32_t cell[] = {t["c2"]};
    uint32_t cv[] = {t["c2"], t["layout"], t["maskLayout"]};
    uint32_t add[] = {t["layout.tg"], firstNumber, t["c2"], t["layout"], t["maskLayout"]};
    uint32_t lead[] = {t["f"], t["layout.tg"], t["c2"], t["layout"], t["maskLayout"]};
    uint32_t remove[] = {t["f"], t["c2"], t["layout"], t["maskLayout"]};
    uint32_t cache[] = {t["layout.tg"], t["host:4711"], t["c2"], t["layout"], t["maskLayout"]};
    log << Action('a', 1, cell) << Action('a', 3, cv) << Action('a', 0x1B, add) << Action('l', 0x1F, lead)
        << Action('g', 0x1B, cache) << Action('r', 0x13, remove);
    Stream s;
    log.strmOut(s);
    return bytes(s);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: tgDMTurboFuzzSeeds <reply dir> <request dir>\n");
        return 2;
    }
    std::string replies = argv[1], requests = argv[2];

    // Replies: access granted with the library image, then with chunks.
    StringTbl server;
    DBLib lib("lib", "/l");
    lib.addFile(server["lib.note"], 7);
    lib.addCell(server["c"]);
    lib.addView(server["layout"], server["maskLayout"]);
    DBCellView* cv = lib.addCellView(server["c"], server["layout"], server["maskLayout"]);
    cv->addFile(server["layout.tg"], 0);
    cv->setPrimaryFile(server["layout.tg"]);
    cv->addFile(server["f"], 10001)->setLeader(cv->findFile(server["layout.tg"]));
    Stream image;
    image << char(2);
    server.strmOut(image, 0);
    DBOut(&lib).doLib(image);
    std::string release = frame(cReleaseAccess, "") ;
    write(replies, "access-image", std::string(1, '\0') + frame(cGetAccess, bytes(image)) + frame(cSendData, u32(0)) + release);

    uint32_t before = server.getSize();
    std::string records = chunk(server, 12);
    Stream ext;
    server.strmOut(ext, before);
    std::string grant3 = std::string(1, '\3') + bytes(ext) + u32(1) + records;
    write(replies, "access-chunks",
          std::string(1, '\0') + frame(cGetAccess, std::string(1, '\1')) + frame(cSendData, u32(0)) + release +
              frame(cGetAccess, grant3) + frame(cSendData, u32(0)) + release);
    write(replies, "lock", std::string(1, '\1') + frame(cLockObj, u32(78)) + frame(cUnlockObj, ""));
    write(replies, "lock-status", std::string(1, '\2') + frame(cGetLockStatus, u32(82)));
    write(replies, "open", std::string(1, '\3') + frame(cLibOpen, u32(3)));
    write(replies, "open-exclusive", std::string(1, '\4') + frame(cLibOpen, u32(3)) +
                                         frame(cLibExclusiveAccess, std::string(1, '\1')) +
                                         frame(cGetAccess, bytes(image)) + release);
    write(replies, "queries", std::string(1, '\5') + frame(cPing, std::string("server.slog") + '\0' + u32(1)) +
                                  frame(cGetServerVersion, std::string("\2\0\0", 3)));
    write(replies, "error", std::string(1, '\3') + frame(cError, u32(8009) + std::string("no library") + '\0'));

    // Requests of connections 0 and 1 (keys 1 and 2): access, changes with
    // new strings, locks, releases.
    StringTbl client;
    auto request = [](uint8_t conn, uint32_t id, const Stream& payload) {
        return std::string(1, static_cast<char>(conn)) + frame(id, bytes(payload));
    };
    Stream access1, access2, send, lock, release1, release2, status;
    access1 << uint32_t(1) << uint32_t(0) << uint32_t(1);
    access2 << uint32_t(2) << uint32_t(5) << uint32_t(0);
    send << uint32_t(1);
    std::string changes = chunk(client, 3);
    client.strmOut(send, 0);
    send.inFrom(changes.data(), static_cast<int32_t>(changes.size()));
    lock << uint32_t(1) << uint32_t(cTagFile) << client.findKey("layout.tg") << uint32_t(cTagCellView)
         << client.findKey("c2") << client.findKey("layout") << client.findKey("maskLayout");
    status << uint32_t(2);
    status.inFrom(lock.getBytes() + 4, static_cast<int32_t>(lock.getSize() - 4));
    release1 << uint32_t(1);
    release2 << uint32_t(2);
    std::string sequence = request(0, cGetAccess, access1) + request(0, cSendData, send) +
                           request(0, cLockObj, lock) + request(1, cGetAccess, access2) +
                           request(0, cReleaseAccess, release1) + request(1, cGetLockStatus, status) +
                           request(1, cReleaseAccess, release2);
    write(requests, "session", sequence);
    write(requests, "session-gone", sequence.substr(0, sequence.size() / 2) + std::string(1, '\2'));
    return 0;
}
