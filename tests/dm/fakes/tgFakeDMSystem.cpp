#include "tgFakeDMSystem.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "ArrayIter.h"
#include "DMObject.h"
#include "FactoryBase.h"
#include "IAccessControl.h"
#include "IException.h"
#include "ILib.h"
#include "ILocking.h"
#include "IPlugInMessage.h"
#include "StringImp.h"
#include "tgPlugInMgr.h"

namespace tgFake {

using tgCommon::IBase;
using tgCommon::SPtr;
using namespace tgPlugIn;

namespace {

int s_live = 0;

std::map<std::string, Store>& stores()
{
    static std::map<std::string, Store> s;
    return s;
}

// What the plug-in throws: an IException with the file-system back end's
// "tgException" identifier.
class FakeError : public tgCommon::IException {
public:
    FakeError(uint32_t id, std::string text) : id(id), text(std::move(text)) {}
    uint32_t getMsgId() const override { return id; }
    const char* getMsg() const override { return text.c_str(); }

private:
    uint32_t id;
    std::string text;
};

tgCommon::IString* newString(const std::string& text)
{
    tgCommon::IString* s = new tgCommon::StringImp(text.c_str());
    s->addRef();
    return s;
}

std::string textOf(const SPtr<tgCommon::IString>& s) { return s && s->str() ? s->str() : ""; }

// The description of an owner object in the store's file keys.
std::string ownerOf(IDMObject* owner)
{
    if (!owner)
        return "?";
    if (owner->isLib())
        return "lib";
    void* out = nullptr;
    if (owner->isCell() && owner->queryInterface(IID_ICell, &out) == IBase::cOK) {
        SPtr<ICell> c(static_cast<ICell*>(out));
        c->release();
        return "cell " + textOf(c->getName());
    }
    if (owner->isView() && owner->queryInterface(IID_IView, &out) == IBase::cOK) {
        SPtr<IView> v(static_cast<IView*>(out));
        v->release();
        return "view " + textOf(v->getName());
    }
    if (owner->isCellView() && owner->queryInterface(IID_ICellView, &out) == IBase::cOK) {
        SPtr<ICellView> cv(static_cast<ICellView*>(out));
        cv->release();
        return "cellview " + textOf(cv->getCellName()) + "/" + textOf(cv->getViewName());
    }
    return "?";
}

std::string nameOf(IDMFile* file) { return file ? textOf(file->getName()) : ""; }

struct Options {
    bool locking = true;
    bool accessControl = false;
    bool vc = false;
};

// ---------------------------------------------------------------- version control

class FakeVersion : public tgCommon::PlugInBase<IVersion> {
public:
    explicit FakeVersion(std::string name) : name(std::move(name)) { s_live++; }
    ~FakeVersion() override { s_live--; }
    SPtr<tgCommon::IString> getVCSystemName() override { return adopt("tgFakeVC"); }
    SPtr<tgCommon::IString> getDisplayName() override { return adopt(name); }
    uint32_t compare(IVersion*) override { return 0; }

private:
    static SPtr<tgCommon::IString> adopt(const std::string& t)
    {
        tgCommon::IString* s = newString(t);
        SPtr<tgCommon::IString> held(s);
        s->release();
        return held;
    }
    std::string name;
};

class FakeVCSystem : public tgCommon::PlugInBase<IVCSystem> {
public:
    FakeVCSystem() { s_live++; }
    ~FakeVCSystem() override { s_live--; }
    SPtr<tgCommon::IString> getName() override
    {
        tgCommon::IString* s = newString("tgFakeVC");
        SPtr<tgCommon::IString> held(s);
        s->release();
        return held;
    }
    bool testCapability(uint32_t) override { return true; }
    void getControlledLibs(IDMLibIter*& libs) override { libs = nullptr; }
    void newVersionObject(IVersion*& version, const char* displayName) override
    {
        version = new FakeVersion(displayName ? displayName : "");
        version->addRef();
    }
};

class FakeVersionControl : public tgCommon::PlugInBase<IVersionControl> {
public:
    explicit FakeVersionControl(Store& store) : store(store) { s_live++; }
    ~FakeVersionControl() override
    {
        if (store.vcObserver == observer.get())
            store.vcObserver = nullptr;
        s_live--;
    }

    void getVCSystem(IVCSystem*& system) override
    {
        system = new FakeVCSystem;
        system->addRef();
    }
    void addObserver(IVCMessageObserver* o) override
    {
        store.calls.push_back("addObserver");
        observer = o;
        store.vcObserver = o;
    }
    void removeObserver(IVCMessageObserver* o) override
    {
        store.calls.push_back("removeObserver");
        if (observer.get() == o) {
            observer = nullptr;
            store.vcObserver = nullptr;
        }
    }
    uint32_t getStatus(IDMObject* object, uint32_t mask) override
    {
        store.calls.push_back("getStatus " + describe(object));
        return mask + 1;
    }
    void getStatus(IDMObjectStatusIter*& statuses, IDMContainer* container, uint32_t depth, uint32_t) override
    {
        store.calls.push_back("getStatus depth " + std::to_string(depth) + " " + describe(container));
        auto* iter = new tgCommon::ArrayIter<IDMObjectStatusIter, SPtr<IDMObjectStatus>>();
        if (container)
            iter->add(new DMObjectStatus(container, 3));
        statuses = iter;
        statuses->addRef();
    }
    void getControlledObjects(IDMObjectIter*& objects, uint32_t, IDMObject* object, bool) override
    {
        store.calls.push_back("getControlledObjects " + describe(object));
        auto* iter = new tgCommon::ArrayIter<IDMObjectIter, SPtr<IDMObject>>();
        if (object)
            iter->add(object);
        objects = iter;
        objects->addRef();
    }
    void getVersions(IVersionIter*& versions, IDMObject* object) override
    {
        store.calls.push_back("getVersions " + describe(object));
        auto* iter = new tgCommon::ArrayIter<IVersionIter, SPtr<IVersion>>();
        iter->add(new FakeVersion("v1"));
        iter->add(new FakeVersion("v2"));
        versions = iter;
        versions->addRef();
    }
    void getWorkingVersion(IVersion*& version, IDMObject* object) override
    {
        store.calls.push_back("getWorkingVersion " + describe(object));
        version = new FakeVersion("working");
        version->addRef();
    }
    void getWorkingVersions(IDMObjectVersionIter*& versions, IDMContainer* container, uint32_t) override
    {
        store.calls.push_back("getWorkingVersions " + describe(container));
        versions = nullptr;
    }
    void update(IVersion* version, IDMObject* object, bool flag, const char* text) override
    {
        store.calls.push_back("update " + describe(object) + " " + (version ? "version" : "none") + " " +
                              std::to_string(flag) + " " + (text ? text : "(null)"));
    }
    void makeEditable(IDMObject* object, bool f1, bool f2, const char* text) override
    {
        store.calls.push_back("makeEditable " + describe(object) + " " + std::to_string(f1) + std::to_string(f2) +
                              " " + (text ? text : "(null)"));
    }
    void cancelEdit(IDMObject* object, bool, const char*) override
    {
        store.calls.push_back("cancelEdit " + describe(object));
    }
    void commitEdits(IDMObject* object, const char* t1, bool f1, bool f2, const char* t2) override
    {
        store.calls.push_back("commitEdits " + describe(object) + " " + (t1 ? t1 : "(null)") + " " +
                              std::to_string(f1) + std::to_string(f2) + " " + (t2 ? t2 : "(null)"));
    }
    void setControlled(IDMObject* object, bool, const char*) override
    {
        store.calls.push_back("setControlled " + describe(object));
    }
    void unsetControlled(IDMObject* object, bool, bool, const char*) override
    {
        store.calls.push_back("unsetControlled " + describe(object));
    }

private:
    static std::string describe(IDMObject* o)
    {
        if (!o)
            return "null";
        if (o->isDMFile()) {
            void* out = nullptr;
            if (o->queryInterface(IID_IDMFile, &out) == IBase::cOK) {
                SPtr<IDMFile> f(static_cast<IDMFile*>(out));
                f->release();
                return "file " + nameOf(f.get());
            }
        }
        return ownerOf(o);
    }

    Store& store;
    SPtr<IVCMessageObserver> observer;
};

// ---------------------------------------------------------------- the system

class FakeDMSystem : public ILib, public ILocking, public IAccessControl {
public:
    explicit FakeDMSystem(Options options) : options(options), refCount(0), st(nullptr) { s_live++; }
    ~FakeDMSystem() override
    {
        if (st && st->access == access.get())
            st->access = nullptr;
        s_live--;
    }

    IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override
    {
        *out = nullptr;
        if (iid == IID_ILib || iid == tgCommon::IID_IBase)
            *out = static_cast<ILib*>(this);
        else if (iid == IID_ILocking && options.locking)
            *out = static_cast<ILocking*>(this);
        else if (iid == IID_IAccessControl && options.accessControl)
            *out = static_cast<IAccessControl*>(this);
        else if (iid == IID_IVersionControl && options.vc) {
            if (!vc)
                vc = new FakeVersionControl(*st);
            *out = vc.get();
            vc->addRef();
            return IBase::cOK;
        }
        if (!*out)
            return IBase::cNoInterface;
        addRef();
        return IBase::cOK;
    }
    uint64_t addRef() override { return refCount++; }
    uint64_t release() override
    {
        if (--refCount == 0) {
            delete this;
            return 0;
        }
        return refCount;
    }
    uint64_t getRefCount() override { return 1; }

    // ---- ILib
    void init(const char* libName, const char* libPath, tgLibModeEnum mode, const char* writePath,
              IDMAccess* a, IAttrIter* attrs) override
    {
        st = &store(libPath);
        enter(std::string("init ") + libName);
        st->initPath = libPath;
        st->initWritePath = writePath;
        st->initMode = mode;
        access = a;
        st->access = a;
        st->attrs.clear();
        if (attrs) {
            IAttr* attr = nullptr;
            while (attrs->next(attr)) {
                SPtr<IAttr> held(attr);
                attr->release();
                st->attrs.emplace_back(textOf(attr->getName()), textOf(attr->getValue()));
            }
        }
    }
    bool libExists(const char* path) override { return enter(std::string("libExists ") + path), true; }
    void libPreCreate() override { enter("libPreCreate"); }
    void libPostCreate() override { enter("libPostCreate"); }
    void libPreOpen() override { enter("libPreOpen"); }
    void libPostOpen() override { enter("libPostOpen"); }
    void libPreClose() override { enter("libPreClose"); }

    void cellCreate(const char* c) override
    {
        enter(std::string("cellCreate ") + c);
        st->cells.insert(c);
    }
    bool cellFind(const char* c) override { return enter(std::string("cellFind ") + c), st->cells.count(c) > 0; }
    bool cellValidate(const char* c) override
    {
        return enter(std::string("cellValidate ") + c), st->cells.count(c) > 0;
    }
    void cellPreFind() override
    {
        enter("cellPreFind");
        for (const std::string& c : st->cells)
            access->add(SPtr<ICell>(cellObject(c)).get(), true);
    }
    void cellValidateDestroy(ICell* c) override { enter("cellValidateDestroy " + textOf(c->getName())); }
    void cellDestroy(ICell* c) override
    {
        enter("cellDestroy " + textOf(c->getName()));
        st->cells.erase(textOf(c->getName()));
    }

    void viewCreate(const char* v, const char* t) override
    {
        enter(std::string("viewCreate ") + v + " " + t);
        st->views[std::string(v) + "/" + t] = t;
    }
    bool viewFind(const char* v, const char* t) override
    {
        return enter(std::string("viewFind ") + v + " " + t), st->views.count(std::string(v) + "/" + t) > 0;
    }
    bool viewValidate(const char* v, const char* t) override
    {
        return enter(std::string("viewValidate ") + v + " " + t), st->views.count(std::string(v) + "/" + t) > 0;
    }
    void viewPreFind(const char* v) override { enter(std::string("viewPreFind ") + v); }
    void viewPreFind() override { enter("viewPreFind"); }
    void viewValidateDestroy(IView* v) override { enter("viewValidateDestroy " + textOf(v->getName())); }
    void viewDestroy(IView* v) override
    {
        enter("viewDestroy " + textOf(v->getName()));
        st->views.erase(textOf(v->getName()) + "/" + textOf(v->getViewType()));
    }

    void cellViewCreate(const char* c, const char* v, const char* t) override
    {
        enter(std::string("cellViewCreate ") + c + " " + v + " " + t);
        st->cellViews[std::string(c) + "/" + v] = t;
    }
    bool cellViewFind(const char* c, const char* v, const char* t) override
    {
        enter(std::string("cellViewFind ") + c + " " + v + " " + t);
        auto it = st->cellViews.find(std::string(c) + "/" + v);
        return it != st->cellViews.end() && it->second == t;
    }
    bool cellViewFindViewType(const char* c, const char* v, char* buffer) override
    {
        enter(std::string("cellViewFindViewType ") + c + " " + v);
        auto it = st->cellViews.find(std::string(c) + "/" + v);
        const std::string& t = it != st->cellViews.end() ? it->second : st->lastViewTypeBuffer;
        std::strncpy(buffer, t.c_str(), ILib::viewTypeBufferSize);
        return it != st->cellViews.end();
    }
    bool cellViewValidate(const char* c, const char* v, const char* t) override
    {
        enter(std::string("cellViewValidate ") + c + " " + v + " " + t);
        return st->cellViews.count(std::string(c) + "/" + v) > 0;
    }
    void cellViewPreFind(ICell* c) override { enter("cellViewPreFind cell " + textOf(c->getName())); }
    void cellViewPreFind(IView* v) override { enter("cellViewPreFind view " + textOf(v->getName())); }
    void cellViewPreFind() override { enter("cellViewPreFind"); }
    void cellViewPreSetView(ICellView* cv, IView* v, IDMFile* primary) override
    {
        enter("cellViewPreSetView " + textOf(cv->getCellName()) + " " + textOf(v->getName()) + " " +
              (primary ? nameOf(primary) : "null"));
        st->cellViews.erase(textOf(cv->getCellName()) + "/" + textOf(cv->getViewName()));
        st->cellViews[textOf(cv->getCellName()) + "/" + textOf(v->getName())] = textOf(v->getViewType());
    }
    void cellViewPostSetView(ICellView* cv) override { enter("cellViewPostSetView " + textOf(cv->getCellName())); }
    void cellViewValidateDestroy(ICellView* cv) override
    {
        enter("cellViewValidateDestroy " + textOf(cv->getCellName()) + "/" + textOf(cv->getViewName()));
    }
    void cellViewDestroy(ICellView* cv) override
    {
        enter("cellViewDestroy " + textOf(cv->getCellName()) + "/" + textOf(cv->getViewName()));
        st->cellViews.erase(textOf(cv->getCellName()) + "/" + textOf(cv->getViewName()));
    }

    void fileCreate(const char* name, IDMObject* owner, bool primary) override
    {
        enter("fileCreate " + ownerOf(owner) + ":" + name + (primary ? " primary" : ""));
        st->files.insert(ownerOf(owner) + ":" + name);
    }
    bool fileFind(const char* name, IDMObject* owner) override
    {
        enter("fileFind " + ownerOf(owner) + ":" + name);
        return st->files.count(ownerOf(owner) + ":" + name) > 0;
    }
    bool fileValidate(const char* name, IDMObject* owner) override
    {
        enter("fileValidate " + ownerOf(owner) + ":" + name);
        return st->files.count(ownerOf(owner) + ":" + name) > 0;
    }
    void filePreFind(IDMObject* container) override { enter("filePreFind " + ownerOf(container)); }
    void filePreSetLeader(IDMFile* f, IDMFile* l) override
    {
        enter("filePreSetLeader " + nameOf(f) + " " + (l ? nameOf(l) : "null"));
    }
    void filePostSetLeader(IDMFile* f) override { enter("filePostSetLeader " + nameOf(f)); }
    void filePreSetName(IDMFile* f, const char* n) override { enter("filePreSetName " + nameOf(f) + " " + n); }
    void filePostSetName(IDMFile* f) override { enter("filePostSetName " + nameOf(f)); }
    void fileValidateDestroy(IDMFile* f) override { enter("fileValidateDestroy " + nameOf(f)); }
    void fileDestroy(IDMFile* f) override
    {
        IDMObject* p = nullptr;
        f->getParent(p);
        SPtr<IDMObject> parent(p);
        if (p)
            p->release();
        enter("fileDestroy " + nameOf(f));
        st->files.erase(ownerOf(parent.get()) + ":" + nameOf(f));
    }
    bool fileGetCache(IDMFile* f, tgCommon::IString*& path) override
    {
        enter("fileGetCache " + nameOf(f));
        if (nameOf(f) == "cached") {
            path = newString("/cache/" + nameOf(f));
            return true;
        }
        return false;
    }
    void fileReleaseCache(IDMFile* f, const char* p) override { enter("fileReleaseCache " + nameOf(f) + " " + p); }
    void getPath(IDMFile* f, tgCommon::IString*& path) override
    {
        IDMObject* p = nullptr;
        f->getParent(p);
        SPtr<IDMObject> parent(p);
        if (p)
            p->release();
        enter("getPath " + ownerOf(parent.get()) + ":" + nameOf(f));
        path = nameOf(f) == "nopath" ? nullptr : newString(nameOf(f));
    }
    void getTempFile(IDMObject* owner, bool strict, tgCommon::IString*& path) override
    {
        enter("getTempFile " + ownerOf(owner) + (strict ? " strict" : ""));
        std::string name = st->tempDir.empty() ? st->initWritePath : st->tempDir;
        name += "/";
        if (owner && owner->isDMFile()) {
            void* out = nullptr;
            if (owner->queryInterface(IID_IDMFile, &out) == IBase::cOK) {
                SPtr<IDMFile> f(static_cast<IDMFile*>(out));
                f->release();
                name += nameOf(f.get()) + ".";
            }
        }
        name += std::to_string(::getpid()) + ".tmp." + std::to_string(++st->tempCount);
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            throw FakeError(9011, "Unable to create temporary file " + name + ".");
        ::close(fd);
        path = newString(name);
    }
    void getDMSystemName(tgCommon::IString*& name) override { name = newString("tgFakeDMSystem"); }
    void getAttributes(IAttrIter*& attrs) override
    {
        enter("getAttributes");
        if (st->attrs.empty()) {
            attrs = nullptr;
            return;
        }
        auto* iter = new tgCommon::ArrayIter<IAttrIter, SPtr<IAttr>>();
        for (const auto& a : st->attrs)
            iter->add(new DMAttr(a.first.c_str(), a.second.c_str()));
        attrs = iter;
        attrs->addRef();
    }
    void setAttributes(IAttrIter* attrs) override
    {
        enter("setAttributes");
        st->attrs.clear();
        IAttr* attr = nullptr;
        while (attrs && attrs->next(attr)) {
            SPtr<IAttr> held(attr);
            attr->release();
            st->attrs.emplace_back(textOf(attr->getName()), textOf(attr->getValue()));
        }
    }
    void getPath(IDMFile* f, tgSaveRecoverTypeEnum type, tgCommon::IString*& path) override
    {
        enter("getPath " + nameOf(f) + " " + std::to_string(type));
        path = newString(nameOf(f) + (type == cAutoSave ? "+" : "-"));
    }
    void fileCreate(IDMFile* f, tgSaveRecoverTypeEnum type) override
    {
        enter("fileCreate " + nameOf(f) + " " + std::to_string(type));
    }
    void fileValidateDestroy(IDMFile* f, tgSaveRecoverTypeEnum type) override
    {
        enter("fileValidateDestroy " + nameOf(f) + " " + std::to_string(type));
    }
    void fileDestroy(IDMFile* f, tgSaveRecoverTypeEnum type) override
    {
        enter("fileDestroy " + nameOf(f) + " " + std::to_string(type));
    }
    bool exists(IDMFile* f, tgSaveRecoverTypeEnum type) override
    {
        return enter("exists " + nameOf(f) + " " + std::to_string(type)), type == cAutoSave;
    }

    // ---- ILocking
    bool lock(IDMFile* f) override
    {
        enter("lock " + nameOf(f));
        unsigned& s = st->lockStatus[nameOf(f)];
        if (s != 0)
            return false;
        s = 1;
        return true;
    }
    void unlock(IDMFile* f) override
    {
        enter("unlock " + nameOf(f));
        st->lockStatus[nameOf(f)] = 0;
    }
    tgLockStatusEnum getLockStatus(IDMFile* f) override
    {
        enter("getLockStatus " + nameOf(f));
        return static_cast<tgLockStatusEnum>(st->lockStatus[nameOf(f)]);
    }
    void setPlugInMessage(IPlugInMessage* sink) override
    {
        enter("setPlugInMessage");
        message = sink;
    }

    // ---- IAccessControl
    bool getAccess(tgLibAccessEnum kind, uint32_t timeout) override
    {
        enter("getAccess " + std::to_string(kind) + " " + std::to_string(timeout));
        return !st->refuseAccess;
    }
    void releaseAccess() override { enter("releaseAccess"); }

private:
    // Records the call; throws when the test asked this call to fail.
    void enter(const std::string& call)
    {
        if (recordCalls)
            st->calls.push_back(call);
        const std::string name = call.substr(0, call.find(' '));
        if (st->failing.count(name))
            throw FakeError(9014, "tgException: #4: fake failure in " + name + ".");
    }

    ICell* cellObject(const std::string& name)
    {
        ICell* c = new Cell(name.c_str(), nullptr);
        return c;
    }

    Options options;
    uint64_t refCount;
    Store* st;
    SPtr<IDMAccess> access;
    SPtr<FakeVersionControl> vc;
    IPlugInMessage* message = nullptr;
};

template <Options (*O)()>
class FakeFactory : public tgCommon::FactoryBase {
public:
    IBase::Status createInstance(IBase* outer, const tgCommon::Guid& iid, void** out) override
    {
        (void)outer;
        FakeDMSystem* s = new FakeDMSystem(O());
        s->addRef();
        IBase::Status st = s->queryInterface(iid, out);
        s->release();
        return st;
    }
};

Options fullOptions() { return Options(); }
Options noLockingOptions()
{
    Options o;
    o.locking = false;
    return o;
}
Options accessOptions()
{
    Options o;
    o.accessControl = true;
    return o;
}
Options vcOptions()
{
    Options o;
    o.vc = true;
    return o;
}

}  // namespace

bool Store::called(const std::string& call) const
{
    for (const std::string& c : calls)
        if (c == call)
            return true;
    return false;
}

size_t Store::count(const std::string& call) const
{
    size_t n = 0;
    for (const std::string& c : calls)
        if (c == call)
            n++;
    return n;
}

Store& store(const std::string& path) { return stores()[path]; }

void forgetStores() { stores().clear(); }

int liveObjects() { return s_live; }

bool recordCalls = true;

void registerSystems()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ::setenv("TG_DM_STORAGE_SYSTEMS", "tgFakeDMSystem:tgFakeNoLocking:tgFakeAccessSystem:tgFakeVCSystem:tgNoSuch", 0);
    static FakeFactory<fullOptions> full;
    static FakeFactory<fullOptions> fileSys;
    static FakeFactory<noLockingOptions> noLocking;
    static FakeFactory<accessOptions> access;
    static FakeFactory<vcOptions> vc;
    full.addRef();
    fileSys.addRef();
    noLocking.addRef();
    access.addRef();
    vc.addRef();
    tgCommon::tgPlugInMgr::registerFactory(fullSystem, &full);
    tgCommon::tgPlugInMgr::registerFactory("tgDMFileSys", &fileSys);
    tgCommon::tgPlugInMgr::registerFactory(noLockingSystem, &noLocking);
    tgCommon::tgPlugInMgr::registerFactory(accessSystem, &access);
    tgCommon::tgPlugInMgr::registerFactory(vcSystem, &vc);
}

}  // namespace tgFake
