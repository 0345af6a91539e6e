// A plug-in object on a library directory with a recording access object, and
// helpers that read its log and the frames it sent.
#ifndef TG_DMTURBO_PLUGINTESTUTIL_H
#define TG_DMTURBO_PLUGINTESTUTIL_H

#include <string>
#include <vector>

#include "ArrayIter.h"
#include "DMObject.h"
#include "tgDMTurboAction.h"
#include "tgDMTurboFakes.h"
#include "tgDMTurboLockDaemon.h"
#include "tgDMTurboPlugIn.h"
#include "tgDMTurboTestUtil.h"

namespace tgDMTurboTest {

// A lock daemon that is always there in version 1, for tests about
// something else.
class QuietLockDaemon : public tgDMTurbo::LockDaemon {
public:
    bool isActive(const char*) override { return true; }
    void start() override {}
    void terminate(const char*) override {}
    int32_t getVersion(const char*) override { return 1; }
    Liveness isProcessAlive(const char*, uint32_t) override { return alive; }
    Liveness alive = cAlive;
};

typedef tgCommon::ArrayIter<tgPlugIn::IAttrIter, tgCommon::SPtr<tgPlugIn::IAttr>> AttrArray;

inline tgCommon::SPtr<tgPlugIn::IAttrIter> attrs(const std::vector<std::pair<std::string, std::string>>& list)
{
    auto* a = new AttrArray;
    tgCommon::SPtr<tgPlugIn::IAttrIter> held(a);
    for (const auto& p : list)
        a->add(new tgPlugIn::DMAttr(p.first.c_str(), p.second.c_str()));
    return held;
}

inline std::vector<std::string> attrList(tgPlugIn::IAttrIter* iter)
{
    std::vector<std::string> out;
    tgPlugIn::IAttr* a = nullptr;
    while (iter->next(a)) {
        out.push_back(std::string(a->getName()->str()) + "=" + a->getValue()->str());
        a->release();
    }
    iter->release();
    return out;
}

// The plug-in's log as lines: operation, layout in hex, then the words as
// texts (the data-file number of an add as "#n").
inline std::vector<std::string> logLines(tgDMTurbo::PlugIn& p)
{
    struct Lister : tgDMTurbo::VLogRun {
        tgDMTurbo::StringTbl* strings;
        std::vector<std::string> lines;
        void execute(char op, char layout, uint32_t* words) override
        {
            uint8_t l = static_cast<uint8_t>(layout);
            char head[8];
            snprintf(head, sizeof head, "%c%02X", op, l);
            std::string line = head;
            for (unsigned i = 0; i < tgDMTurbo::Action::getNumStr(op, l); ++i)
                line += tgDMTurbo::Action::isNumberWord(op, l, i) ? " #" + std::to_string(words[i])
                                                                   : " " + (*strings)[words[i]];
            lines.push_back(line);
        }
    } lister;
    lister.strings = &p.getStrings();
    tgDMTurbo::DMLog& log = p.getLog();
    uint32_t position = log.getPosition();
    log.setPosition(0);
    tgDMTurbo::DMLog::execute(log, log.getSize(), &lister);
    log.setPosition(position);
    return lister.lines;
}

// The message names of the frames a channel was given.
inline std::vector<std::string> sentNames(const std::string& sent)
{
    std::vector<std::string> names;
    size_t at = 0;
    while (at + 8 <= sent.size()) {
        uint32_t length = tgDMTurbo::getU32(sent.data() + at);
        const char* name = tgDMTurbo::MsgName::get(tgDMTurbo::getU32(sent.data() + at + 4));
        names.push_back(name ? name : "?");
        at += length < 8 ? 8 : length;
    }
    return names;
}

// One plug-in object, initialised on a library directory of the scratch
// directory and bound to a scripted channel instead of a server.
class PlugInFixture {
public:
    explicit PlugInFixture(const std::vector<std::pair<std::string, std::string>>& given = {},
                           tgPlugIn::tgLibModeEnum mode = tgPlugIn::cSharedMode)
    {
        previous = tgDMTurbo::LockDaemon::set(&daemon);
        libPath = dir / "lib";
        std::filesystem::create_directory(libPath);
        access = new FakeAccess;
        accessHolder = access;
        plugIn = new tgDMTurbo::PlugIn;
        plugIn->addRef();
        auto list = attrs(given);
        plugIn->init("lib", libPath.c_str(), mode, libPath.c_str(), access, given.empty() ? nullptr : list.get());
        plugIn->getMsg().setChannel(&channel);
    }
    ~PlugInFixture()
    {
        plugIn->release();
        tgDMTurbo::LockDaemon::set(previous);
    }
    PlugInFixture(const PlugInFixture&) = delete;
    PlugInFixture& operator=(const PlugInFixture&) = delete;

    tgDMTurbo::PlugIn& p() { return *plugIn; }

    // Objects described the way the library-management layer hands them in.
    tgCommon::SPtr<tgPlugIn::ICell> cell(const char* name) { return new tgPlugIn::Cell(name, nullptr); }
    tgCommon::SPtr<tgPlugIn::ICellView> cellView(const char* c, const char* v, const char* vt,
                                                 tgPlugIn::IDMFileIter* files = nullptr)
    {
        tgCommon::SPtr<tgPlugIn::ICell> cl(new tgPlugIn::Cell(c, nullptr));
        tgCommon::SPtr<tgPlugIn::IView> vw(new tgPlugIn::View(v, vt, nullptr));
        return new tgPlugIn::CellView(cl.get(), vw.get(), files);
    }
    tgCommon::SPtr<tgPlugIn::IDMFile> file(tgPlugIn::IDMObject* owner, const char* name, bool primary = false,
                                           tgPlugIn::IDMFile* leader = nullptr)
    {
        return new tgPlugIn::DMFile(owner, name, leader, primary, false, nullptr, false, false);
    }

    ScratchDir dir;
    std::string libPath;
    QuietLockDaemon daemon;
    tgDMTurbo::LockDaemon* previous;
    FakeAccess* access;
    tgCommon::SPtr<tgPlugIn::IDMAccess> accessHolder;
    tgDMTurbo::PlugIn* plugIn;
    ScriptChannel channel;
};

}  // namespace tgDMTurboTest

#endif
