// What a storage plug-in holds of a library: the library's own face, the
// wrappers of table entries and their walks, and what a wrapper answers
// once its entry is gone.
#include <gtest/gtest.h>

#include "DMObject.h"
#include "tgDMError.h"
#include "tgDMIObject.h"
#include "tgDMILink.h"
#include "tgDMLibFixture.h"
#include "tgDMMsgTable.h"
#include "tgMsgMatchers.h"

using namespace tgDMTest;
using tgCommon::SPtr;

namespace {

struct WrapperTest : LibraryFixture {
    template <class I>
    SPtr<I> as(tgPlugIn::IDMObject* o)
    {
        void* out = nullptr;
        EXPECT_EQ(o->queryInterface(I::getId(), &out), 0u);
        SPtr<I> held(static_cast<I*>(out));
        static_cast<I*>(out)->release();
        return held;
    }
};

}  // namespace

TEST_F(WrapperTest, TheLibraryFaceCountsNothing)
{
    tgPlugIn::IDMLib* face = db->getIDMLib();
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(face->queryInterface(tgPlugIn::IID_ICell, &out), 2u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(face->queryInterface(tgPlugIn::IID_IDMContainer, &out), 0u);
    EXPECT_EQ(out, static_cast<void*>(face));
    EXPECT_FALSE(face->isContainer());
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(face->release(), 1u);
    EXPECT_STREQ(face->getLibName()->str(), "lib");
    tgPlugIn::ICellIter* raw = nullptr;
    face->getCells(raw);
    SPtr<tgPlugIn::ICellIter> empty(raw);
    raw->release();
    tgPlugIn::ICell* cell = reinterpret_cast<tgPlugIn::ICell*>(8);
    EXPECT_FALSE(empty->next(cell));
    EXPECT_EQ(cell, nullptr);
}

TEST_F(WrapperTest, OneWrapperPerEntryMadeOnce)
{
    tgCellView* cv = cellView("inv", "layout");
    tgPlugIn::IDMObject* o = cellViews->getDMIObject(cv->getIndex());
    EXPECT_EQ(cellViews->getDMIObject(cv->getIndex()), o);
    SPtr<tgPlugIn::ICellView> face = as<tgPlugIn::ICellView>(o);
    tgCommon::IString* a = face->getCellName().get();
    EXPECT_NE(a, nullptr);
    // Two walks over the cell views give the same objects.
    for (int walk = 0; walk < 2; walk++) {
        tgPlugIn::ICellViewIter* raw = nullptr;
        db->getIDMLib()->getCellViews(raw);
        SPtr<tgPlugIn::ICellViewIter> it(raw);
        raw->release();
        tgPlugIn::ICellView* next = nullptr;
        ASSERT_TRUE(it->next(next));
        EXPECT_EQ(next, face.get());
        next->release();
    }
    // The file wrappers: parents, leaders and their flag.
    tgDMFile* lead = tgDMFile::create(cv, tgString("lead"));
    tgDMFile* follower = tgDMFile::create(cv, tgString("follower"));
    follower->setLeader(lead);
    SPtr<tgPlugIn::IDMFile> f = files->getDMIFile(follower->getIndex());
    tgPlugIn::IDMObject* parent = nullptr;
    f->getParent(parent);
    EXPECT_EQ(parent, o);
    parent->release();
    tgPlugIn::IDMFile* l = nullptr;
    f->getLeader(l);
    EXPECT_EQ(l, files->getDMIFile(lead->getIndex()).get());
    EXPECT_TRUE(l->isLeader());
    if (l)
        l->release();
    SPtr<tgPlugIn::IDMFile> libFile = files->getDMIFile(tgDMFile::create(lib, tgString("notes"))->getIndex());
    libFile->getParent(parent);
    EXPECT_EQ(parent, static_cast<tgPlugIn::IDMObject*>(db->getIDMLib()));
    EXPECT_TRUE(parent->isLib());
    tgPlugIn::IDMFile* none = reinterpret_cast<tgPlugIn::IDMFile*>(8);
    libFile->getLeader(none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(WrapperTest, AWrapperKeptPastItsEntryNeverReachesTheEntryMadeInItsPlace)
{
    tgCellView* cv = cellView("inv", "layout");
    SPtr<tgPlugIn::ICellView> kept = as<tgPlugIn::ICellView>(cellViews->getDMIObject(cv->getIndex()));
    tgDMFile* notes = tgDMFile::create(cv, tgString("notes"));
    SPtr<tgPlugIn::IDMFile> keptFile = files->getDMIFile(notes->getIndex());
    const tgUInt4 entry = cv->getIndex();
    cv->destroy();
    // The entry is taken again at once by the next cell view.
    tgCellView* other = cellView("nand", "layout");
    ASSERT_EQ(other->getIndex(), entry);
    // Its names stay readable; everything that would read the entry is
    // refused, the walks are over.
    EXPECT_STREQ(kept->getCellName()->str(), "inv");
    EXPECT_THROW_MSG(
        {
            tgPlugIn::ICell* c = nullptr;
            kept->getCell(c);
        },
        tgcInvalidDMObject, "Invalid DM object.");
    EXPECT_THROW_MSG(
        {
            tgPlugIn::IDMFileIter* it = nullptr;
            kept->getDMFiles(it);
        },
        tgcInvalidDMObject);
    tgPlugIn::IDMFileIter* followers = nullptr;
    keptFile->getFollowers(followers);
    SPtr<tgPlugIn::IDMFileIter> held(followers);
    followers->release();
    tgPlugIn::IDMFile* next = nullptr;
    EXPECT_FALSE(held->next(next));
    // The access object never takes the kept wrapper for the new entry.
    tgUInt4 index;
    tgDataTbl* table;
    EXPECT_FALSE(db->getLink()->getDMObject(kept.get(), index, table));
}

TEST_F(WrapperTest, CountingOfWrappersAndOfFileWrappers)
{
    tgCellView* cv = cellView("inv", "layout");
    tgPlugIn::IDMObject* o = cellViews->getDMIObject(cv->getIndex());
    EXPECT_EQ(o->getRefCount(), 1u);
    void* q = nullptr;
    EXPECT_EQ(o->queryInterface(tgPlugIn::IID_IDMFile, &q), 2u);
    // Under the process-wide switch a file wrapper's count stands still,
    // while the container wrappers count as always.
    tgPlugIn::IDMFile* file = new tgDMIFile(files, cv->getPrimary()->getIndex());
    tgCommon::IBase::s_refCountDisabled = true;
    file->addRef();
    EXPECT_EQ(file->release(), 0u);
    tgCommon::IBase::s_refCountDisabled = false;
    file->addRef();
    file->release();  // destroyed now
    tgPlugIn::IDMObject* cell = new tgDMICell(cells, cv->getCell()->getIndex());
    cell->addRef();
    EXPECT_EQ(cell->release(), 0u);
}
