// The plug-in link and the access object, through the fake storage plug-in:
// what reaches the plug-in, how its failures come back, what it may report,
// and that every plug-in object is given back.
#include <gtest/gtest.h>

#include "DMObject.h"
#include "StringImp.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMAccess.h"
#include "tgDMAttr.h"
#include "tgDMFileTbl.h"
#include "tgDMIObject.h"
#include "tgDMILink.h"
#include "tgDMMsgTable.h"
#include "tgDMObservers.h"
#include "tgDMPlugInMessage.h"
#include "tgDMLibFixture.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgMsgMatchers.h"
#include "tgPlugInMessageObserver.h"
#include "tgVCObserver.h"
#include "tgVCVersion.h"
#include "tgViewTbl.h"
#include "tgViewTypeTbl.h"
#include "tgWinNS.h"

using namespace tgDMTest;
using tgCommon::SPtr;

namespace {

struct LinkFixture : LibraryFixture {
    explicit LinkFixture(const char* system = tgFake::fullSystem) : LibraryFixture(system), link(db->getLink()) {}
    tgUInt4 layoutType() { return tgViewTypeTbl::get()->find(tgString("maskLayout")); }
    // Cell inv, view layout (maskLayout) and their cell view, made silently.
    tgUInt4 makeCellView()
    {
        const tgUInt4 c = cells->add(cells->createName(name("inv")));
        const tgUInt4 v = views->add(name("layout"), layoutType());
        return cellViews->add(c, v);
    }
    tgDMILink* link;
};

struct VCLinkFixture : LinkFixture {
    VCLinkFixture() : LinkFixture(tgFake::vcSystem) {}
};

}  // namespace

TEST_F(LinkFixture, NamesAndTableEntriesReachThePlugInAsText)
{
    const tgUInt4 cv = makeCellView();
    st().calls.clear();
    EXPECT_FALSE(link->cellViewFind(cellViews->getCell(cv), cellViews->getView(cv)));
    EXPECT_EQ(st().calls.back(), "cellViewFind inv layout maskLayout");
    // The buffer is copied whatever the plug-in answers.
    st().lastViewTypeBuffer = "schematic";
    tgString viewType;
    EXPECT_FALSE(link->cellViewFindViewType(cellViews->getCell(cv), name("other"), viewType));
    EXPECT_STREQ(viewType.getData(), "schematic");
    // A view-type name of 999 characters fills the 1000-byte buffer.
    st().lastViewTypeBuffer = std::string(999, 't');
    link->cellViewFindViewType(cellViews->getCell(cv), name("other"), viewType);
    EXPECT_EQ(viewType.getLength(), 999u);
    link->cellViewPreSetView(cv, cellViews->getView(cv), tgNullIndex);
    EXPECT_EQ(st().calls.back(), "cellViewPreSetView inv layout null");
}

TEST_F(LinkFixture, FilesOfTheLibraryReachThePlugInWithTheLibraryAsOwner)
{
    const tgUInt4 f = files->create(tgString("notes"), 0, tgDMFileTbl::libParent, 0);
    EXPECT_EQ(st().calls.back(), "fileCreate lib:notes");
    tgString path;
    link->getPath(tgString("notes"), 0, tgDMFileTbl::libParent, path);
    EXPECT_EQ(st().calls.back(), "getPath lib:notes");
    EXPECT_STREQ(path.getData(), "notes");
    link->getPath(tgString("nopath"), 0, tgDMFileTbl::libParent, path);
    EXPECT_STREQ(path.getData(), "");
    files->getPath(f, path);
    EXPECT_EQ(std::string(path.getData()), db->getFullPath().getData() + std::string("/notes"));
    link->getPath(tgString("notes"), 0, tgDMFileTbl::libParent, tgcCriticalSaveType, path);
    EXPECT_STREQ(path.getData(), "notes-");
    EXPECT_TRUE(link->exists(tgString("notes"), 0, tgDMFileTbl::libParent, tgcAutoSaveType));
    link->filePreSetLeader(f, tgNullIndex);
    EXPECT_EQ(st().calls.back(), "filePreSetLeader notes null");
    link->getTempFile(0, tgDMFileTbl::libParent, 1, path);
    EXPECT_EQ(st().calls.back(), "getTempFile lib strict");
    EXPECT_EQ(std::filesystem::path(path.getData()).parent_path(), std::filesystem::path(st().initWritePath));
    EXPECT_TRUE(std::filesystem::is_regular_file(path.getData()));
}

TEST_F(LinkFixture, PlugInFailuresBecomeOneLibraryError)
{
    st().failing.insert("cellCreate");
    EXPECT_THROW_MSG(tgCell::get(lib, name("inv")), tgcPlugInException,
                     "Received exception from tgFakeDMSystem plug-in when accessing library lib: #9014: "
                     "tgException: #4: fake failure in cellCreate..");
    // A refused creation leaves no entry.
    EXPECT_EQ(cells->rawFind(name("inv")), tgNullIndex);

    // A wrapper that refuses its interface is reported as "No Interface".
    st().failing.clear();
    const tgUInt4 f = files->add(tgString("data"), 0, tgDMFileTbl::libParent, 0);
    st().failing.insert("getLockStatus");
    EXPECT_EQ(link->getLockStatus(f), 0u);
    st().failing.insert("lock");
    EXPECT_THROW_MSG(link->getLock(f), tgcPlugInException);
}

TEST_F(LinkFixture, LocksCachesAccessAndAttributes)
{
    const tgUInt4 f = files->add(tgString("data"), 0, tgDMFileTbl::libParent, 0);
    EXPECT_TRUE(link->getLock(f));
    EXPECT_EQ(link->getLockStatus(f), 1u);
    link->releaseLock(f);
    EXPECT_EQ(link->getLockStatus(f), 0u);

    tgString cache("left over");
    EXPECT_FALSE(link->getCache(f, cache));
    EXPECT_STREQ(cache.getData(), "");
    const tgUInt4 cached = files->add(tgString("cached"), 0, tgDMFileTbl::libParent, 0);
    EXPECT_TRUE(link->getCache(cached, cache));
    EXPECT_STREQ(cache.getData(), "/cache/cached");
    link->releaseCache(cached, cache);
    EXPECT_EQ(st().calls.back(), "fileReleaseCache cached /cache/cached");

    // Without access control every grant is given.
    EXPECT_TRUE(link->getAccess(tgcWriteLibAccess, 0));
    link->releaseAccess();

    st().attrs = {{"a", "1"}};
    tgDMAttrArray attrs;
    attrs.append(tgString("x"), tgString("0"));
    attrs.append(tgString("y"), tgString("0"));
    link->getAttributes(attrs);
    ASSERT_EQ(attrs.getNumElements(), 3u);
    EXPECT_STREQ(attrs[2].name.getData(), "a");
}

TEST_F(LinkFixture, VersionControlNeedsAVersionControlledPlugIn)
{
    const tgUInt4 f = files->add(tgString("data"), 0, tgDMFileTbl::libParent, 0);
    const std::string carried = "Received exception from tgFakeDMSystem plug-in when accessing library lib: #3053: "
                                "Version Control System not Installed for library lib..";
    EXPECT_THROW_MSG(link->getVCStatus(f, tgLibData::fileSlot, 0), tgcPlugInException, carried);
    EXPECT_THROW_MSG(link->getWorkingVersion(f, tgLibData::fileSlot), tgcPlugInException, carried);
    EXPECT_THROW_MSG(lib->makeEditable(0, 0, nullptr), tgcPlugInException, carried);
    EXPECT_THROW_MSG(lib->getWorkingVersions(tgcCellVCQueryDepth), tgcPlugInException, carried);
    EXPECT_FALSE(lib->hasVC());
}

TEST_F(VCLinkFixture, VersionControlOperationsReachThePlugInWithTheEntryObjects)
{
    EXPECT_TRUE(lib->hasVC());
    const tgUInt4 f = files->add(tgString("data"), 0, tgDMFileTbl::libParent, 0);
    tgDMObject* file = static_cast<tgDMObject*>(files->getObject(f));
    EXPECT_EQ(file->getVCStatus(4), 5u);
    EXPECT_EQ(st().calls.back(), "getStatus file data");
    lib->makeEditable(1, 0, "opt");
    EXPECT_EQ(st().calls.back(), "makeEditable lib 10 opt");
    file->commitEdits("done", 1, 0, nullptr);
    EXPECT_EQ(st().calls.back(), "commitEdits file data done 10 (null)");

    tgVCVersionIter versions = file->getVersions();
    tgString display;
    versions.getNext().getDisplayName(display);
    EXPECT_STREQ(display.getData(), "v1");
    tgVCVersionIter copy(versions);
    copy.getNext().getDisplayName(display);
    EXPECT_STREQ(display.getData(), "v2");
    EXPECT_TRUE(versions.getNext().isEmpty());
    tgVCVersion working = link->getWorkingVersion(f, tgLibData::fileSlot);
    working.getDisplayName(display);
    EXPECT_STREQ(display.getData(), "working");
    EXPECT_EQ(tgVersionCompEnum(working.compare(tgVCVersion())), tgcVersionCompIncompatable);
    EXPECT_EQ(tgVersionCompEnum(tgVCVersion().compare(tgVCVersion())), tgcVersionCompEqual);

    // Updating a file needs write access as the outermost grant.
    lib->releaseAccess();
    lib->getAccess(tgcReadLibAccess);
    EXPECT_THROW_MSG(file->update(working, 0, nullptr), tgcAccessDenied,
                     "Access to library is denied for write; need to acquire access first.");
    file->cancelEdit(0, nullptr);
    EXPECT_EQ(st().calls.back(), "cancelEdit file data");

    tgDMObjectStatusRefIter statuses = lib->getVCStatus(tgcCellVCQueryDepth, 0);
    tgDMObjectStatusRef s = statuses.getNext();
    EXPECT_EQ(s.getObject(), lib);
    EXPECT_EQ(s.getStatus(), 3u);
    EXPECT_EQ(statuses.getNext().getObject(), nullptr);
    tgDMObjectIter controlled = lib->getControlledObjects(tgcCellVCQueryDepth, file, 0);
    EXPECT_EQ(controlled.getNext(), file);
}

TEST_F(VCLinkFixture, VersionControlMessagesReachTheObserversWithTheObject)
{
    struct Log : tgVCObserver {
        void onVCPlugInLoad(const tgString& n) override { loaded = n.getData(); }
        tgVCObserverResult onVCMessageOut(const tgString& system, tgDMObject* object, tgVCOperation op,
                                          tgVCMessageType type, const tgString& message) override
        {
            seen = std::string(system.getData()) + " " + op.getName().getData() + " " + type.getName().getData() +
                   " " + message.getData();
            obj = object;
            return tgcAbortVCObserverResult;
        }
        std::string seen, loaded;
        tgDMObject* obj = nullptr;
    } log;
    const tgUInt4 f = files->add(tgString("data"), 0, tgDMFileTbl::libParent, 0);
    ASSERT_NE(st().vcObserver, nullptr);
    SPtr<tgPlugIn::IDMFile> file = files->getDMIFile(f);
    EXPECT_EQ(st().vcObserver->onMessageOut(file.get(), 9, 1, nullptr), 1u);
    EXPECT_EQ(log.seen, "tgFakeVC CommitEdits Warning ");
    EXPECT_EQ(log.obj, files->getObject(f));
    tgVCObserver::invokeVCPlugInLoad(tgString("tgFakeVC"));
    EXPECT_EQ(log.loaded, "tgFakeVC");
    // The proxy leaves the plug-in with the library (whose objects nobody
    // may hold beyond it).
    file = nullptr;
    lib->close();
    EXPECT_TRUE(st().called("removeObserver"));
}

TEST(tgVCObserver, ObserversRunByPriorityAndTheFirstRefusalWins)
{
    start();
    std::vector<int> order;
    struct Obs : tgVCObserver {
        Obs(std::vector<int>& o, tgUInt4 p, tgVCObserverResultEnum r) : tgVCObserver(p, 1), o(o), r(r) {}
        tgVCObserverResult onVCMessageOut(const tgString&, tgDMObject*, tgVCOperation, tgVCMessageType,
                                          const tgString&) override
        {
            o.push_back(static_cast<int>(getPriority()) * 10 + static_cast<int>(r));
            return r;
        }
        std::vector<int>& o;
        tgVCObserverResultEnum r;
    };
    Obs a(order, 5, tgcOkVCObserverResult), b(order, 1, tgcAbortVCObserverResult);
    tgVCObserverCollection before;
    Obs c(order, 5, tgcAbortVCObserverResult), d(order, 3, tgcOkVCObserverResult);
    auto send = [] {
        return tgVCObserver::invokeVCMessageOut(tgString("s"), nullptr, tgcUpdateVCOperation, tgcInfoVCMessageType,
                                                tgString(""));
    };
    EXPECT_EQ(tgVCObserverResultEnum(send()), tgcAbortVCObserverResult);
    EXPECT_EQ(order, (std::vector<int>{11, 30, 50, 51}));
    EXPECT_EQ(before.getCount(), 2u);
    EXPECT_FALSE(before.includes(&c));
    order.clear();
    for (Obs* o : {&a, &b, &c, &d})
        o->enable(0);
    EXPECT_EQ(tgVCObserverResultEnum(send()), tgcOkVCObserverResult);
    EXPECT_TRUE(order.empty());
}

TEST_F(LinkFixture, PlugInMessagesReachTheirObserversThroughOneSink)
{
    // Every library's plug-in gets the one sink of the process.
    std::filesystem::create_directory(dir / "second");
    tgLib* second = tgLib::create(name("second"), tgString((dir / "second").c_str()), tgcSharedLibMode,
                                  tgString(tgFake::fullSystem));
    EXPECT_TRUE(tgFake::store(dir / "second").called("setPlugInMessage"));
    second->close();

    std::vector<std::string> got;
    struct Obs : tgPlugInMessageObserver {
        Obs(std::vector<std::string>& g, tgUInt4 p, const char* tag) : tgPlugInMessageObserver(p, 1), g(g), tag(tag) {}
        void onWarning(const tgString& m, const tgString& s) override
        {
            g.push_back(std::string(tag) + ":" + m.getData() + "/" + s.getData());
        }
        std::vector<std::string>& g;
        const char* tag;
    };
    Obs two(got, 2, "2a"), one(got, 1, "1"), twoB(got, 2, "2b"), off(got, 0, "off");
    off.enable(0);
    tgDMPlugInMessage* sink = tgDMILink::getPlugInMessage();
    ASSERT_NE(sink, nullptr);
    tgCommon::IString* text = new tgCommon::StringImp("lock lost");
    SPtr<tgCommon::IString> message(text);
    SPtr<tgCommon::IString> none(new tgCommon::StringImp(static_cast<const char*>(nullptr)));
    sink->notifyWarning(message, none);
    EXPECT_EQ(got, (std::vector<std::string>{"1:lock lost/", "2a:lock lost/", "2b:lock lost/"}));

    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(sink->queryInterface(tgPlugIn::IID_IDMAccess, &out), 1u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(sink->getRefCount(), 1u);
}

// ---------------------------------------------------------------- access object

TEST_F(LinkFixture, TheAccessObjectEntersWhatThePlugInReportsSilently)
{
    struct CellCount : tgVersionedObserver<tgCell, 1u> {
        void onPostCreate(tgCell*) override { n++; }
        void onBeginCreate(tgObject*, unsigned) override { n++; }
        int n = 0;
    } events;
    tgPlugIn::IDMAccess* access = st().access;
    ASSERT_NE(access, nullptr);
    st().cells = {"a", "b"};
    EXPECT_EQ(lib->getCells().getCount(), 2u);
    EXPECT_EQ(events.n, 0);
    // Reported again with "only if missing": unchanged.
    SPtr<tgPlugIn::ICell> a(new tgPlugIn::Cell("a", nullptr));
    access->add(a.get(), true);
    EXPECT_EQ(lib->getCells().getCount(), 2u);

    // A view of a new view type makes the view type, once.
    struct ViewTypeCount : tgVersionedObserver<tgViewType, 0u> {
        void onPostCreate(tgViewType*) override { n++; }
        int n = 0;
    } viewTypes;
    SPtr<tgPlugIn::IView> v(new tgPlugIn::View("v", "myNewType", nullptr));
    access->add(v.get(), true);
    access->add(v.get(), true);
    EXPECT_NE(tgViewTypeTbl::get()->find(tgString("myNewType")), tgNullIndex);
    EXPECT_EQ(viewTypes.n, 0);
    EXPECT_NE(views->rawFind(name("v"), tgString("myNewType")), tgNullIndex);

    // A cell view with its primary file: the file becomes its primary.
    SPtr<tgPlugIn::IView> layout(new tgPlugIn::View("layout", "maskLayout", nullptr));
    SPtr<tgPlugIn::ICellView> cv(new tgPlugIn::CellView(a.get(), layout.get()));
    st().views["layout/maskLayout"] = "maskLayout";
    access->add(cv.get(), true);
    const tgUInt4 entry = cellViews->rawFind(cells->rawFind(name("a")), views->rawFind(name("layout")));
    ASSERT_NE(entry, tgNullIndex);
    SPtr<tgPlugIn::IDMFile> primary(new tgPlugIn::DMFile(cv.get(), "layout.tg", nullptr, true, false, nullptr,
                                                         false, false));
    access->add(primary.get(), true);
    EXPECT_EQ(cellViews->getPrimary(entry), files->rawFind(tgString("layout.tg"), entry, tgLibData::cellViewSlot));
    EXPECT_EQ(static_cast<tgDMAccess*>(access)->getCellViewIndex(cv.get()), entry);

    // A file of the library itself.
    SPtr<tgPlugIn::IDMLib> libObject = access->getDMLib();
    SPtr<tgPlugIn::IDMFile> notes(new tgPlugIn::DMFile(libObject.get(), "notes", nullptr, false, false, nullptr,
                                                       false, false));
    access->add(notes.get(), true);
    EXPECT_NE(files->rawFind(tgString("notes"), 0, tgDMFileTbl::libParent), tgNullIndex);

    // Destruction reported by the plug-in removes the entries without
    // calling it back.
    st().calls.clear();
    access->destroy(cv.get());
    EXPECT_EQ(cellViews->rawFind(cells->rawFind(name("a")), views->rawFind(name("layout"))), tgNullIndex);
    EXPECT_EQ(files->rawFind(tgString("layout.tg"), entry, tgLibData::cellViewSlot), tgNullIndex);
    EXPECT_TRUE(st().calls.empty());
    // A cell view whose cell is not registered is nothing to destroy.
    SPtr<tgPlugIn::ICell> ghost(new tgPlugIn::Cell("ghost", nullptr));
    SPtr<tgPlugIn::ICellView> ghostView(new tgPlugIn::CellView(ghost.get(), layout.get()));
    access->destroy(ghostView.get());
    access->create(ghostView.get());
    EXPECT_EQ(cells->rawFind(name("ghost")), tgNullIndex);
}

TEST_F(LinkFixture, TheAccessObjectConvertsNamesAndCountsNothingItDoesNotOwn)
{
    tgPlugIn::IDMAccess* access = st().access;
    tgCommon::IString* out = nullptr;
    access->getMappedName(tgPlugIn::IDMAccess::cNativeNS, "Inv_1", tgPlugIn::IDMAccess::cNativeNS, out);
    EXPECT_STREQ(out->str(), "Inv_1");
    out->release();
    access->getMappedName(tgPlugIn::IDMAccess::cNativeNS, "Inv_1", tgPlugIn::IDMAccess::cWindowsNS, out);
    tgString win;
    name("Inv_1").get(tgWinNS(), win);
    EXPECT_STREQ(out->str(), win.getData());
    out->release();

    void* q = reinterpret_cast<void*>(1);
    EXPECT_EQ(access->queryInterface(tgPlugIn::IID_IDMFile, &q), 1u);
    EXPECT_EQ(q, nullptr);
    access->addRef();
    access->addRef();
    EXPECT_EQ(access->getRefCount(), 1u);
    access->release();
    access->release();
    EXPECT_EQ(access->getDMLib().get(), db->getIDMLib());
}

TEST_F(LinkFixture, WrappersAreMadeOncePerEntryAndMapBackToTheirEntries)
{
    const tgUInt4 cv = makeCellView();
    const tgUInt4 f = files->add(tgString("data"), cv, tgLibData::cellViewSlot, 0);
    tgPlugIn::IDMObject* o1 = cellViews->getDMIObject(cv);
    EXPECT_EQ(cellViews->getDMIObject(cv), o1);
    SPtr<tgPlugIn::IDMFile> file = files->getDMIFile(f);
    tgPlugIn::IDMObject* parent = nullptr;
    file->getParent(parent);
    EXPECT_EQ(parent, o1);
    parent->release();
    EXPECT_EQ(tgDMDataTbl::getDMObject(file.get()), files->getObject(f));
    EXPECT_EQ(tgDMDataTbl::getDMObject(o1), cellViews->getObject(cv));
    EXPECT_EQ(link->getDMObject(o1), cellViews->getObject(cv));
    EXPECT_EQ(tgDMDataTbl::getDMObject(db->getIDMLib()), reinterpret_cast<tgDMObject*>(lib));
    SPtr<tgPlugIn::IDMLib> closed(new tgPlugIn::DMLib("notOpen"));
    EXPECT_EQ(tgDMDataTbl::getDMObject(closed.get()), nullptr);

    SPtr<tgPlugIn::IDMFileIter> iter;
    {
        tgPlugIn::IDMFileIter* raw = nullptr;
        static_cast<tgPlugIn::ICellView*>(o1)->getDMFiles(raw);
        iter = raw;
        raw->release();
    }
    tgPlugIn::IDMFile* next = nullptr;
    ASSERT_TRUE(iter->next(next));
    EXPECT_EQ(next, file.get());
    next->release();
    tgPlugIn::IDMFile* untouched = reinterpret_cast<tgPlugIn::IDMFile*>(8);
    EXPECT_FALSE(iter->next(untouched));
    EXPECT_EQ(untouched, reinterpret_cast<tgPlugIn::IDMFile*>(8));
    void* q = nullptr;
    EXPECT_EQ(iter->queryInterface(tgPlugIn::IID_ICell, &q), 1u);
    EXPECT_EQ(o1->queryInterface(tgPlugIn::IID_ICell, &q), 2u);
}
