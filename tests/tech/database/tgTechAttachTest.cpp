// Attachments: a library without a technology file of its own uses the
// technology of the library it is attached to, through the "techLibName"
// property of its management data. Attaching and detaching bind and unbind
// the libraries of the chain at once; opening, finding, existing, creating,
// destroying and compacting follow the chain, writing modes are refused
// through it, and chains that come back on themselves end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tgDMData.h"
#include "tgLibData.h"
#include "tgProp.h"
#include "tgScalarProp.h"
#include "tgTechAttacher.h"
#include "tgTechCompress.h"
#include "tgTechDataObserver.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

namespace {

std::string libName(tgLibData* l)
{
    tgString n;
    l->getName().get(tgNativeNS(), n);
    return n.getData();
}

std::string libName(tgLib* l)
{
    tgString n;
    l->getName(tgNativeNS(), n);
    return n.getData();
}

// Attach and detach events, of the public observers and of the internal
// listeners, as text.
class AttachEvents : public Events {
public:
    void onPreAttach(tgLib* l, const tgScalarName& n) override { add("preAttach " + libName(l) + " " + text(n)); }
    void onPostAttach(tgLib* l, const tgScalarName& n) override { add("postAttach " + libName(l) + " " + text(n)); }
    void onPreDetach(tgLib* l) override { add("preDetach " + libName(l)); }
    void onPostDetach(tgLib* l) override { add("postDetach " + libName(l)); }
    static std::string text(const tgScalarName& n)
    {
        tgString s;
        n.get(tgNativeNS(), s);
        return s.getData();
    }
};

class Listener : public tgTechDataObserver {
public:
    Listener(std::vector<std::string>& log) : tgTechDataObserver(0, 1), log(log) {}
    void onAttach(tgLibData* l) override { log.push_back("bound " + libName(l)); }
    void onDetach(tgLibData* l) override { log.push_back("unbound " + libName(l)); }
    std::vector<std::string>& log;
};

}  // namespace

struct tgTechAttach : TechTest {
    tgTechAttach() : listener(events.log) {}
    AttachEvents events;
    Listener listener;
    tgLib* lib(const char* n) { return tgLib::find(name(n)) ? tgLib::find(name(n)) : makeLib(n); }
    static tgLibData* dataOf(tgLib* l) { return static_cast<tgLibData*>(l->getPageDatabase()); }
    // Writes from's attachment property directly, naming the library to.
    void writeAttachment(const char* from, const char* to)
    {
        lib(from);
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
    bool attached(const char* n) { return tgTechAttacher(dataOf(lib(n))).hasAttachment(); }
};

TEST_F(tgTechAttach, WithoutAttachment)
{
    tgLib* a = lib("A");
    EXPECT_FALSE(tgTech::hasAttachment(a));
    EXPECT_THROW_MSG(tgTech::detach(a), tgcDetachNoAttachment,
                     "Cannot detach from library 'A' because there is no attachment.");
    tgScalarName n;
    EXPECT_THROW_MSG(tgTech::getAttachment(a, n), tgcGetAttachmentNoAttachment,
                     "Cannot get attachment from library 'A' because there is no attachment.");
    // Management data without the property.
    tgLibDMData* d = tgLibDMData::open(name("A"), 'a');
    d->save();
    d->close();
    EXPECT_FALSE(tgTech::hasAttachment(a));
    EXPECT_THROW_MSG(tgTech::hasAttachment(nullptr), tgcInvalidLib);
}

TEST_F(tgTechAttach, ALibraryWithATechnologyOfItsOwnIsNotAttached)
{
    makeTech("A");
    EXPECT_THROW_MSG(tgTech::attach(lib("A"), name("B")), tgcAttachLibraryHasLocalTech,
                     "Cannot attach library 'A' to library 'B' because library 'A' already contains a technology "
              "database.");
    EXPECT_FALSE(tgTech::hasAttachment(lib("A")));
}

TEST_F(tgTechAttach, AttachingToAnOpenTechnologyBindsTheChainAtOnce)
{
    tgTech* b = makeTech("B");
    lib("A");
    tgLib* c = lib("C");
    tgTech::attach(c, name("A"));
    EXPECT_EQ(tgTech::find(c), nullptr);
    events.take();
    tgTech::attach(lib("A"), name("B"));
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preAttach A B", "bound A", "bound C", "postAttach A B"}));
    const unsigned count = b->getRefCount();
    EXPECT_EQ(tgTech::find(lib("A")), b);
    EXPECT_EQ(tgTech::find(c), b);
    EXPECT_EQ(b->getRefCount(), count);
    tgScalarName n;
    tgTech::getAttachment(lib("A"), n);
    EXPECT_EQ(AttachEvents::text(n), "B");
    // The property stays on disk with the library's management data.
    EXPECT_TRUE(tgLibDMData::exists(name("A")));
}

TEST_F(tgTechAttach, AttachingToAClosedLibraryBindsNothingUntilOpened)
{
    tgTech* b = makeTech("B");
    b->save();
    b->purge();
    lib("B")->close();
    tgLib* a = lib("A");
    events.take();
    tgTech::attach(a, name("B"));
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preAttach A B", "postAttach A B"}));
    EXPECT_TRUE(tgTech::hasAttachment(a));
    EXPECT_EQ(tgTech::find(a), nullptr);
    openLib("B");
    tgTech* t = tgTech::open(a, 'r');
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Events::lib(t), "B");
    EXPECT_EQ(tgTech::find(a), t);
}

TEST_F(tgTechAttach, DetachingUnbindsAndReattachingDetachesFirst)
{
    tgTech* b = makeTech("B");
    makeTech("D");
    tgLib* a = lib("A");
    tgTech::attach(a, name("B"));
    events.take();
    tgTech::detach(a);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preDetach A", "unbound A", "postDetach A"}));
    EXPECT_EQ(tgTech::find(a), nullptr);
    EXPECT_FALSE(tgTech::hasAttachment(a));
    EXPECT_TRUE(b->isValid());
    tgTech::attach(a, name("B"));
    events.take();
    tgTech::attach(a, name("D"));
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preDetach A", "unbound A", "postDetach A", "preAttach A D",
                                                       "bound A", "postAttach A D"}));
    EXPECT_EQ(Events::lib(tgTech::find(a)), "D");
}

TEST_F(tgTechAttach, DetachingUnbindsHeadersThatReachedTheTechnologyThroughTheLibrary)
{
    tgTech* b = makeTech("B");
    tgLib* a = lib("A");
    tgTech::attach(a, name("B"));
    // T refers to library A by name; A's technology is B's.
    tgTech* t = makeTech("T");
    data(t)->addRef(name("A"), 1);
    ASSERT_FALSE(t->hasUnboundRefs());
    const unsigned held = b->getRefCount();
    tgTech::detach(a);
    EXPECT_TRUE(t->hasUnboundRefs());
    EXPECT_EQ(b->getRefCount(), held - 1);
}

TEST_F(tgTechAttach, ALibraryAttachedToItselfReachesNoTechnology)
{
    tgLib* a = lib("A");
    tgTech::attach(a, name("A"));
    EXPECT_TRUE(tgTech::hasAttachment(a));
    EXPECT_THROW_MSG(tgTech::open(a, 'r'), tgcCannotFindLibraryTech);
    // A longer ring ends too.
    tgLib* b = lib("B");
    tgLib* c = lib("C");
    tgTech::attach(b, name("C"));
    tgTech::attach(c, name("B"));
    EXPECT_THROW_MSG(tgTech::open(b, 'r'), tgcCannotFindLibraryTech);
    EXPECT_FALSE(tgTech::exists(c));
}

TEST_F(tgTechAttach, OpenFindAndExistsFollowTheChain)
{
    savedTech("C", 7);
    writeAttachment("B", "C");
    writeAttachment("A", "B");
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
    writeAttachment("A", "B");
    // Editing, or emptying, another library's technology through this one
    // is refused, whether that technology is open or not.
    for (char mode : {'a', 'A', 'w'})
        EXPECT_THROW_MSG(tgTech::open(lib("A"), mode), tgcCannotFindLibraryTech,
                         "Tech database for library A not found.")
            << mode;
    tgTech* t = tgTech::open(lib("A"), 'r');
    for (char mode : {'a', 'w'})
        EXPECT_THROW_MSG(tgTech::open(lib("A"), mode), tgcCannotFindLibraryTech) << mode;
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
    writeAttachment("A", "B");
    EXPECT_THROW_MSG(tgTech::open(lib("A"), 'r'), tgcTechFileDoesNotExist);
    EXPECT_TRUE(tgTech::exists(lib("A")));
    EXPECT_EQ(tgTech::find(lib("A")), nullptr);
    tgTech* b = tgTech::open(lib("B"), 'r');
    EXPECT_EQ(tgTech::find(lib("A")), b);
}

TEST_F(tgTechAttach, CreateAndDestroyOfAnAttachedLibrary)
{
    savedTech("B", 7);
    writeAttachment("A", "B");
    EXPECT_THROW_MSG(tgTech::create(lib("A")), tgcTechAttachedTechLibDetected,
                     "Library specified for tech create - \"A\" - already refers to another library for its "
                     "technology database.");
    EXPECT_THROW_MSG(tgTech::destroy(lib("A")), tgcDestroyWithAttachProperty,
                     "Cannot destroy because library 'A' has an attachment.");
    tgTech::open(lib("A"), 'r');
    EXPECT_THROW_MSG(tgTech::create(lib("A")), tgcTechAlreadyExists);
    EXPECT_THROW_MSG(tgTech::destroy(lib("A")), tgcDestroyTechOpen);
    EXPECT_FALSE(std::filesystem::exists(techFile("A")));
}

TEST_F(tgTechAttach, ClosingTheLibraryThatHoldsTheFileUnbindsTheAttachedOnes)
{
    savedTech("B", 7);
    writeAttachment("A", "B");
    tgTech::open(lib("A"), 'r');
    // Closing the attached library leaves the technology open.
    writeAttachment("X", "B");
    tgTech* t = tgTech::open(lib("X"), 'r');
    lib("X")->close();
    EXPECT_EQ(tgTech::find(name("B")), t);
    Events techEvents;
    lib("B")->close();
    EXPECT_EQ(techEvents.take(), std::vector<std::string>{"purge B"});
    EXPECT_EQ(tgTech::find(lib("A")), nullptr);
    EXPECT_THROW_MSG(tgTech::open(lib("A"), 'r'), tgcCannotFindLibraryTech);
}

TEST_F(tgTechAttach, AnOpenTechnologyReachedThroughTheAttachmentIsNotCompacted)
{
    savedTech("B", 7);
    writeAttachment("A", "B");
    tgTech::open(lib("A"), 'r');
    tgUInt8 oldSize = 0, newSize = 0;
    EXPECT_THROW_MSG(tgTechCompress::minimizeDisk(name("A"), 1, oldSize, newSize), tgcMinimizeDiskTechOpen);
    EXPECT_THROW_MSG(tgTechCompress::minimizeDisk(name("B"), 0, oldSize, newSize), tgcMinimizeDiskTechOpen);
}

TEST_F(tgTechAttach, ChainsThatComeBackOnThemselvesEnd)
{
    // A to itself, A to B to A, C to D to E to C, and F leading into a ring.
    const std::vector<std::pair<const char*, const char*>> rings = {
        {"A", "A"}, {"P", "Q"}, {"Q", "P"}, {"C", "D"}, {"D", "E"}, {"E", "C"}, {"F", "C"}};
    for (const auto& r : rings)
        writeAttachment(r.first, r.second);
    for (const char* n : {"A", "P", "C", "F"}) {
        EXPECT_TRUE(attached(n)) << n;
        EXPECT_THROW_MSG(tgTech::open(lib(n), 'r'), tgcCannotFindLibraryTech) << n;
        EXPECT_THROW_MSG(tgTech::recover(name(n), tgcAutoSaveType), tgcCannotFindLibraryTech)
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
    writeAttachment("B", "A");
    Events techEvents;
    tgTech* t = tgTech::open(lib("A"), 'r');
    EXPECT_TRUE(t->hasUnboundRefs());
    EXPECT_EQ(t->getRefCount(), 1u);
    const std::vector<std::string> log = techEvents.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "unboundRef A B"), log.end());
    // Reached through B, it is the same technology; it goes with its last
    // close.
    EXPECT_EQ(tgTech::find(lib("B")), t);
    t->close();
    EXPECT_EQ(tgTech::getOpenTechs().getCount(), 0u);
}
