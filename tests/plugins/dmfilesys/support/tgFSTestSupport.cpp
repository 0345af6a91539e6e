#include "tgFSTestSupport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "IException.h"
#include "StringImp.h"
#include "tgDMFileSysComp.h"
#include "tgException.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgPlugInMgr.h"
#include "tgUnixNS.h"
#include "tgWinNS.h"

namespace tgFSTest {

using namespace tgPlugIn;

namespace {

std::string textOf(const StringResult& text)
{
    return text && text->str() ? text->str() : "";
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    // Directories made read-only by a test are opened up again first.
    chmod(path, 0700);
    return remove(path);
}

void openUp(const std::string& dir)
{
    chmod(dir.c_str(), 0700);
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info;
        std::string path = dir + "/" + name;
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            openUp(path);
    }
    closedir(d);
}

template <class I>
SPtr<I> as(tgCommon::IBase* object)
{
    void* out = nullptr;
    if (object->queryInterface(I::getId(), &out) != tgCommon::IBase::cOK)
        return SPtr<I>();
    SPtr<I> held(static_cast<I*>(out));
    static_cast<I*>(out)->release();
    return held;
}

const Tesselgrid_4::tgNameSpace& nameSpace(uint32_t selector)
{
    static Tesselgrid_4::tgNativeNS native;
    static Tesselgrid_4::tgUnixNS unix;
    static Tesselgrid_4::tgWinNS windows;
    if (selector == IDMAccess::cWindowsNS)
        return windows;
    if (selector == IDMAccess::cUnixNS)
        return unix;
    return native;
}

// Owner key of a file's parent: "" library, "cell", "cell/view".
std::string ownerKey(IDMObject* owner)
{
    if (!owner || owner->isLib())
        return "";
    if (owner->isCell())
        return textOf(as<ICell>(owner)->getName());
    if (owner->isCellView()) {
        SPtr<ICellView> cv = as<ICellView>(owner);
        return textOf(cv->getCellName()) + "/" + textOf(cv->getViewName());
    }
    if (owner->isView())
        return "view:" + textOf(as<IView>(owner)->getName());
    return "?";
}

template <class Iter, class I>
SPtr<Iter> iterOf(const std::vector<SPtr<I>>& items)
{
    auto* iter = new tgCommon::ArrayIter<Iter, SPtr<I>>(static_cast<unsigned>(items.size() + 1));
    SPtr<Iter> held(iter);
    for (const SPtr<I>& item : items)
        iter->add(item.get());
    return held;
}

}  // namespace

// ------------------------------------------------------------ Scratch

Scratch::Scratch()
{
    char templ[] = "/tmp/tgFSTestXXXXXX";
    dir = mkdtemp(templ);
}

Scratch::~Scratch()
{
    openUp(dir);
    nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string Scratch::path(const std::string& relative) const
{
    return relative.empty() ? dir : dir + "/" + relative;
}

void Scratch::write(const std::string& relative, const std::string& text) const
{
    std::ofstream(path(relative), std::ios::binary) << text;
}

std::string Scratch::read(const std::string& relative) const
{
    std::ifstream in(path(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Scratch::exists(const std::string& relative) const
{
    struct stat info;
    return lstat(path(relative).c_str(), &info) == 0;
}

void Scratch::mkdir(const std::string& relative) const
{
    ::mkdir(path(relative).c_str(), 0777);
}

std::vector<std::string> Scratch::list(const std::string& relative) const
{
    std::vector<std::string> names;
    DIR* d = opendir(path(relative).c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// ------------------------------------------------------------ FakeAccess

void FakeAccess::add(IDMObject* object, bool onlyIfMissing)
{
    std::string how = onlyIfMissing ? "" : " unchecked";
    if (object->isCell()) {
        std::string name = textOf(as<ICell>(object)->getName());
        cells.insert(name);
        log.push_back("add cell " + name + how);
    } else if (object->isView()) {
        SPtr<IView> v = as<IView>(object);
        views.insert({textOf(v->getName()), textOf(v->getViewType())});
        log.push_back("add view " + textOf(v->getName()) + " " + textOf(v->getViewType()) + how);
    } else if (object->isCellView()) {
        SPtr<ICellView> cv = as<ICellView>(object);
        CellViewName name{textOf(cv->getCellName()), textOf(cv->getViewName()), textOf(cv->getViewType())};
        cellViews.insert(name);
        cells.insert(std::get<0>(name));
        views.insert({std::get<1>(name), std::get<2>(name)});
        log.push_back("add cellView " + std::get<0>(name) + " " + std::get<1>(name) + " " + std::get<2>(name) + how);
    } else if (object->isDMFile()) {
        SPtr<IDMFile> f = as<IDMFile>(object);
        IDMObject* parent = nullptr;
        f->getParent(parent);
        SPtr<IDMObject> held(parent);
        if (parent)
            parent->release();
        std::string owner = ownerKey(parent);
        files[owner][textOf(f->getName())] = f->isPrimary();
        log.push_back("add file " + owner + " " + textOf(f->getName()) + (f->isPrimary() ? " primary" : "") + how);
    }
}

void FakeAccess::addLeader(IDMFile* follower)
{
    log.push_back("addLeader " + textOf(follower->getName()));
}

void FakeAccess::destroy(IDMObject* object)
{
    if (object->isCell()) {
        std::string name = textOf(as<ICell>(object)->getName());
        cells.erase(name);
        log.push_back("destroy cell " + name);
    } else if (object->isView()) {
        log.push_back("destroy view " + textOf(as<IView>(object)->getName()));
    } else if (object->isCellView()) {
        SPtr<ICellView> cv = as<ICellView>(object);
        CellViewName name{textOf(cv->getCellName()), textOf(cv->getViewName()), textOf(cv->getViewType())};
        cellViews.erase(name);
        log.push_back("destroy cellView " + std::get<0>(name) + " " + std::get<1>(name) + " " + std::get<2>(name));
    } else {
        log.push_back("destroy file " + textOf(as<IDMFile>(object)->getName()));
    }
}

void FakeAccess::getMappedName(uint32_t from, const char* name, uint32_t to, tgCommon::IString*& out)
{
    Tesselgrid_4::tgScalarName scalar(nameSpace(from), name);
    Tesselgrid_4::tgString text;
    scalar.get(nameSpace(to), text);
    out = new tgCommon::StringImp(text.getData());
    out->addRef();
}

SPtr<IDMFileIter> FakeAccess::filesOf(const std::string& owner)
{
    std::vector<SPtr<IDMFile>> items;
    for (const auto& entry : files[owner])
        items.push_back(makeFile(nullptr, entry.first, entry.second));
    return iterOf<IDMFileIter>(items);
}

SPtr<ICellViewIter> FakeAccess::cellViewsWhere(const std::function<bool(const CellViewName&)>& pick)
{
    std::vector<SPtr<ICellView>> items;
    for (const CellViewName& name : cellViews)
        if (pick(name))
            items.push_back(makeCellView(std::get<0>(name), std::get<1>(name), std::get<2>(name)));
    return iterOf<ICellViewIter>(items);
}

SPtr<IDMLib> FakeAccess::getDMLib()
{
    if (!libOpen)
        return SPtr<IDMLib>();
    std::vector<SPtr<ICell>> cellItems;
    for (const std::string& name : cells)
        cellItems.push_back(makeCell(name));
    std::vector<SPtr<IView>> viewItems;
    for (const auto& v : views)
        viewItems.push_back(makeView(v.first, v.second));
    SPtr<ICellViewIter> all = cellViewsWhere([](const CellViewName&) { return true; });
    return SPtr<IDMLib>(new DMLib(m_libName.c_str(), iterOf<ICellIter>(cellItems).get(),
                                  iterOf<IViewIter>(viewItems).get(), all.get(), filesOf("").get()));
}

SPtr<ICell> FakeAccess::cell(const std::string& name)
{
    SPtr<ICellViewIter> mine = cellViewsWhere([&](const CellViewName& cv) { return std::get<0>(cv) == name; });
    return SPtr<ICell>(new Cell(name.c_str(), nullptr, mine.get(), filesOf(name).get()));
}

SPtr<IView> FakeAccess::view(const std::string& name, const std::string& viewType)
{
    SPtr<ICellViewIter> mine = cellViewsWhere(
        [&](const CellViewName& cv) { return std::get<1>(cv) == name && std::get<2>(cv) == viewType; });
    return SPtr<IView>(new View(name.c_str(), viewType.c_str(), nullptr, mine.get()));
}

SPtr<ICellView> FakeAccess::cellView(const std::string& cellName, const std::string& viewName,
                                     const std::string& viewType)
{
    return SPtr<ICellView>(new CellView(makeCell(cellName).get(), makeView(viewName, viewType).get(),
                                        filesOf(cellName + "/" + viewName).get()));
}

// ------------------------------------------------------------ objects

SPtr<ICell> makeCell(const std::string& name)
{
    return SPtr<ICell>(new Cell(name.c_str(), nullptr));
}

SPtr<IView> makeView(const std::string& name, const std::string& viewType)
{
    return SPtr<IView>(new View(name.c_str(), viewType.c_str(), nullptr));
}

SPtr<ICellView> makeCellView(const std::string& cell, const std::string& view, const std::string& viewType)
{
    return SPtr<ICellView>(new CellView(makeCell(cell).get(), makeView(view, viewType).get()));
}

SPtr<IDMLib> makeLib(const std::string& name)
{
    return SPtr<IDMLib>(new DMLib(name.c_str()));
}

SPtr<IDMFile> makeFile(IDMObject* owner, const std::string& name, bool primary, IDMFile* leader,
                       tgCommon::IBase* followers)
{
    return SPtr<IDMFile>(new DMFile(owner, name.c_str(), leader, primary, followers != nullptr, followers, false,
                                    false));
}

SPtr<IDMFileIter> makeFileIter(const std::vector<SPtr<IDMFile>>& files)
{
    return iterOf<IDMFileIter>(files);
}

SPtr<AttrArray> makeAttrs(const std::vector<std::pair<std::string, std::string>>& attrs)
{
    SPtr<AttrArray> out(new AttrArray(4));
    for (const auto& attr : attrs)
        out->add(new DMAttr(attr.first.c_str(), attr.second.c_str()));
    return out;
}

std::vector<std::pair<std::string, std::string>> readAttrs(IAttrIter* attrs)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!attrs)
        return out;
    attrs->reset();
    IAttr* attr = nullptr;
    while (attrs->next(attr)) {
        out.push_back({textOf(attr->getName()), textOf(attr->getValue())});
        attr->release();
    }
    return out;
}

Library::Library(const std::string& libPath, tgLibModeEnum mode,
                 const std::vector<std::pair<std::string, std::string>>& attrs, const std::string& writePath)
    : access(new FakeAccess("mylib")), path(libPath)
{
    void* made = nullptr;
    tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance("tgDMFileSys", nullptr, IID_ILib, &made);
    lib = static_cast<ILib*>(made);
    lib->release();
    comp = dynamic_cast<tgDMFileSys::tgDMFileSysComp*>(lib.get());
    SPtr<AttrArray> list = makeAttrs(attrs);
    lib->init("mylib", libPath.c_str(), mode, writePath.empty() ? libPath.c_str() : writePath.c_str(), access.get(),
              list.get());
}

std::string take(tgCommon::IString* text)
{
    if (!text)
        return "";
    std::string out = text->str() ? text->str() : "";
    text->release();
    return out;
}

// ------------------------------------------------------------ Daemon

std::string Daemon::programPath()
{
    return std::string(TG_STAGE_BIN_DIR) + "/tgFSLockD";
}

void Daemon::start(const std::vector<std::string>& args, const std::string& script)
{
    std::vector<std::string> vector = {programPath(), "--pidfile", files.path("pid")};
    if (!script.empty()) {
        files.write("script", script);
        vector.push_back("--script");
        vector.push_back(files.path("script"));
    }
    vector.insert(vector.end(), args.begin(), args.end());
    pid_t starter = fork();
    if (starter == 0) {
        std::vector<char*> argv;
        for (std::string& arg : vector)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = waitChild(starter);
    if (status != 0)
        throw std::runtime_error("tgFSLockD did not start: status " + std::to_string(status));
    pid = std::stoi(files.read("pid"));
}

void Daemon::stop()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // The test process is the namespace's first process: the detached
    // daemon is its child now.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::vector<std::string> Daemon::requests() const
{
    std::vector<std::string> out;
    std::istringstream in(files.read("log"));
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// ------------------------------------------------------------ processes

pid_t runChild(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    return pid;
}

int waitChild(pid_t pid)
{
    int status = 0;
    pid_t got;
    do
        got = waitpid(pid, &status, 0);
    while (got < 0 && errno == EINTR);
    if (got < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// ------------------------------------------------------------ Sink

void Sink::notifyInfo(const SPtr<tgCommon::IString>& message, const SPtr<tgCommon::IString>& source)
{
    infos.push_back(textOf(source) + ": " + textOf(message));
}

void Sink::notifyWarning(const SPtr<tgCommon::IString>& message, const SPtr<tgCommon::IString>& source)
{
    warnings.push_back(textOf(source) + ": " + textOf(message));
}

}  // namespace tgFSTest
