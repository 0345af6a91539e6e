// Libraries without a technology of their own that use another library's
// through the "techLibName" property of their management data: opening,
// finding, existing, creating, destroying and compacting along the chain,
// writing modes refused through it, and chains that come back on themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tgDMData.h"
#include "tgLibData.h"
#include "tgScalarProp.h"
#include "tgTechAttacher.h"
#include "tgTechCompress.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

struct tgTechAttach : TechTest {
    // Writes from's attachment to the library named to (from is made when
    // it is not open).
    void attach(const char* from, const char* to)
    {
        if (!tgLib::find(name(from)))
            makeLib(from);
        tgLibDMData* dm = tgLibDMData::exists(name(from)) ? tgLibDMData::open(name(from), 'a')
                                                           : tgLibDMData::open(name(from), 'w');
        tgStringProp::create(dm, tgString(tgTechAttacher::propName), tgString(to));
        dm->save();
        dm->close();
    }
    // A library with a saved technology whose grid tells it apart, closed.
    void savedTech(const char* n, tgUInt4 grid)
    {
        tgTech* t = makeTech(n);
        t->setDefaultManufacturingGrid(grid);
        t->save();
        t->close();
    }
    tgLib* lib(const char* n) { return tgLib::find(name(n)); }
    bool attached(const char* n)
    {
        return tgTechAttacher(static_cast<tgLibData*>(lib(n)->getPageDatabase())).hasAttachment();
    }
};

TEST_F(tgTechAttach, OpenFindAndExistsFollowTheChain)
{
    savedTech("C", 7);
    attach("B", "C");
    attach("A", "B");
    EXPECT_TRUE(attached("A"));
    EXPECT_FALSE(attached("C"));
    EXPECT_TRUE(tgTech::exists(lib("A")));
    EXPECT_FALSE(tgTech::exists(name("A"), 0));
    EXPECT_EQ(tgTech::find(lib("A")), nullptr);
    tgTech* t = tgTech::open(lib("A"), 'r');
    EXPECT_EQ(t->getLib(), lib("C"));
    EXPECT_EQ(t->getDefaultManufacturingGrid(), 7u);
    EXPECT_EQ(t->getRefCount(), 1u);
    // The library is bound to it from now on; binding holds no reference.
    EXPECT_EQ(tgTech::find(lib("A")), t);
    EXPECT_EQ(tgTech::find(lib("B")), t);
    EXPECT_EQ(tgTech::open(name("B"), 'r'), t);
    EXPECT_EQ(t->getRefCount(), 2u);
}

TEST_F(tgTechAttach, WritingModesAreRefusedThroughTheAttachment)
{
    savedTech("B", 7);
    attach("A", "B");
    // Editing, or emptying, another library's technology through this one
    // is refused, whether that technology is open or not.
    for (char mode : {'a', 'A', 'w'})
        EXPECT_EQ(raisedText([&] { tgTech::open(lib("A"), mode); }), "Tech database for library A not found.")
            << mode;
    tgTech* t = tgTech::open(lib("A"), 'r');
    for (char mode : {'a', 'w'})
        EXPECT_EQ(raised([&] { tgTech::open(lib("A"), mode); }), unsigned(tgcCannotFindLibraryTech)) << mode;
    EXPECT_EQ(t->getMode(), 'r');
    EXPECT_EQ(t->getRefCount(), 1u);
    EXPECT_EQ(t->getDefaultManufacturingGrid(), 7u);
    // The library that holds the file opens it for editing.
    EXPECT_EQ(tgTech::open(lib("B"), 'a'), t);
    EXPECT_EQ(t->getMode(), 'a');
}

TEST_F(tgTechAttach, AnEmptyTechnologyFileIsTheLibrarysOwnButFindingFollowsTheAttachment)
{
    savedTech("B", 7);
    savedTech("A", 3);
    std::ofstream(techFile("A"), std::ios::trunc).close();
    attach("A", "B");
    EXPECT_EQ(raised([&] { tgTech::open(lib("A"), 'r'); }), unsigned(tgcTechFileDoesNotExist));
    EXPECT_TRUE(tgTech::exists(lib("A")));
    EXPECT_EQ(tgTech::find(lib("A")), nullptr);
    tgTech* b = tgTech::open(lib("B"), 'r');
    EXPECT_EQ(tgTech::find(lib("A")), b);
}

TEST_F(tgTechAttach, CreateAndDestroyOfAnAttachedLibrary)
{
    savedTech("B", 7);
    attach("A", "B");
    EXPECT_EQ(raisedText([&] { tgTech::create(lib("A")); }),
              "Library specified for tech create - \"A\" - already refers to another library for its technology "
              "database.");
    EXPECT_EQ(raisedText([&] { tgTech::destroy(lib("A")); }),
              "Cannot destroy because library 'A' has an attachment.");
    tgTech::open(lib("A"), 'r');
    EXPECT_EQ(raised([&] { tgTech::create(lib("A")); }), unsigned(tgcTechAlreadyExists));
    EXPECT_EQ(raised([&] { tgTech::destroy(lib("A")); }), unsigned(tgcDestroyTechOpen));
    EXPECT_FALSE(std::filesystem::exists(techFile("A")));
}

TEST_F(tgTechAttach, ClosingTheLibraryThatHoldsTheFileUnbindsTheAttachedOnes)
{
    savedTech("B", 7);
    attach("A", "B");
    tgTech::open(lib("A"), 'r');
    // Closing the attached library leaves the technology open.
    attach("X", "B");
    tgTech* t = tgTech::open(lib("X"), 'r');
    lib("X")->close();
    EXPECT_EQ(tgTech::find(name("B")), t);
    Events events;
    lib("B")->close();
    EXPECT_EQ(events.take(), std::vector<std::string>{"purge B"});
    EXPECT_EQ(tgTech::find(lib("A")), nullptr);
    EXPECT_EQ(raised([&] { tgTech::open(lib("A"), 'r'); }), unsigned(tgcCannotFindLibraryTech));
}

TEST_F(tgTechAttach, AnOpenTechnologyReachedThroughTheAttachmentIsNotCompacted)
{
    savedTech("B", 7);
    attach("A", "B");
    tgTech::open(lib("A"), 'r');
    tgUInt8 oldSize = 0, newSize = 0;
    EXPECT_EQ(raised([&] { tgTechCompress::minimizeDisk(name("A"), 1, oldSize, newSize); }),
              unsigned(tgcMinimizeDiskTechOpen));
    EXPECT_EQ(raised([&] { tgTechCompress::minimizeDisk(name("B"), 0, oldSize, newSize); }),
              unsigned(tgcMinimizeDiskTechOpen));
}

TEST_F(tgTechAttach, ChainsThatComeBackOnThemselvesEnd)
{
    // A to itself, A to B to A, C to D to E to C, and F leading into a ring.
    const std::vector<std::pair<const char*, const char*>> rings = {
        {"A", "A"}, {"P", "Q"}, {"Q", "P"}, {"C", "D"}, {"D", "E"}, {"E", "C"}, {"F", "C"}};
    for (const auto& r : rings)
        attach(r.first, r.second);
    for (const char* n : {"A", "P", "C", "F"}) {
        EXPECT_TRUE(attached(n)) << n;
        EXPECT_EQ(raised([&] { tgTech::open(lib(n), 'r'); }), unsigned(tgcCannotFindLibraryTech)) << n;
        EXPECT_EQ(raised([&] { tgTech::recover(name(n), tgcAutoSaveType); }), unsigned(tgcCannotFindLibraryTech))
            << n;
        EXPECT_EQ(tgTech::find(lib(n)), nullptr) << n;
        EXPECT_FALSE(tgTech::exists(lib(n))) << n;
        EXPECT_FALSE(tgTech::exists(name(n), tgcAutoSaveType)) << n;
    }
    // A technology opened elsewhere binds nothing of a ring.
    savedTech("T", 1);
    tgTech::open(name("T"), 'r');
    EXPECT_EQ(tgTech::find(lib("D")), nullptr);
}

TEST_F(tgTechAttach, AReferenceThatComesBackThroughAnAttachmentStaysUnbound)
{
    // A refers to B by name; B has no technology and is attached to A.
    tgTech* a = makeTech("A");
    data(a)->addRef(name("B"), 0);
    a->save();
    a->close();
    attach("B", "A");
    Events events;
    tgTech* t = tgTech::open(lib("A"), 'r');
    EXPECT_TRUE(t->hasUnboundRefs());
    EXPECT_EQ(t->getRefCount(), 1u);
    const std::vector<std::string> log = events.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "unboundRef A B"), log.end());
    // Reached through B, it is the same technology; it goes with its last
    // close.
    EXPECT_EQ(tgTech::find(lib("B")), t);
    t->close();
    EXPECT_EQ(tgTech::getOpenTechs().getCount(), 0u);
}
