#include "tgDMTurboPlugIn.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "DMObject.h"
#include "IDMAccess.h"
#include "IPlugInMessage.h"
#include "StringImp.h"
#include "tgBaseInit.h"
#include "tgDMTurboAction.h"
#include "tgDMTurboComponents.h"
#include "tgDMTurboDBIn.h"
#include "tgDMTurboException.h"
#include "tgDMTurboLibServer.h"
#include "tgDMTurboLockDaemon.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboObjectNames.h"
#include "tgDatabase.h"
#include "tgDir.h"
#include "tgException.h"
#include "tgPlugInError.h"

extern "C" void DMTurboExit();

namespace tgDMTurbo {

unsigned PlugIn::s_implicitAccessSeconds = 30;

namespace {

bool exitHandlerSetUp = false;

tgCommon::IString* newString(const std::string& text)
{
    tgCommon::IString* s = new tgCommon::StringImp(text.c_str());
    s->addRef();
    return s;
}

// Walks an iterator of interface pointers, one reference held per element.
template <class Iter, class Element, class F>
bool anyOf(Iter* iter, F&& f)
{
    tgCommon::SPtr<Iter> held = adopt(iter);
    if (!held)
        return false;
    held->reset();
    Element* e = nullptr;
    while (held->next(e)) {
        tgCommon::SPtr<Element> element = adopt(e);
        if (element && f(element.get()))
            return true;
    }
    return false;
}

bool isNonEmptyDir(const char* path)
{
    DIR* dir = opendir(path ? path : "");
    if (!dir)
        return false;
    bool empty = true;
    while (struct dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, "..")) {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return !empty;
}

bool isDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

}  // namespace

const char* PlugIn::getPlugInName()
{
    static const char* plugInName = "tgDMTurbo";
    return plugInName;
}

PlugIn::PlugIn()
    : m_refCount(0), m_server(nullptr), m_libKey(0xFFFFFFFF), m_log(256), m_strings(&m_masterStrings),
      m_accessCount(0), m_libMode(tgPlugIn::cSharedMode), m_exclusive(0), m_accessLevel(tgPlugIn::cReadAccess),
      m_sink(nullptr), m_renaming(nullptr)
{
    // The lock daemon of this host tells other hosts whether this host's
    // processes live. One that this process did not start is never told to
    // end, whatever version it reports: other processes rely on it.
    LockDaemon& daemon = LockDaemon::get();
    if (!daemon.isActive(nullptr)) {
        try {
            daemon.start();
        } catch (const Tesselgrid_4::tgException&) {
            // Without a daemon other hosts cannot ask about this one.
        }
    } else if (daemon.getVersion(nullptr) != 1) {
        if (LockDaemon::s_startedByThisProcess) {
            daemon.terminate(nullptr);
            try {
                daemon.start();
            } catch (const Tesselgrid_4::tgException&) {
            }
        } else {
            m_notes.push_back("The lock daemon of this host answers with a version other than 1.");
        }
    }
}

PlugIn::~PlugIn()
{
    if (m_server)
        m_server->release();
    m_attrs.releaseVersionControl();
}

tgCommon::IBase::Status PlugIn::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (iid == tgCommon::IID_IBase || iid == tgPlugIn::IID_ILib)
        *out = static_cast<tgPlugIn::ILib*>(this);
    else if (iid == tgPlugIn::IID_ILocking)
        *out = static_cast<tgPlugIn::ILocking*>(this);
    else if (iid == tgPlugIn::IID_IAccessControl)
        *out = static_cast<tgPlugIn::IAccessControl*>(this);
    else if (iid == tgPlugIn::IID_IDMSystemCaps)
        *out = static_cast<tgPlugIn::IDMSystemCaps*>(this);
    else
        *out = nullptr;
    if (*out) {
        addRef();
        return cOK;
    }
    if (m_attrs.hasVersionControl()) {
        Status status = m_attrs.queryVersionControl(iid, out);
        if (status != cNoInterface)
            return status;
    }
    if (m_server) {
        Status status = m_server->queryInterface(iid, out);
        if (status != cNoInterface)
            return status;
    }
    *out = nullptr;
    return cNoInterface;
}

uint64_t PlugIn::addRef()
{
    return static_cast<uint64_t>(m_refCount++);
}

uint64_t PlugIn::release()
{
    if (--m_refCount == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint64_t>(m_refCount);
}

void PlugIn::notify(const std::string& note)
{
    if (!m_sink) {
        m_notes.push_back(note);
        return;
    }
    tgCommon::SPtr<tgCommon::IString> message(new tgCommon::StringImp(note.c_str()));
    tgCommon::SPtr<tgCommon::IString> source(new tgCommon::StringImp(getPlugInName()));
    m_sink->notifyWarning(message, source);
}

void PlugIn::setPlugInMessage(tgPlugIn::IPlugInMessage* sink)
{
    m_sink = sink;
    std::vector<std::string> notes;
    notes.swap(m_notes);
    for (const std::string& note : notes)
        notify(note);
}

// ---------------------------------------------------------------- open, create, close

void PlugIn::init(const char* libName, const char* libPath, tgPlugIn::tgLibModeEnum mode, const char* writePath,
                  tgPlugIn::IDMAccess* access, tgPlugIn::IAttrIter* attrs)
{
    atBoundary([&] {
        m_procInfo.setThisProcess();
        m_libName = libName ? libName : "";
        m_libPath = libPath ? libPath : "";
        m_writePath = writePath ? writePath : "";
        m_exclusive = 0;
        m_libMode = mode;
        m_dmAccess = access;
        m_attrs.init(m_libName, m_libPath, access, attrs, static_cast<tgPlugIn::ILib*>(this));
        for (const std::string& note : m_attrs.getWarnings())
            notify(note);
        m_attrs.getWarnings().clear();
        m_files.setLibPath(m_libPath);
        m_files.setWritePath(m_writePath);
        m_files.setMaxFilesPerDataDir(m_attrs.maxFilesPerDataDir);
        if (!exitHandlerSetUp) {
            exitHandlerSetUp = true;
            atexit(DMTurboExit);
        }
    });
}

bool PlugIn::libExists(const char* path)
{
    return atBoundary([&] { return isNonEmptyDir(path); });
}

std::string PlugIn::wirePath() const
{
    return absolute(m_libPath);
}

void PlugIn::setServer(LibServer* server)
{
    if (server)
        server->addRef();
    if (m_server)
        m_server->release();
    m_server = server;
    m_msg.setChannel(server);
}

void PlugIn::takeServer()
{
    ServerInfo& info = m_attrs.serverInfo;
    if (!info.libPath.empty() && info.libPath[0] != '/')
        info.libPath = absolute(info.libPath);
    LibServer* server = LibServer::get(wirePath(), info, m_attrs.logFileName, static_cast<uint32_t>(m_attrs.logVerbosity));
    setServer(server);
    server->release();
}

void PlugIn::libPreCreate()
{
    bool madeDir = false;
    try {
        if (isNonEmptyDir(m_libPath.c_str()))
            throw Error(tgcTurboLibExists, m_libPath.c_str());
        if (!isDirectory(m_libPath)) {
            Tesselgrid_4::tgDir(m_libPath.c_str()).create();
            madeDir = true;
        }
        if (!m_server)
            takeServer();
    } catch (...) {
        if (madeDir)
            rmdir(m_libPath.c_str());
        atBoundary([] { throw; });
    }
}

void PlugIn::takeLibKey()
{
    m_msg.request();
    m_msg.readReply([&](Stream& s) { s >> m_libKey; });
}

void PlugIn::takeExclusiveHold()
{
    char granted = 0;
    m_msg.set(cLibExclusiveAccess) << m_libKey;
    m_msg.request();
    m_msg.readReply([&](Stream& s) { s >> granted; });
    if (!granted)
        throw Error(tgcTurboExclusiveDenied, m_libPath.c_str());
}

void PlugIn::libPostCreate()
{
    atBoundary([&] {
        m_msg.set(cLibCreate) << m_libName << wirePath() << m_attrs.maxFilesPerDataDir;
        takeLibKey();
        if (m_libMode == tgPlugIn::cNonSharedMode) {
            takeExclusiveHold();
            m_exclusive = 1;
        }
        m_attrs.createAttrFile();
    });
}

void PlugIn::libPreOpen()
{
    atBoundary([&] {
        if (!isNonEmptyDir(m_libPath.c_str()))
            throw Error(tgcTurboLibNotFound, m_libPath.c_str());
        if (!m_server)
            takeServer();
    });
}

void PlugIn::libPostOpen()
{
    atBoundary([&] {
        m_msg.set(cLibOpen) << m_libName << wirePath();
        takeLibKey();
        if (m_libMode == tgPlugIn::cNonSharedMode) {
            takeExclusiveHold();
            // Loads the library's contents once; later access sends nothing.
            getAccess(tgPlugIn::cReadAccess, 0);
            releaseAccess();
            m_exclusive = 1;
        }
        // Cache files of processes that are gone, in the library directory
        // and in every data directory.
        m_files.removeStaleCaches([this](const tgCommon::ProcInfo& process) { return alive(process); });
    });
}

void PlugIn::libPreClose()
{
    atBoundary([&] {
        if (m_exclusive)
            updateServer();
        try {
            m_msg.set(cLibClose) << m_libKey;
            m_msg.request();
        } catch (const Exception&) {
            // The server forgets the key with the connection anyway.
        }
    });
}

// ---------------------------------------------------------------- access and the log

void PlugIn::updateServer()
{
    if (m_log.getSize() == 0 && m_strings.getSize() == 0)
        return;
    m_msg.set(cSendData) << m_libKey;
    m_strings.strmOut(m_msg, 0);
    m_log.strmOut(m_msg);
    m_msg.request();
    uint32_t ignored = 0;
    m_msg.readReply([&](Stream& s) { s >> ignored; });
    m_strings.updateMaster();
    m_log.clear(0);
}

bool PlugIn::getAccess(tgPlugIn::tgLibAccessEnum level, uint32_t timeout)
{
    return atBoundary([&] {
        if (m_exclusive) {
            ++m_accessCount;
            return true;
        }
        if (m_accessCount > 0) {
            if (level > m_accessLevel)
                return false;
            ++m_accessCount;
            return true;
        }
        // The level asked for travels to the server, which decides with it.
        m_msg.set(cGetAccess) << m_libKey << timeout << static_cast<uint32_t>(level);
        m_msg.request(timeout);
        char status = 0;
        m_msg.readReply([&](Stream& s) { s >> status; });
        if (status == 0)
            return false;
        ++m_accessCount;
        m_accessLevel = level;
        if (status != 1)
            applyAccessReply(status);
        return true;
    });
}

void PlugIn::rebasePendingLog(const std::vector<std::vector<std::string>>& texts,
                              const std::vector<std::pair<char, uint8_t>>& heads)
{
    m_log.clear(0);
    for (size_t i = 0; i < heads.size(); ++i) {
        uint32_t words[Action::cMaxWords] = {};
        for (size_t w = 0; w < texts[i].size(); ++w)
            words[w] = Action::isNumberWord(heads[i].first, heads[i].second, static_cast<unsigned>(w))
                           ? static_cast<uint32_t>(std::stoul(texts[i][w]))
                           : m_strings[texts[i][w]];
        m_log << Action(heads[i].first, heads[i].second, words);
    }
}

void PlugIn::applyAccessReply(char status)
{
    // Records not sent yet name their strings by identifiers of the local
    // table, which the grant replaces: they are written again afterwards.
    std::vector<std::vector<std::string>> texts;
    std::vector<std::pair<char, uint8_t>> heads;
    if (m_log.getSize() > 0) {
        struct Reader : VLogRun {
            PlugIn* self;
            std::vector<std::vector<std::string>>* texts;
            std::vector<std::pair<char, uint8_t>>* heads;
            void execute(char op, char layout, uint32_t* words) override
            {
                uint8_t l = static_cast<uint8_t>(layout);
                std::vector<std::string> record;
                for (unsigned i = 0; i < Action::getNumStr(op, l); ++i)
                    record.push_back(Action::isNumberWord(op, l, i) ? std::to_string(words[i])
                                                                    : self->m_strings[words[i]]);
                texts->push_back(record);
                heads->emplace_back(op, l);
            }
        } reader;
        reader.self = this;
        reader.texts = &texts;
        reader.heads = &heads;
        m_log.setPosition(0);
        DMLog::execute(m_log, m_log.getSize(), &reader);
    }
    m_msg.readReply([&](Stream& s) {
        m_masterStrings.strmIn(s);
        m_strings.setMaster(&m_masterStrings);
        if (status == 2) {
            DBIn(m_masterStrings, m_dmAccess.get(), m_files).doLib(s);
        } else {
            uint32_t chunks;
            s >> chunks;
            s.requireItems(chunks, 8);
            for (uint32_t i = 0; i < chunks; ++i)
                DMLog::execute(s, this);
        }
    });
    if (!heads.empty())
        rebasePendingLog(texts, heads);
}

void PlugIn::releaseAccess()
{
    atBoundary([&] {
        if (m_accessCount <= 0)
            return;
        if (--m_accessCount > 0)
            return;
        m_accessLevel = tgPlugIn::cReadAccess;
        // The release goes out even when the log could not: the server must
        // not count this client as holding the library.
        try {
            updateServer();
        } catch (...) {
            try {
                m_msg.set(cReleaseAccess) << m_libKey;
                m_msg.request();
            } catch (const Exception&) {
            }
            throw;
        }
        m_msg.set(cReleaseAccess) << m_libKey;
        m_msg.request();
    });
}

void PlugIn::logAction(const Action& action)
{
    m_log << action;
}

// ---------------------------------------------------------------- locks

bool PlugIn::lockRequest(uint32_t id, tgPlugIn::IDMFile* file, uint32_t& code)
{
    std::vector<uint32_t> words;
    encode(file, words);
    // Names new to the server, or changes not sent yet, go first; sending
    // them needs the library's access.
    bool implicit = false;
    if ((m_log.getSize() > 0 || m_strings.getSize() > 0) && m_accessCount == 0) {
        if (!getAccess(tgPlugIn::cReadAccess, s_implicitAccessSeconds))
            return false;
        implicit = true;
        words.clear();
        encode(file, words);
    }
    try {
        updateServer();
        m_msg.set(id) << m_libKey;
        for (uint32_t w : words)
            m_msg << w;
        m_msg.request();
        if (id != cUnlockObj)
            m_msg.readReply([&](Stream& s) { s >> code; });
    } catch (...) {
        if (implicit)
            releaseAccess();
        throw;
    }
    if (implicit)
        releaseAccess();
    return true;
}

bool PlugIn::lock(tgPlugIn::IDMFile* file)
{
    return atBoundary([&] {
        if (m_exclusive)
            return true;
        uint32_t code = 0;
        return lockRequest(cLockObj, file, code) && code == 78;
    });
}

void PlugIn::unlock(tgPlugIn::IDMFile* file)
{
    atBoundary([&] {
        if (m_exclusive)
            return;
        uint32_t code = 0;
        lockRequest(cUnlockObj, file, code);
    });
}

uint32_t PlugIn::fileLockStatus(tgPlugIn::IDMFile* file)
{
    if (m_exclusive)
        return tgPlugIn::cLockedByCurrentProcess;
    uint32_t code = 0;
    if (!lockRequest(cGetLockStatus, file, code))
        return tgPlugIn::cLockedByForeignProcess;
    return code == 83 ? tgPlugIn::cNotLocked : code == 82 ? tgPlugIn::cLockedByCurrentProcess
                                                          : tgPlugIn::cLockedByForeignProcess;
}

tgPlugIn::tgLockStatusEnum PlugIn::getLockStatus(tgPlugIn::IDMFile* file)
{
    return atBoundary([&] { return static_cast<tgPlugIn::tgLockStatusEnum>(fileLockStatus(file)); });
}

bool PlugIn::alive(const tgCommon::ProcInfo& process)
{
    if (process.isHostNameEmpty())
        return true;
    if (!strcmp(process.getHostName(), m_procInfo.getHostName()))
        return Tesselgrid_4::tgIsProcessActive(static_cast<unsigned>(process.getId()));
    // Only a daemon that says so makes a process dead: a cache file of a
    // live process must never be taken away.
    return LockDaemon::get().isProcessAlive(process.getHostName(), static_cast<uint32_t>(process.getId())) !=
           LockDaemon::cNotAlive;
}

// ---------------------------------------------------------------- names and replay

void PlugIn::encode(tgPlugIn::IDMObject* object, std::vector<uint32_t>& words)
{
    ObjectNames names;
    describeObject(object, names);
    if (names.kind == ObjectNames::cFile) {
        std::string name;
        describeFile(object, name, names);
        words.push_back(cTagFile);
        words.push_back(m_strings[name]);
    }
    static const uint32_t tags[] = {cTagLib, cTagCell, cTagView, cTagCellView};
    words.push_back(tags[names.kind]);
    for (unsigned i = 0; i < names.count(); ++i)
        words.push_back(m_strings[names.names[i]]);
}

tgPlugIn::IDMObject* PlugIn::getDMObj(unsigned kind, const uint32_t* names)
{
    tgPlugIn::IDMObject* object = nullptr;
    switch (kind) {
    case 1:
        object = new tgPlugIn::Cell(m_strings.cStrAt(names[0]), nullptr);
        break;
    case 2:
        object = new tgPlugIn::View(m_strings.cStrAt(names[0]), m_strings.cStrAt(names[1]), nullptr);
        break;
    case 3: {
        tgCommon::SPtr<tgPlugIn::ICell> cell(new tgPlugIn::Cell(m_strings.cStrAt(names[0]), nullptr));
        tgCommon::SPtr<tgPlugIn::IView> view(
            new tgPlugIn::View(m_strings.cStrAt(names[1]), m_strings.cStrAt(names[2]), nullptr));
        object = new tgPlugIn::CellView(cell.get(), view.get());
        break;
    }
    default:
        return nullptr;
    }
    object->addRef();
    return object;
}

void PlugIn::execute(char operation, char layout, uint32_t* words)
{
    uint8_t l = static_cast<uint8_t>(layout);
    unsigned kind = l & cLayoutKindMask;
    auto container = [&](const uint32_t* names) {
        tgCommon::SPtr<tgPlugIn::IDMObject> held;
        if (kind == 0) {
            tgCommon::SPtr<tgPlugIn::IDMLib> lib = m_dmAccess->getDMLib();
            held = lib.get();
        } else {
            held = adopt(getDMObj(kind, names));
        }
        return held;
    };
    auto describe = [&](tgPlugIn::IDMObject* owner, uint32_t name, bool primary, bool leader) {
        return tgCommon::SPtr<tgPlugIn::IDMFile>(new tgPlugIn::DMFile(owner, m_strings.cStrAt(name), nullptr,
                                                                      primary, leader, nullptr, false, false));
    };
    if (operation == 'l') {
        if (!(l & cLayoutFile))
            return;
        auto owner = container(words + 2);
        auto leader = describe(owner.get(), words[1], (l & cLayoutPrimary) != 0, true);
        tgCommon::SPtr<tgPlugIn::IDMFile> file(new tgPlugIn::DMFile(owner.get(), m_strings.cStrAt(words[0]),
                                                                    leader.get(), false, false, nullptr, false, false));
        m_dmAccess->addLeader(file.get());
        return;
    }
    if (l & cLayoutFile) {
        if (operation == 'a') {
            auto owner = container(words + 2);
            auto file = describe(owner.get(), words[0], (l & cLayoutPrimary) != 0, (l & cLayoutLeader) != 0);
            std::string name;
            ObjectNames ownerNames;
            describeFile(file.get(), name, ownerNames);
            // Another client's number: later numbers of this one come after it.
            m_files.noteNumber(FileNameRec(ownerNames, name), words[1]);
            m_dmAccess->add(file.get(), true);
        } else if (operation == 'r') {
            auto owner = container(words + 1);
            auto file = describe(owner.get(), words[0], (l & cLayoutPrimary) != 0, (l & cLayoutLeader) != 0);
            m_dmAccess->destroy(file.get());
        }
        return;
    }
    tgCommon::SPtr<tgPlugIn::IDMObject> object = adopt(getDMObj(kind, words));
    if (!object)
        return;
    if (operation == 'a')
        m_dmAccess->add(object.get(), true);
    else if (operation == 'r')
        m_dmAccess->destroy(object.get());
}

// ---------------------------------------------------------------- cells, views, cell views

void PlugIn::logNames(char operation, unsigned kind, const char* first, const char* second, const char* third)
{
    atBoundary([&] {
        ObjectNames names;
        names.kind = static_cast<ObjectNames::Kind>(kind);
        const char* given[] = {first, second, third};
        for (unsigned i = 0; i < kind; ++i)
            names.names[i] = given[i] ? given[i] : "";
        logAction(Action(operation, names, m_strings));
    });
}

void PlugIn::logObject(char operation, tgPlugIn::IDMObject* object)
{
    atBoundary([&] {
        ObjectNames names;
        describeObject(object, names);
        logAction(Action(operation, names, m_strings));
    });
}

void PlugIn::cellCreate(const char* cellName)
{
    logNames('a', ObjectNames::cCell, cellName);
}

void PlugIn::cellDestroy(tgPlugIn::ICell* cell)
{
    logObject('r', cell);
}

void PlugIn::viewCreate(const char* viewName, const char* viewType)
{
    logNames('a', ObjectNames::cView, viewName, viewType);
}

void PlugIn::viewDestroy(tgPlugIn::IView* view)
{
    logObject('r', view);
}

void PlugIn::cellViewCreate(const char* cellName, const char* viewName, const char* viewType)
{
    logNames('a', ObjectNames::cCellView, cellName, viewName, viewType);
}

void PlugIn::cellViewDestroy(tgPlugIn::ICellView* cellView)
{
    logObject('r', cellView);
}

void PlugIn::validateDestroy(tgPlugIn::IDMObject* object)
{
    if (m_exclusive)
        return;
    if (hasLockedFiles(object, true) || hasCacheFiles(object, true))
        throw Error(tgcTurboCannotDestroy);
}

void PlugIn::cellValidateDestroy(tgPlugIn::ICell* cell)
{
    atBoundary([&] { validateDestroy(cell); });
}

void PlugIn::viewValidateDestroy(tgPlugIn::IView* view)
{
    atBoundary([&] { validateDestroy(view); });
}

void PlugIn::cellViewValidateDestroy(tgPlugIn::ICellView* cellView)
{
    atBoundary([&] { validateDestroy(cellView); });
}

void PlugIn::fileValidateDestroy(tgPlugIn::IDMFile* file)
{
    atBoundary([&] { validateDestroy(file); });
}

void PlugIn::cellViewPreSetView(tgPlugIn::ICellView* cellView, tgPlugIn::IView* newView, tgPlugIn::IDMFile* file)
{
    atBoundary([&] {
        std::string cellName = tgPlugIn::StringResult(cellView->getCellName())->str();
        tgCommon::SPtr<tgPlugIn::ICell> cell(new tgPlugIn::Cell(cellName.c_str(), nullptr));
        tgCommon::SPtr<tgPlugIn::IView> view(
            new tgPlugIn::View(newView->getName()->str(), newView->getViewType()->str(), nullptr));
        tgCommon::SPtr<tgPlugIn::ICellView> moved(new tgPlugIn::CellView(cell.get(), view.get()));

        // The cell view's files, and its old primary.
        std::vector<tgCommon::SPtr<tgPlugIn::IDMFile>> files;
        tgPlugIn::IDMFileIter* iter = nullptr;
        cellView->getDMFiles(iter);
        anyOf<tgPlugIn::IDMFileIter, tgPlugIn::IDMFile>(iter, [&](tgPlugIn::IDMFile* f) {
            files.emplace_back(f);
            return false;
        });
        tgCommon::SPtr<tgPlugIn::IDMFile> oldPrimary;
        for (auto& f : files)
            if (f->isPrimary()) {
                oldPrimary = f;
                break;
            }
        tgCommon::SPtr<tgPlugIn::IDMFile> moving(file ? file : oldPrimary.get());

        // Everything is numbered and planned first; the data files move
        // next, and only when all of them have moved is the change logged.
        struct Move {
            std::string from, to;
        };
        std::vector<Move> moves;
        std::vector<Action> actions;
        ObjectNames movedNames;
        describeObject(moved.get(), movedNames);
        actions.emplace_back('a', movedNames, m_strings);
        tgCommon::SPtr<tgPlugIn::IDMFile> newPrimary;
        std::string movingName;
        if (moving) {
            bool leader = oldPrimary && oldPrimary->isLeader();
            newPrimary = new tgPlugIn::DMFile(moved.get(), newView->getViewType()->str(), nullptr, true, leader,
                                              nullptr, false, false);
            uint32_t number = m_files.numberFile(FileNameRec(newPrimary.get()));
            actions.emplace_back(newPrimary.get(), 'a', m_strings, number, nullptr);
            moves.push_back({m_files.getPath(moving.get()), m_files.relativePath(number)});
            if (leader) {
                tgPlugIn::IDMFileIter* followers = nullptr;
                oldPrimary->getFollowers(followers);
                anyOf<tgPlugIn::IDMFileIter, tgPlugIn::IDMFile>(followers, [&](tgPlugIn::IDMFile* f) {
                    tgCommon::SPtr<tgPlugIn::IDMFile> follower(new tgPlugIn::DMFile(
                        moved.get(), f->getName()->str(), newPrimary.get(), false, false, nullptr, false, false));
                    actions.emplace_back(follower.get(), 'l', m_strings, Action::cNoNumber, nullptr);
                    return false;
                });
            }
            actions.emplace_back(moving.get(), 'r', m_strings, Action::cNoNumber, nullptr);
            movingName = moving->getName()->str();
        }
        for (auto& f : files) {
            std::string name = f->getName()->str();
            if (moving && name == movingName)
                continue;
            tgCommon::SPtr<tgPlugIn::IDMFile> copy(
                new tgPlugIn::DMFile(moved.get(), name.c_str(), nullptr, false, false, nullptr, false, false));
            uint32_t number = m_files.numberFile(FileNameRec(copy.get()));
            actions.emplace_back(copy.get(), 'a', m_strings, number, nullptr);
            actions.emplace_back(f.get(), 'r', m_strings, Action::cNoNumber, nullptr);
            moves.push_back({m_files.getPath(f.get()), m_files.relativePath(number)});
        }
        ObjectNames oldNames;
        describeObject(cellView, oldNames);
        actions.emplace_back('r', oldNames, m_strings);

        // A data file that was never written has nothing to move; any other
        // failure puts back what moved and refuses the change.
        std::vector<const Move*> done;
        for (const Move& m : moves) {
            std::string from = m_libPath + "/" + m.from, to = m_libPath + "/" + m.to;
            if (rename(from.c_str(), to.c_str()) == 0) {
                done.push_back(&m);
                continue;
            }
            if (errno == ENOENT)
                continue;
            int failure = errno;
            for (auto it = done.rbegin(); it != done.rend(); ++it)
                rename((m_libPath + "/" + (*it)->to).c_str(), (m_libPath + "/" + (*it)->from).c_str());
            throw Tesselgrid_4::tgError(5, from.c_str(), to.c_str(), strerror(failure));
        }
        for (const Action& a : actions)
            logAction(a);
    });
}

// ---------------------------------------------------------------- files

void PlugIn::fileCreate(const char* name, tgPlugIn::IDMObject* owner, bool primary)
{
    atBoundary([&] {
        tgCommon::SPtr<tgPlugIn::IDMFile> file(
            new tgPlugIn::DMFile(owner, name, nullptr, primary, false, nullptr, false, false));
        uint32_t number = m_files.numberFile(FileNameRec(file.get()));
        logAction(Action(file.get(), 'a', m_strings, number, nullptr));
    });
}

void PlugIn::fileDestroy(tgPlugIn::IDMFile* file)
{
    atBoundary([&] { logAction(Action(file, 'r', m_strings, Action::cNoNumber, nullptr)); });
}

void PlugIn::filePostSetLeader(tgPlugIn::IDMFile* file)
{
    atBoundary([&] { logAction(Action(file, 'l', m_strings, Action::cNoNumber, nullptr)); });
}

void PlugIn::filePreSetName(tgPlugIn::IDMFile* file, const char*)
{
    atBoundary([&] {
        m_renaming = file;
        m_oldName = file->getName()->str();
    });
}

void PlugIn::filePostSetName(tgPlugIn::IDMFile* file)
{
    atBoundary([&] {
        if (file != m_renaming)
            return;
        m_renaming = nullptr;
        // The renamed file keeps its data: its number moves to the new name,
        // and other clients learn the change as an add and a remove.
        std::string newName;
        ObjectNames owner;
        describeFile(file, newName, owner);
        uint32_t number;
        if (newName == m_oldName || !m_files.findNumber(FileNameRec(owner, m_oldName), number))
            return;
        m_files.getFileNumMap().insert(FileNameRec(owner, newName), number);
        m_files.getFileNumMap().remove(FileNameRec(owner, m_oldName));
        tgPlugIn::IDMObject* parent = nullptr;
        file->getParent(parent);
        tgCommon::SPtr<tgPlugIn::IDMObject> heldParent = adopt(parent);
        tgCommon::SPtr<tgPlugIn::IDMFile> old(new tgPlugIn::DMFile(parent, m_oldName.c_str(), nullptr,
                                                                   file->isPrimary(), file->isLeader(), nullptr,
                                                                   false, false));
        logAction(Action(file, 'a', m_strings, number, nullptr));
        logAction(Action(old.get(), 'r', m_strings, Action::cNoNumber, nullptr));
    });
}

bool PlugIn::fileGetCache(tgPlugIn::IDMFile* file, tgCommon::IString*& cachePath)
{
    return atBoundary([&] {
        cachePath = nullptr;
        std::string path;
        if (!m_files.getCache(file, m_procInfo, path))
            return false;
        cachePath = newString(path);
        logAction(Action(file, 'g', m_strings, Action::cNoNumber, &m_procInfo));
        return true;
    });
}

void PlugIn::fileReleaseCache(tgPlugIn::IDMFile* file, const char* cachePath)
{
    atBoundary([&] {
        tgCommon::ProcInfo named;
        // Only ever a cache file is removed here.
        if (cachePath && DataFiles::isCacheFile(cachePath, named))
            unlink(cachePath);
        logAction(Action(file, 'c', m_strings, Action::cNoNumber, &m_procInfo));
    });
}

void PlugIn::getPath(tgPlugIn::IDMFile* file, tgCommon::IString*& path)
{
    atBoundary([&] {
        path = nullptr;
        path = newString(m_files.getPath(file));
    });
}

void PlugIn::getTempFile(tgPlugIn::IDMObject* owner, bool, tgCommon::IString*& path)
{
    atBoundary([&] {
        path = nullptr;
        path = newString(m_files.getTempFile(owner));
    });
}

void PlugIn::getDMSystemName(tgCommon::IString*& name)
{
    name = newString(getPlugInName());
}

void PlugIn::getAttributes(tgPlugIn::IAttrIter*& attrs)
{
    getAttributes(attrs, 0);
}

void PlugIn::getAttributes(tgPlugIn::IAttrIter*& attrs, int onlySet)
{
    atBoundary([&] { m_attrs.getAttributes(attrs, onlySet != 0); });
}

void PlugIn::setAttributes(tgPlugIn::IAttrIter* attrs)
{
    atBoundary([&] { m_attrs.setAttributes(attrs); });
}

void PlugIn::getPath(tgPlugIn::IDMFile*, tgPlugIn::tgSaveRecoverTypeEnum, tgCommon::IString*& path)
{
    path = nullptr;
    throw Error(tgcTurboSaveRecoverUnsupported);
}

void PlugIn::fileCreate(tgPlugIn::IDMFile*, tgPlugIn::tgSaveRecoverTypeEnum)
{
    throw Error(tgcTurboSaveRecoverUnsupported);
}

void PlugIn::fileValidateDestroy(tgPlugIn::IDMFile*, tgPlugIn::tgSaveRecoverTypeEnum)
{
    throw Error(tgcTurboSaveRecoverUnsupported);
}

void PlugIn::fileDestroy(tgPlugIn::IDMFile*, tgPlugIn::tgSaveRecoverTypeEnum)
{
    throw Error(tgcTurboSaveRecoverUnsupported);
}

bool PlugIn::exists(tgPlugIn::IDMFile*, tgPlugIn::tgSaveRecoverTypeEnum)
{
    return false;
}

// ---------------------------------------------------------------- cache and lock tests

namespace {

// Whether a file of the object matches: the object itself when it is a file;
// else its own files, then, for a cell or a view, the files of its cell views.
bool anyFileUnder(tgPlugIn::IDMObject* object, const std::function<bool(tgPlugIn::IDMFile*)>& match)
{
    if (object->isDMFile())
        return match(queryOrFail<tgPlugIn::IDMFile>(object, tgPlugIn::IID_IDMFile).get());
    auto filesOf = [&](tgPlugIn::IDMObject* container) {
        tgPlugIn::IDMFileIter* files = nullptr;
        queryOrFail<tgPlugIn::IDMContainer>(container, tgPlugIn::IID_IDMContainer)->getDMFiles(files);
        return anyOf<tgPlugIn::IDMFileIter, tgPlugIn::IDMFile>(files, match);
    };
    if (object->isContainer() && filesOf(object))
        return true;
    tgPlugIn::ICellViewIter* cellViews = nullptr;
    if (object->isCell())
        queryOrFail<tgPlugIn::ICell>(object, tgPlugIn::IID_ICell)->getCellViews(cellViews);
    else if (object->isView())
        queryOrFail<tgPlugIn::IView>(object, tgPlugIn::IID_IView)->getCellViews(cellViews);
    else
        return false;
    return anyOf<tgPlugIn::ICellViewIter, tgPlugIn::ICellView>(cellViews,
                                                               [&](tgPlugIn::ICellView* cv) { return filesOf(cv); });
}

}  // namespace

bool PlugIn::hasCacheFiles(tgPlugIn::IDMObject* object, bool othersOnly)
{
    return anyFileUnder(object, [&](tgPlugIn::IDMFile* file) {
        int status = m_files.getCacheStatus(file, m_procInfo);
        return othersOnly ? status == 2 : status != 0;
    });
}

bool PlugIn::hasLockedFiles(tgPlugIn::IDMObject* object, bool othersOnly)
{
    if (m_exclusive)
        return !othersOnly;
    return anyFileUnder(object, [&](tgPlugIn::IDMFile* file) {
        uint32_t status = fileLockStatus(file);
        return othersOnly ? status == tgPlugIn::cLockedByForeignProcess : status != tgPlugIn::cNotLocked;
    });
}

// ---------------------------------------------------------------- capabilities

bool PlugIn::queryCapability(const char* name)
{
    return name && (!strcmp(name, "PreservesFollowers") || !strcmp(name, "SupportsViewFiles"));
}

bool PlugIn::getMetric(const char* name, uint32_t& value)
{
    if (!name)
        return false;
    if (!strcmp(name, "MaxCellViews")) {
        value = 0xFFFFF;
        return true;
    }
    if (!strcmp(name, "MaxNameLength")) {
        value = 4096;
        return true;
    }
    return false;
}

bool PlugIn::getMetric(const char*, double&)
{
    return false;
}

}  // namespace tgDMTurbo

extern "C" void DMTurboExit()
{
    Tesselgrid_4::tgDatabase::cleanUpOnExit();
}
