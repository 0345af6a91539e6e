// Fuzz target of the back end's reading of what a library server sends: the
// first byte picks the exchange the plug-in makes (access, locks, open, a
// server's queries), the rest is every byte the server answers with, one
// frame after another. Each exchange reads its reply as the plug-in does:
// frames, string-table extensions, library images and log chunks, replayed
// into a recording access object. An exception of the back end is the
// expected answer to damage; a crash, a sanitizer report or a hang is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "IException.h"
#include "tgDMTurboCSMsg.h"
#include "tgDMTurboFakes.h"
#include "tgDMTurboLockDaemon.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboPlugIn.h"
#include "tgDMTurboPlugInTestUtil.h"

using namespace tgDMTurbo;
using namespace tgDMTurboTest;

namespace {

std::string& libPath()
{
    static std::string path;
    return path;
}

void removeLib()
{
    rmdir(libPath().c_str());
}

void setUp()
{
    static QuietLockDaemon daemon;
    LockDaemon::set(&daemon);
    char templ[] = "/tmp/tgDMTurboReplyFuzzXXXXXX";
    const char* dir = mkdtemp(templ);
    if (!dir)
        std::abort();
    libPath() = dir;
    std::atexit(removeLib);
}

tgCommon::SPtr<tgPlugIn::IDMFile> someFile()
{
    tgCommon::SPtr<tgPlugIn::ICell> cell(new tgPlugIn::Cell("c", nullptr));
    return new tgPlugIn::DMFile(cell.get(), "f", nullptr, false, false, nullptr, false, false);
}

void exchange(uint8_t kind, ScriptChannel& channel)
{
    FakeAccess* access = new FakeAccess;
    tgCommon::SPtr<tgPlugIn::IDMAccess> accessHeld(access);
    tgPlugIn::tgLibModeEnum mode = kind == 4 ? tgPlugIn::cNonSharedMode : tgPlugIn::cSharedMode;
    PlugIn* p = new PlugIn;
    tgCommon::SPtr<tgPlugIn::ILib> held(p);
    p->init("lib", libPath().c_str(), mode, libPath().c_str(), access, nullptr);
    p->getMsg().setChannel(&channel);
    try {
        switch (kind) {
        case 0:
            // Up to three grants in a row, each with its release.
            for (int i = 0; i < 3 && p->getAccess(tgPlugIn::cWriteAccess, 0); ++i) {
                p->cellCreate("mine");
                p->releaseAccess();
            }
            break;
        case 1:
            p->lock(someFile().get());
            p->unlock(someFile().get());
            break;
        case 2:
            p->getLockStatus(someFile().get());
            break;
        case 3:
        case 4:
            p->libPostOpen();
            break;
        case 5: {
            CSMsg msg(&channel);
            msg.set(cPing).request();
            std::string logFile;
            uint32_t verbosity;
            msg.readReply([&](Stream& s) { s >> logFile >> verbosity; });
            msg.set(cGetServerVersion).request();
            char version[3];
            msg.readReply([&](Stream& s) { s >> version[0] >> version[1] >> version[2]; });
            break;
        }
        default:
            p->libPostCreate();
            break;
        }
    } catch (const tgCommon::IException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (setUp(), true);
    (void)ready;
    if (size < 1)
        return 0;
    ScriptChannel channel;
    channel.replies.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    exchange(static_cast<uint8_t>(data[0] % 7), channel);
    // The attribute file a create may have written.
    unlink((libPath() + "/.tglib").c_str());
    return 0;
}
