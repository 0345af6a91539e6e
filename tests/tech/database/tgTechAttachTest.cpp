// Attachments: a library without a technology file of its own uses the
// technology of the library it is attached to, through the "techLibName"
// property of its management data; attaching and detaching bind and unbind
// the libraries of the chain at once.
#include <gtest/gtest.h>

#include "tgDMData.h"
#include "tgLibData.h"
#include "tgProp.h"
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
};

TEST_F(tgTechAttach, WithoutAttachment)
{
    tgLib* a = lib("A");
    EXPECT_FALSE(tgTech::hasAttachment(a));
    EXPECT_EQ(raisedText([&] { tgTech::detach(a); }), "Cannot detach from library 'A' because there is no attachment.");
    tgScalarName n;
    EXPECT_EQ(raisedText([&] { tgTech::getAttachment(a, n); }),
              "Cannot get attachment from library 'A' because there is no attachment.");
    // Management data without the property.
    tgLibDMData* d = tgLibDMData::open(name("A"), 'a');
    d->save();
    d->close();
    EXPECT_FALSE(tgTech::hasAttachment(a));
    EXPECT_EQ(raised([] { tgTech::hasAttachment(nullptr); }), tgcInvalidLib);
}

TEST_F(tgTechAttach, ALibraryWithATechnologyOfItsOwnIsNotAttached)
{
    makeTech("A");
    EXPECT_EQ(raisedText([&] { tgTech::attach(lib("A"), name("B")); }),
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
    EXPECT_EQ(raised([&] { tgTech::open(a, 'r'); }), tgcCannotFindLibraryTech);
    // A longer ring ends too.
    tgLib* b = lib("B");
    tgLib* c = lib("C");
    tgTech::attach(b, name("C"));
    tgTech::attach(c, name("B"));
    EXPECT_EQ(raised([&] { tgTech::open(b, 'r'); }), tgcCannotFindLibraryTech);
    EXPECT_FALSE(tgTech::exists(c));
}
