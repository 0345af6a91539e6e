#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ArrayIter.h"
#include "DMObject.h"
#include "IAccessControl.h"
#include "ICMPlugInBase.h"
#include "IDMAccess.h"
#include "IDMSystemCaps.h"
#include "ILib.h"
#include "ILocking.h"
#include "IPlugInMessage.h"
#include "IVersionControl.h"
#include "tgMsgMatchers.h"
#include "tgPlugInStatusTable.h"
#include "Value.h"
#include "tgPlugInError.h"

using namespace tgPlugIn;
using tgCommon::IBase;
using tgCommon::SPtr;

namespace {

uint64_t countOf(IBase* object)
{
    uint64_t count = object->addRef();
    object->release();
    return count;
}

// An empty iterator component that records its destruction.
template <class Iter, class Item>
struct FakeIter : tgCommon::PlugInBase<Iter> {
    explicit FakeIter(int* destroyed = nullptr) : destroyed(destroyed) {}
    ~FakeIter() override
    {
        if (destroyed)
            ++*destroyed;
    }
    bool next(Item&) override { return false; }
    void reset() override {}
    int* destroyed;
};

typedef FakeIter<IDMFileIter, IDMFile*> FileIter;
typedef FakeIter<ICellIter, ICell*> CellIter;
typedef FakeIter<IViewIter, IView*> ViewIter;
typedef FakeIter<ICellViewIter, ICellView*> CellViewIter;

struct FakeVersion : tgCommon::PlugInBase<IVersion> {
    StringResult getVCSystemName() override { return StringResult(); }
    StringResult getDisplayName() override { return StringResult(); }
    uint32_t compare(IVersion*) override { return cVersionCompIncompatible; }
};

// A library file of another class than DMFile.
struct FakeFile : DMObject<IDMFile> {
    void getParent(IDMObject*& parent) override { parent = nullptr; }
    StringResult getName() override { return StringResult(); }
    void getLeader(IDMFile*& leader) override { leader = nullptr; }
    bool isPrimary() override { return false; }
    bool isLeader() override { return false; }
    void getFollowers(IDMFileIter*& followers) override { followers = nullptr; }
    bool isDMData() override { return false; }
    bool isTech() override { return false; }
};

// Answers only IID_IBase.
struct PlainComponent : tgCommon::PlugInBase<IBase> {};

std::string text(const StringResult& s)
{
    return s ? s->str() : "<none>";
}

}  // namespace

TEST(DMObjectTest, AnswersItsOwnAndItsBasesIdentifiers)
{
    SPtr<IDMLib> lib(new DMLib("lib"));
    SPtr<IView> view(new View("layout", "maskLayout", lib.get()));
    SPtr<ICell> cell(new Cell("nand", lib.get()));
    SPtr<ICellView> cellView(new CellView(cell.get(), view.get()));
    SPtr<IDMFile> file(
        new DMFile(cell.get(), "layout.tg", nullptr, true, false, nullptr, false, false));

    struct {
        const char* what;
        IBase* object;
        std::vector<const tgCommon::Guid*> answered;
    } cases[] = {
        {"lib", lib.get(), {&IID_IDMLib, &IID_IDMContainer, &IID_IDMObject, &tgCommon::IID_IBase}},
        {"cell", cell.get(), {&IID_ICell, &IID_IDMContainer, &IID_IDMObject, &tgCommon::IID_IBase}},
        {"view", view.get(), {&IID_IView, &IID_IDMContainer, &IID_IDMObject, &tgCommon::IID_IBase}},
        {"cell view", cellView.get(),
         {&IID_ICellView, &IID_IDMContainer, &IID_IDMObject, &tgCommon::IID_IBase}},
        {"file", file.get(), {&IID_IDMFile, &IID_IDMObject, &tgCommon::IID_IBase}},
    };
    const tgCommon::Guid* all[] = {&IID_IDMLib, &IID_ICell,     &IID_IView,    &IID_ICellView,
                                   &IID_IDMFile, &IID_IDMContainer, &IID_IDMObject, &IID_IAttr,
                                   &tgCommon::IID_IBase};
    for (const auto& c : cases) {
        for (const tgCommon::Guid* iid : all) {
            bool expected = false;
            for (const tgCommon::Guid* a : c.answered)
                expected = expected || a == iid;
            uint64_t before = countOf(c.object);
            void* out = &out;
            IBase::Status status = c.object->queryInterface(*iid, &out);
            EXPECT_EQ(status, expected ? IBase::cOK : IBase::cNoInterface)
                << c.what << " " << iid->toString();
            if (expected) {
                EXPECT_EQ(countOf(c.object), before + 1) << c.what;
                static_cast<IBase*>(out)->release();
            } else {
                EXPECT_EQ(out, nullptr);
            }
        }
    }
}

TEST(DMObjectTest, KindQuestions)
{
    SPtr<IDMLib> lib(new DMLib("lib"));
    SPtr<ICell> cell(new Cell("c", nullptr));
    SPtr<IView> view(new View("v", "t", nullptr));
    SPtr<ICellView> cellView(new CellView(nullptr, nullptr));
    SPtr<IDMFile> file(new DMFile(nullptr, "f", nullptr, false, false, nullptr, false, false));

    // container, lib, cell, view, cell view, file
    struct {
        IDMObject* object;
        bool answers[6];
    } cases[] = {
        {lib.get(), {true, true, false, false, false, false}},
        {cell.get(), {true, false, true, false, false, false}},
        {view.get(), {true, false, false, true, false, false}},
        {cellView.get(), {true, false, false, false, true, false}},
        {file.get(), {false, false, false, false, false, true}},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        IDMObject* o = cases[i].object;
        bool got[6] = {o->isContainer(), o->isLib(),      o->isCell(),
                       o->isView(),      o->isCellView(), o->isDMFile()};
        for (int q = 0; q < 6; ++q)
            EXPECT_EQ(got[q], cases[i].answers[q]) << "object " << i << " question " << q;
    }
}

TEST(DMObjectTest, GettersHandOutOneReferenceAndHoldersReleaseAtTheEnd)
{
    int destroyed = 0;
    SPtr<ICellIter> cells(new CellIter(&destroyed));
    SPtr<IViewIter> views(new ViewIter(&destroyed));
    SPtr<ICellViewIter> cellViews(new CellViewIter(&destroyed));
    SPtr<IDMFileIter> files(new FileIter(&destroyed));

    IDMLib* lib = new DMLib("myLib", cells.get(), views.get(), cellViews.get(), files.get());
    lib->addRef();
    for (IBase* held : std::vector<IBase*>{cells.get(), views.get(), cellViews.get(), files.get()})
        EXPECT_EQ(countOf(held), 2u);

    ICellIter* gotCells = nullptr;
    lib->getCells(gotCells);
    EXPECT_EQ(gotCells, cells.get());
    EXPECT_EQ(countOf(cells.get()), 3u);
    gotCells->release();

    IViewIter* gotViews = nullptr;
    lib->getViews(gotViews);
    EXPECT_EQ(gotViews, views.get());
    gotViews->release();
    ICellViewIter* gotCellViews = nullptr;
    lib->getCellViews(gotCellViews);
    EXPECT_EQ(gotCellViews, cellViews.get());
    gotCellViews->release();
    IDMFileIter* gotFiles = nullptr;
    lib->getDMFiles(gotFiles);
    EXPECT_EQ(gotFiles, files.get());
    gotFiles->release();

    StringResult name = lib->getLibName();
    EXPECT_EQ(text(name), "myLib");
    EXPECT_EQ(countOf(name.get()), 1u);
    // Every name handed out shares the stored text.
    EXPECT_EQ(lib->getLibName()->str(), name->str());

    EXPECT_EQ(lib->release(), 0u);
    for (IBase* held : std::vector<IBase*>{cells.get(), views.get(), cellViews.get(), files.get()})
        EXPECT_EQ(countOf(held), 1u);
    EXPECT_EQ(text(name), "myLib");  // the name outlives its holder

    cells = nullptr;
    views = nullptr;
    cellViews = nullptr;
    files = nullptr;
    EXPECT_EQ(destroyed, 4);
}

TEST(DMObjectTest, UnsetPointersAreHandedOutAsNull)
{
    SPtr<ICell> cell(new Cell("c", nullptr));
    IDMLib* lib = reinterpret_cast<IDMLib*>(&lib);
    cell->getLib(lib);
    EXPECT_EQ(lib, nullptr);
    ICellViewIter* cellViews = reinterpret_cast<ICellViewIter*>(&cellViews);
    cell->getCellViews(cellViews);
    EXPECT_EQ(cellViews, nullptr);
    IDMFileIter* files = reinterpret_cast<IDMFileIter*>(&files);
    cell->getDMFiles(files);
    EXPECT_EQ(files, nullptr);

    SPtr<ICellView> cellView(new CellView(nullptr, nullptr));
    EXPECT_FALSE(cellView->getCellName());
    EXPECT_FALSE(cellView->getViewType());

    SPtr<IDMObjectVersion> version(new DMObjectVersion(nullptr, nullptr));
    IVersion* v = reinterpret_cast<IVersion*>(&v);
    version->getVersion(v);
    EXPECT_EQ(v, nullptr);
}

TEST(DMObjectTest, CellsViewsAndCellViews)
{
    SPtr<IDMLib> lib(new DMLib("lib"));
    SPtr<ICell> cell(new Cell("nand2", lib.get()));
    SPtr<IView> view(new View("layout", "maskLayout", lib.get()));
    EXPECT_EQ(countOf(lib.get()), 3u);

    IDMLib* got = nullptr;
    view->getLib(got);
    EXPECT_EQ(got, lib.get());
    got->release();

    SPtr<ICellView> cellView(new CellView(cell.get(), view.get()));
    EXPECT_EQ(text(cellView->getCellName()), "nand2");
    EXPECT_EQ(text(cellView->getViewName()), "layout");
    EXPECT_EQ(text(cellView->getViewType()), "maskLayout");
    ICell* gotCell = nullptr;
    cellView->getCell(gotCell);
    EXPECT_EQ(gotCell, cell.get());
    EXPECT_EQ(countOf(cell.get()), 3u);
    gotCell->release();

    cellView = nullptr;
    EXPECT_EQ(countOf(cell.get()), 1u);
    EXPECT_EQ(countOf(view.get()), 1u);
}

TEST(DMObjectTest, FilesLeadersAndFollowers)
{
    SPtr<ICell> cell(new Cell("c", nullptr));
    int destroyed = 0;
    SPtr<IDMFileIter> followers(new FileIter(&destroyed));

    DMFile* leader =
        new DMFile(cell.get(), "lead", nullptr, true, false, followers.get(), true, false);
    SPtr<IDMFile> leaderRef(leader);
    EXPECT_FALSE(leaderRef->isLeader());
    EXPECT_TRUE(leaderRef->isPrimary());
    EXPECT_TRUE(leaderRef->isDMData());
    EXPECT_FALSE(leaderRef->isTech());
    EXPECT_EQ(countOf(followers.get()), 2u);  // the query's reference went back
    EXPECT_EQ(countOf(cell.get()), 2u);

    SPtr<IDMFile> follower(
        new DMFile(cell.get(), "follow", leader, false, false, nullptr, false, true));
    EXPECT_TRUE(leaderRef->isLeader());
    EXPECT_FALSE(follower->isLeader());
    EXPECT_TRUE(follower->isTech());
    EXPECT_EQ(countOf(leader), 1u);  // a leader is not counted

    IDMFile* gotLeader = nullptr;
    follower->getLeader(gotLeader);
    EXPECT_EQ(gotLeader, leader);
    gotLeader->release();
    IDMObject* parent = nullptr;
    follower->getParent(parent);
    EXPECT_EQ(parent, static_cast<IDMObject*>(cell.get()));
    parent->release();
    IDMFileIter* gotFollowers = nullptr;
    leaderRef->getFollowers(gotFollowers);
    EXPECT_EQ(gotFollowers, followers.get());
    gotFollowers->release();
    EXPECT_EQ(text(follower->getName()), "follow");

    // Files give their parent back when they go.
    follower = nullptr;
    leaderRef = nullptr;
    EXPECT_EQ(countOf(cell.get()), 1u);
    followers = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(DMObjectTest, RefusedFilesHoldNothing)
{
    SPtr<ICell> cell(new Cell("c", nullptr));
    SPtr<IBase> notAnIter(new PlainComponent);
    EXPECT_THROW_MSG(DMFile file(cell.get(), "f", nullptr, false, false, notAnIter.get(), false, false),
                     IBase::cNoInterface, "No Interface");

    // A leader of another class cannot be told that it leads.
    SPtr<IDMFile> foreign(new FakeFile);
    EXPECT_THROW_MSG(DMFile file(cell.get(), "f", foreign.get(), false, false, nullptr, false, false),
                     IBase::cInvalidArgument);
    EXPECT_EQ(countOf(cell.get()), 1u);
    EXPECT_EQ(countOf(notAnIter.get()), 1u);
}

TEST(DMObjectTest, AttributesStatusesAndVersions)
{
    SPtr<IAttr> attr(new DMAttr("VCSystem", "sample"));
    EXPECT_EQ(text(attr->getName()), "VCSystem");
    EXPECT_EQ(text(attr->getValue()), "sample");

    SPtr<ICell> cell(new Cell("c", nullptr));
    SPtr<IDMObjectStatus> status(new DMObjectStatus(cell.get(), 3));
    EXPECT_EQ(status->getStatus(), 3u);
    status->setStatus(7);
    EXPECT_EQ(status->getStatus(), 7u);
    IDMObject* object = nullptr;
    status->getDMObject(object);
    EXPECT_EQ(object, static_cast<IDMObject*>(cell.get()));
    object->release();

    SPtr<IVersion> version(new FakeVersion);
    SPtr<IDMObjectVersion> objectVersion(new DMObjectVersion(cell.get(), version.get()));
    IVersion* gotVersion = nullptr;
    objectVersion->getVersion(gotVersion);
    EXPECT_EQ(gotVersion, version.get());
    EXPECT_EQ(countOf(version.get()), 3u);
    gotVersion->release();

    status = nullptr;
    objectVersion = nullptr;
    EXPECT_EQ(countOf(cell.get()), 1u);
    EXPECT_EQ(countOf(version.get()), 1u);
}

TEST(DMObjectTest, AttributeArrayIteratorYieldsInOrderAndOwnsItsEntries)
{
    typedef tgCommon::ArrayIter<IAttrIter, SPtr<IAttr>> AttrArray;
    SPtr<IAttr> first(new DMAttr("libReadOnly", "No"));
    SPtr<IAttr> second(new DMAttr("origFileSystem", "Unix"));
    SPtr<AttrArray> attrs(new AttrArray(1));
    attrs->add(first.get());
    attrs->add(second.get());
    EXPECT_EQ(countOf(first.get()), 2u);

    std::vector<std::string> seen;
    for (int pass = 0; pass < 2; ++pass) {
        IAttr* attr = nullptr;
        while (attrs->next(attr)) {
            seen.push_back(std::string(attr->getName()->str()) + "=" + attr->getValue()->str());
            attr->release();
        }
        EXPECT_EQ(attr, nullptr);
        attrs->reset();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"libReadOnly=No", "origFileSystem=Unix",
                                               "libReadOnly=No", "origFileSystem=Unix"}));
    attrs = nullptr;
    EXPECT_EQ(countOf(first.get()), 1u);
}

TEST(DMObjectTest, InterfaceIdentifiersAreDistinct)
{
    const tgCommon::Guid* iids[] = {
        &IID_IStringValue,   &IID_ITypeValue,   &IID_ICharValue,     &IID_IByteValue,
        &IID_IInt2Value,     &IID_IUInt2Value,  &IID_IInt4Value,     &IID_IUInt4Value,
        &IID_IInt8Value,     &IID_IUInt8Value,  &IID_IDMObject,      &IID_IDMContainer,
        &IID_IDMLib,         &IID_ICell,        &IID_IView,          &IID_ICellView,
        &IID_IDMFile,        &IID_IAttr,        &IID_IDMObjectStatus, &IID_IDMObjectVersion,
        &IID_IDMFileIter,    &IID_ICellIter,    &IID_IViewIter,      &IID_ICellViewIter,
        &IID_IVersion,       &IID_ITracking,    &IID_IExport,        &IID_ITrackingIter,
        &IID_IExportIter,    &tgCommon::IID_IBase, &tgCommon::IID_IFactory,
        &tgCommon::IID_ICompatibility, &tgCommon::IID_IBaseIter, &tgCommon::IID_IBaseSequence,
        &tgCommon::IID_IString, &tgCommon::IID_IPlugInVersion, &IID_IDMLibIter, &IID_IDMObjectIter,
        &IID_IDMObjectStatusIter, &IID_IDMObjectVersionIter, &IID_IVersionIter, &IID_ILib,
        &IID_ILocking, &IID_IAccessControl, &IID_IVersionControl, &IID_IDMSystemCaps, &IID_IDMAccess,
        &IID_IPlugInMessage, &IID_IVCMessageObserver, &IID_IVCSystem, &IID_IVCPlugIn};
    std::set<std::string> texts;
    for (const tgCommon::Guid* iid : iids)
        EXPECT_TRUE(texts.insert(iid->toString()).second) << iid->toString();
}
