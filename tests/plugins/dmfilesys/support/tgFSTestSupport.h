// Shared pieces of the file-system back-end tests: scratch directories, a
// fake of the library side's access object, plug-in objects built from
// names, the lock daemon run as a test's own, child processes and a
// recording message sink.
#ifndef TG_FSTESTSUPPORT_H
#define TG_FSTESTSUPPORT_H

#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <tuple>
#include <vector>

#include "ArrayIter.h"
#include "DMObject.h"
#include "IDMAccess.h"
#include "ILib.h"
#include "IPlugInMessage.h"
#include "PlugInBase.h"
#include "SPtr.h"

namespace tgDMFileSys {
class tgDMFileSysComp;
}

namespace tgFSTest {

using tgCommon::SPtr;

// A directory under /tmp removed with its contents at the end.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string path(const std::string& relative = std::string()) const;
    void write(const std::string& relative, const std::string& text) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    void mkdir(const std::string& relative) const;
    // Names of the entries of a directory, sorted.
    std::vector<std::string> list(const std::string& relative = std::string()) const;

    std::string dir;
};

// The library side as the plug-in sees it: the objects the plug-in reported
// are kept by name, and every call is logged ("add cell inv", "destroy
// cellView inv layout maskLayout", "add file inv/layout maskLayout primary").
class FakeAccess : public tgCommon::PlugInBase<tgPlugIn::IDMAccess> {
public:
    explicit FakeAccess(const std::string& libName) : m_libName(libName) {}

    void add(tgPlugIn::IDMObject* object, bool onlyIfMissing) override;
    void addLeader(tgPlugIn::IDMFile* follower) override;
    void create(tgPlugIn::IDMObject*) override {}
    void destroy(tgPlugIn::IDMObject* object) override;
    void getMappedName(uint32_t from, const char* name, uint32_t to, tgCommon::IString*& out) override;
    SPtr<tgPlugIn::IDMLib> getDMLib() override;

    // Objects carrying what this fake knows of them (cell views, files).
    SPtr<tgPlugIn::ICell> cell(const std::string& name);
    SPtr<tgPlugIn::IView> view(const std::string& name, const std::string& viewType);
    SPtr<tgPlugIn::ICellView> cellView(const std::string& cell, const std::string& view, const std::string& viewType);

    typedef std::tuple<std::string, std::string, std::string> CellViewName;
    std::vector<std::string> log;
    std::set<std::string> cells;
    std::set<std::pair<std::string, std::string>> views;
    std::set<CellViewName> cellViews;
    // Owner ("" the library, "inv" a cell, "inv/layout" a cell view) ->
    // file name -> primary.
    std::map<std::string, std::map<std::string, bool>> files;
    bool libOpen = true;

private:
    SPtr<tgPlugIn::IDMFileIter> filesOf(const std::string& owner);
    SPtr<tgPlugIn::ICellViewIter> cellViewsWhere(const std::function<bool(const CellViewName&)>& pick);
    std::string m_libName;
};

// Plug-in objects made from names only.
SPtr<tgPlugIn::ICell> makeCell(const std::string& name);
SPtr<tgPlugIn::IView> makeView(const std::string& name, const std::string& viewType);
SPtr<tgPlugIn::ICellView> makeCellView(const std::string& cell, const std::string& view, const std::string& viewType);
SPtr<tgPlugIn::IDMLib> makeLib(const std::string& name);
SPtr<tgPlugIn::IDMFile> makeFile(tgPlugIn::IDMObject* owner, const std::string& name, bool primary = false,
                                 tgPlugIn::IDMFile* leader = nullptr, tgCommon::IBase* followers = nullptr);
// A follower iterator over files, for leaders.
SPtr<tgPlugIn::IDMFileIter> makeFileIter(const std::vector<SPtr<tgPlugIn::IDMFile>>& files);
typedef tgCommon::ArrayIter<tgPlugIn::IAttrIter, SPtr<tgPlugIn::IAttr>> AttrArray;
SPtr<AttrArray> makeAttrs(const std::vector<std::pair<std::string, std::string>>& attrs);
std::vector<std::pair<std::string, std::string>> readAttrs(tgPlugIn::IAttrIter* attrs);

// A component made through the plug-in manager and initialised for the
// library at path.
struct Library {
    Library(const std::string& path, tgPlugIn::tgLibModeEnum mode = tgPlugIn::cSharedMode,
            const std::vector<std::pair<std::string, std::string>>& attrs = {}, const std::string& writePath = "");

    SPtr<FakeAccess> access;
    SPtr<tgPlugIn::ILib> lib;
    tgDMFileSys::tgDMFileSysComp* comp;
    std::string path;
};

// The plug-in string's text; "" for none. Releases the reference.
std::string take(tgCommon::IString* text);

// The lock daemon of the kit, run by a test: started with its arguments (and
// a script, when given); it is ready when start returns.
class Daemon {
public:
    static std::string programPath();
    void start(const std::vector<std::string>& args, const std::string& script = std::string());
    void stop();
    ~Daemon() { stop(); }
    // The requests it logged (scripts with "log").
    std::vector<std::string> requests() const;

    pid_t pid = -1;
    Scratch files;
};

// Runs body in a child process, which exits with its result.
pid_t runChild(const std::function<int()>& body);
// The child's exit status; -1 when it did not exit normally.
int waitChild(pid_t pid);

// Records what plug-ins report.
class Sink : public tgCommon::PlugInBase<tgPlugIn::IPlugInMessage> {
public:
    void notifyInfo(const SPtr<tgCommon::IString>& message, const SPtr<tgCommon::IString>& source) override;
    void notifyWarning(const SPtr<tgCommon::IString>& message, const SPtr<tgCommon::IString>& source) override;

    std::vector<std::string> infos;
    std::vector<std::string> warnings;
};

}  // namespace tgFSTest

#endif
