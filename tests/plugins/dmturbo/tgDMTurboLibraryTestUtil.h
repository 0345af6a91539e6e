// A library opened or created through the plug-in as the library-management
// layer drives it, against real library servers that the plug-in starts.
#ifndef TG_DMTURBO_LIBRARYTESTUTIL_H
#define TG_DMTURBO_LIBRARYTESTUTIL_H

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tgDMTurboException.h"
#include "tgDMTurboLibServer.h"
#include "tgDMTurboMsgTable.h"
#include "tgDMTurboPlugInTestUtil.h"

namespace tgDMTurboTest {

// A library through one plug-in object, with an access object of kind
// Access (recording or counting).
template <class Access>
class BasicLibrary {
public:
    explicit BasicLibrary(const std::string& path, tgPlugIn::tgLibModeEnum mode = tgPlugIn::cSharedMode,
                          const std::vector<std::pair<std::string, std::string>>& given = {})
        : access(new Access), holder(access), p(new tgDMTurbo::PlugIn), lib(p)
    {
        auto list = attrs(given);
        p->init("lib", path.c_str(), mode, path.c_str(), access, list.get());
    }

    void create()
    {
        p->libPreCreate();
        p->libPostCreate();
    }
    void open()
    {
        p->libPreOpen();
        p->libPostOpen();
    }
    void close()
    {
        while (p->getAccessCount() > 0)
            p->releaseAccess();
        p->libPreClose();
    }

    // A cell with one cell view and its primary file, holding text.
    void addCellView(const std::string& cell, const std::string& text)
    {
        p->cellCreate(cell.c_str());
        p->viewCreate("layout", "maskLayout");
        p->cellViewCreate(cell.c_str(), "layout", "maskLayout");
        auto cv = cellView(cell);
        p->fileCreate("layout.tg", cv.get(), true);
        ScratchDir::write(dataPath(cell), text);
    }
    tgCommon::SPtr<tgPlugIn::ICellView> cellView(const std::string& cell)
    {
        tgCommon::SPtr<tgPlugIn::ICell> c(new tgPlugIn::Cell(cell.c_str(), nullptr));
        tgCommon::SPtr<tgPlugIn::IView> v(new tgPlugIn::View("layout", "maskLayout", nullptr));
        return new tgPlugIn::CellView(c.get(), v.get());
    }
    tgCommon::SPtr<tgPlugIn::IDMFile> primary(const std::string& cell)
    {
        auto cv = cellView(cell);
        return new tgPlugIn::DMFile(cv.get(), "layout.tg", nullptr, true, false, nullptr, false, false);
    }
    std::string dataPath(const std::string& cell)
    {
        tgCommon::IString* path = nullptr;
        p->getPath(primary(cell).get(), path);
        std::string relative = path->str();
        path->release();
        return p->getDataFiles().getLibPath() + "/" + relative;
    }
    bool saw(const std::string& call) const
    {
        for (const std::string& c : access->calls)
            if (c == call)
                return true;
        return false;
    }

    Access* access;
    tgCommon::SPtr<tgPlugIn::IDMAccess> holder;
    tgDMTurbo::PlugIn* p;
    tgCommon::SPtr<tgPlugIn::ILib> lib;
};

// A recorded library whose server, when this process starts it, logs every
// request.
class Library : public BasicLibrary<FakeAccess> {
public:
    explicit Library(const std::string& path, tgPlugIn::tgLibModeEnum mode = tgPlugIn::cSharedMode,
                     const std::vector<std::pair<std::string, std::string>>& given = {{"serverLogVerbosity", "2"}})
        : BasicLibrary<FakeAccess>(path, mode, given)
    {
    }
};

// Runs body in a child process that reports through a pipe; returns what it
// wrote (its verdict lines). The child starts with no server connection of
// the parent's: a process has its own.
template <class Body>
std::string inChild(Body&& body, int* status = nullptr)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        tgDMTurbo::LibServerMgr::get().clear();
        std::string out;
        const tgTest::tgThrown thrown = tgTest::tgCatch([&] { out = body(); });
        if (thrown.carrier != tgTest::tgMsgCarrier::none)
            out = "exception " + tgTest::tgDescribe(thrown);
        ssize_t ignored = write(pipeFds[1], out.data(), out.size());
        (void)ignored;
        _exit(0);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int s = 0;
    waitpid(child, &s, 0);
    if (status)
        *status = s;
    return text;
}

}  // namespace tgDMTurboTest

#endif
