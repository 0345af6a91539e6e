// References between technology databases: the graph lists, the checks of
// the public operations, headers binding and unbinding as technologies
// open and go, walks through the graph, and graphs read from files that
// were written apart (cycles included).
#include <gtest/gtest.h>

#include <algorithm>

#include "tgPurpose.h"
#include "tgPurposeTbl.h"
#include "tgTechError.h"
#include "tgTechTestUtil.h"

using namespace tgTechTest;

namespace {

std::string libsOf(const tgTechDataArray& list)
{
    std::string out;
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        tgString n;
        list[k]->getLibName().get(tgNativeNS(), n);
        out += (out.empty() ? "" : " ") + std::string(n.getData());
    }
    return out;
}

std::string headerText(const tgTechHeaderData& h)
{
    tgString n;
    h.tbl->getRefLibName(h.index, tgNativeNS(), n);
    tgString owner;
    h.tbl->getTechData()->getLibName().get(tgNativeNS(), owner);
    return std::string(owner.getData()) + ":" + n.getData();
}

std::string headersOf(const tgTechHeaderDataArray& list)
{
    std::string out;
    for (tgUInt4 k = 0; k < list.getNumElements(); k++)
        out += (out.empty() ? "" : " ") + headerText(list[k]);
    return out;
}

std::string headersOf(const tgTechHeaderArray& list)
{
    std::string out;
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        tgString n;
        list[k]->getRefLibName(tgNativeNS(), n);
        out += (out.empty() ? "" : " ") + std::string(n.getData());
    }
    return out;
}

}  // namespace

struct tgTechRefs : TechTest {
    tgTech* tech(const char* n)
    {
        if (tgTech* t = tgTech::find(name(n)))
            return t;
        return makeTech(n);
    }
    void refer(const char* from, std::initializer_list<const char*> to)
    {
        tgTechArray refs;
        for (const char* n : to)
            refs.append(tech(n));
        tech(from)->setRefs(refs);
    }
    std::string refList(const char* n) { return libsOf(data(tech(n))->getRefList().getTechDataList()); }
    std::string usedIn(const char* n) { return libsOf(data(tech(n))->getUsedInList().getTechDataList()); }
    std::string leaves(const char* n) { return libsOf(data(tech(n))->getUsedInList().getLeaves()); }
    std::string headerList(const char* n) { return headersOf(data(tech(n))->getRefList().getTechHeaderList()); }
    // The purposes seen from n: its own table's, then those of its graph.
    tgUInt4 purposes(const char* n, tgUInt4 flags)
    {
        tgBaseCollection c(tech(n), tgcPurposeTechDataType, tgDomain(tgcNoDomain), tgcOwnerCollType, flags, 0,
                           nullptr);
        tgUInt4 count = 0;
        tgBaseIter it(c);
        while (it.getNext())
            count++;
        return count;
    }
};

TEST_F(tgTechRefs, WithoutReferences)
{
    tgTech* t = tech("T");
    EXPECT_EQ(refList("T"), "T");
    EXPECT_EQ(headerList("T"), "");
    EXPECT_FALSE(t->hasUnboundRefs());
    EXPECT_EQ(leaves("T"), "T");
    EXPECT_EQ(usedIn("T"), "");
    EXPECT_EQ(tgTechHeader::find(t, name("A")), nullptr);
    tgTechHeaderArray headers;
    t->getTechHeaders(headers, 1);
    EXPECT_EQ(headers.getNumElements(), 0u);
    EXPECT_NE(data(t)->getDataTbl(tgcHeaderTechDataType), nullptr);
}

TEST_F(tgTechRefs, ReferenceListIsADepthFirstWalkWithEachTechnologyOnce)
{
    refer("A", {"C"});
    refer("B", {"C"});
    refer("T", {"A", "B"});
    EXPECT_EQ(refList("T"), "T A C B");
    EXPECT_EQ(headerList("T"), "T:A A:C T:B B:C");
    tgTechHeaderArray all;
    tech("T")->getTechHeaders(all, 0);
    EXPECT_EQ(headersOf(all), "A C B C");
    tgTechHeaderArray direct;
    tech("T")->getTechHeaders(direct, 1);
    EXPECT_EQ(headersOf(direct), "A B");
    // Used by A and B, both used by T: each once, and T the only top.
    std::string users = usedIn("C");
    std::vector<std::string> words;
    for (size_t p = 0, q; p < users.size(); p = q + 1) {
        q = users.find(' ', p);
        if (q == std::string::npos)
            q = users.size();
        words.push_back(users.substr(p, q - p));
    }
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"A", "B", "T"}));
    EXPECT_EQ(leaves("C"), "T");
    EXPECT_EQ(tech("C")->getRefCount(), 3u);
    EXPECT_EQ(tgTechHeader::find(tech("T"), tech("B"))->getRefTech(), tech("B"));
}

TEST_F(tgTechRefs, WalksGoOnThroughTheGraph)
{
    refer("T", {"A"});
    // The walk lists ten reserved purposes of the technology it starts from
    // (never "tgAny" and "tgNo"), then the user purposes down the graph.
    const tgUInt4 listed = tgPurposeTbl::numReserved - 2;
    tgPurpose::create(tech("A"), tgString("a1"), 1);
    tgPurpose::create(tech("A"), tgString("a2"), 2);
    tgPurpose::create(tech("T"), tgString("t1"), 3);
    EXPECT_EQ(purposes("T", 0), listed + 3);
    EXPECT_EQ(purposes("T", tgTechDataTbl::localOnlyIterFlag), listed + 1);
    EXPECT_EQ(purposes("A", 0), listed + 2);
}

TEST_F(tgTechRefs, ChecksOfSetAndAddAndRemove)
{
    tgTech* t = tech("T");
    tgTech* a = tech("A");
    tgTechArray twice;
    twice.append(a);
    twice.append(a);
    EXPECT_THROW_MSG(t->setRefs(twice), tgcTechCannotSetDuplicateRefs,
                     "Cannot set duplicate references - duplicate reference found for technology library \"A\".");
    tgTechArray self;
    self.append(t);
    EXPECT_THROW_MSG(t->setRefs(self), tgcTechSetRefsCircularReference);
    EXPECT_THROW_MSG(t->addRef(t), tgcTechAddRefSelfReference);
    tgTech* notATech = reinterpret_cast<tgTech*>(tgLib::find(name("T")));
    EXPECT_THROW_MSG(notATech->addRef(notATech), tgcTechAddRefSelfReference);
    EXPECT_THROW_MSG(t->addRef(notATech), tgcInvalidTech);
    refer("T", {"A"});
    EXPECT_THROW_MSG(a->addRef(t), tgcTechAddRefCircularReference);
    tgTechArray back;
    back.append(t);
    EXPECT_THROW_MSG(a->setRefs(back), tgcTechSetRefsCircularReference);
    refer("B", {"C"});
    tgTechHeader* ofB = tgTechHeader::find(tech("B"), name("C"));
    EXPECT_THROW_MSG(t->removeRef(ofB), tgcTechRemoveUnreferencedRef,
                     "The reference B is not referenced by the technology database.");
    // Refused changes leave the references as they were.
    EXPECT_EQ(refList("T"), "T A");
    EXPECT_EQ(refList("A"), "A");
}

TEST_F(tgTechRefs, ChangesNotifyAndKeepAReferencedTechnologyOpen)
{
    refer("T", {"A"});
    tgTech* a = tech("A");
    a->close();
    EXPECT_EQ(a->getRefCount(), 1u);
    tech("B");
    Events events;
    refer("T", {"A", "B"});
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preModify T 7", "preOpenRefs T", "postOpenRefs T",
                                                        "postModify T 7"}));
    EXPECT_EQ(tgTech::find(name("A")), a);
    EXPECT_EQ(a->getRefCount(), 1u);
    // The last header holding A goes: A goes with it.
    tech("T")->removeRef(tgTechHeader::find(tech("T"), name("A")));
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preModify T 18", "purge A", "postModify T 18"}));
    EXPECT_EQ(tgTech::find(name("A")), nullptr);
    EXPECT_EQ(refList("T"), "T B");
    tech("T")->unsetRefs();
    EXPECT_EQ(refList("T"), "T");
}

TEST_F(tgTechRefs, AGraphThatCannotBeOpenedIsRefusedNamingTheFailingLibraryFirst)
{
    tgTech* x = tech("X");
    data(x)->addRef(name("ghost"), 1);
    EXPECT_TRUE(x->hasUnboundRefs());
    tgTechArray refs;
    refs.append(x);
    EXPECT_THROW_MSG(tech("T")->setRefs(refs), tgcTechSetRefsCannotOpenAllRefGraphs,
                     "Unable to set references on tech because cannot open all the techs in reference tech-graphs - "
                     "tech 'ghost' referred by tech 'X' cannot be opened.");
    EXPECT_THROW_MSG(tech("T")->addRef(x), tgcTechAddRefCannotOpenAllRefGraphs);
    EXPECT_EQ(refList("T"), "T");
}

TEST_F(tgTechRefs, HeadersOfALibraryWithoutTechnologyStayUnbound)
{
    makeLib("plain");
    tgTech* t = tech("T");
    data(t)->addRef(name("plain"), 1);
    tgTechHeader* h = tgTechHeader::find(t, name("plain"));
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->isBound());
    EXPECT_EQ(h->getRefTech(), nullptr);
    EXPECT_TRUE(t->hasUnboundRefs());
    // It binds once that library has a technology that opens.
    tgTech* p = tgTech::create(tgLib::find(name("plain")));
    EXPECT_TRUE(h->isBound());
    EXPECT_EQ(h->getRefTech(), p);
    EXPECT_FALSE(t->hasUnboundRefs());
}

TEST_F(tgTechRefs, OrderIsKeptWhenReferencesGo)
{
    refer("T", {"A", "B", "C"});
    tgTech* t = tech("T");
    tgTechHeaderArray headers;
    t->removeRef(tgTechHeader::find(t, name("B")));
    t->getTechHeaders(headers, 1);
    EXPECT_EQ(headersOf(headers), "A C");
    t->removeRef(tgTechHeader::find(t, name("A")));
    t->getTechHeaders(headers, 1);
    EXPECT_EQ(headersOf(headers), "C");
    t->addRef(tech("D"));
    t->removeRef(tgTechHeader::find(t, name("D")));
    t->getTechHeaders(headers, 1);
    EXPECT_EQ(headersOf(headers), "C");
    t->removeRef(tgTechHeader::find(t, name("C")));
    tgTechHeaderTbl* tbl = data(t)->getHeaderTbl(0);
    EXPECT_EQ(tbl->getOrderCol().getHead(), tgNullIndex);
    EXPECT_EQ(tbl->getOrderCol().getTail(), tgNullIndex);
}

TEST_F(tgTechRefs, UsedInChainListsTheLastBoundFirst)
{
    refer("X", {"T"});
    refer("Y", {"T"});
    tgCollection<tgTechHeader, tgTech> users = tech("T")->getUsedIn();
    tgIter<tgTechHeader> it(users);
    std::string owners;
    while (tgTechHeader* h = it.getNext())
        owners += Events::lib(h->getTech());
    EXPECT_EQ(owners, "YX");
    tech("X")->unsetRefs();
    tgIter<tgTechHeader> again(users);
    owners.clear();
    while (tgTechHeader* h = again.getNext())
        owners += Events::lib(h->getTech());
    EXPECT_EQ(owners, "Y");
}

TEST_F(tgTechRefs, ReferencesAreStoredInOrderAndBoundWhenRead)
{
    for (const char* n : {"A", "B", "C"}) {
        tech(n)->save();
    }
    refer("T", {"C", "A", "B"});
    tech("T")->save();
    closeLibs();
    for (const char* n : {"A", "B", "C", "T"})
        openLib(n);
    tgTech* t = tgTech::open(name("T"), 'r');
    EXPECT_EQ(refList("T"), "T C A B");
    tgTechHeaderArray headers;
    t->getTechHeaders(headers, 1);
    EXPECT_EQ(headersOf(headers), "C A B");
    for (tgUInt4 k = 0; k < headers.getNumElements(); k++)
        EXPECT_TRUE(headers[k]->isBound());
    EXPECT_EQ(tgTech::find(name("A"))->getRefCount(), 1u);
    // Closing T gives the referenced technologies back.
    t->close();
    EXPECT_EQ(tgDatabaseCollection(tgcTechDBType).getCount(), 0u);
}

TEST_F(tgTechRefs, ReferencesToLibrariesThatAreNotOpenAreReportedUnbound)
{
    tech("A")->save();
    refer("T", {"A"});
    tech("T")->save();
    closeLibs();
    openLib("T");
    Events events;
    tgTech* t = tgTech::open(name("T"), 'r');
    EXPECT_TRUE(t->hasUnboundRefs());
    EXPECT_EQ(events.take(), (std::vector<std::string>{"preOpenRefs T", "postOpenRefs T", "firstOpen T",
                                                        "unboundRef T A"}));
    // Opening A later binds T's reference.
    openLib("A");
    tgTech* a = tgTech::open(name("A"), 'r');
    EXPECT_FALSE(t->hasUnboundRefs());
    EXPECT_EQ(a->getRefCount(), 2u);
}

// Writes, for each library of names, a technology that refers by name to
// the next one (the last to the first), each file written while no other
// of them is open.
struct tgTechCycles : tgTechRefs {
    void writeRing(std::initializer_list<const char*> names)
    {
        std::vector<const char*> ring(names);
        for (size_t k = 0; k < ring.size(); k++) {
            tgTech* t = makeTech(ring[k]);
            data(t)->addRef(name(ring[(k + 1) % ring.size()]), 0);
            t->save();
            tgLib::find(name(ring[k]))->close();
        }
        for (const char* n : ring)
            openLib(n);
    }
};

TEST_F(tgTechCycles, TwoFilesThatReferToEachOtherOpen)
{
    writeRing({"A", "B"});
    Events events;
    tgTech* a = tgTech::open(name("A"), 'r');
    // The reference that would close the cycle stays unbound and is
    // reported; what A reaches is a graph without it.
    EXPECT_TRUE(a->hasUnboundRefs());
    EXPECT_EQ(refList("A"), "A");
    EXPECT_EQ(tgTech::find(name("B")), nullptr);
    const std::vector<std::string> log = events.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "unboundRef A B"), log.end());
    // B opened on its own binds its reference to A; A's own stays unbound.
    tgTech* b = tgTech::open(name("B"), 'r');
    EXPECT_EQ(refList("B"), "B A");
    EXPECT_EQ(refList("A"), "A");
    EXPECT_TRUE(a->hasUnboundRefs());
    b->close();
    a->close();
    EXPECT_EQ(tgDatabaseCollection(tgcTechDBType).getCount(), 0u);
}

TEST_F(tgTechCycles, ALongerRingOpens)
{
    writeRing({"A", "B", "C", "D"});
    tgTech* a = tgTech::open(name("A"), 'r');
    EXPECT_TRUE(a->hasUnboundRefs());
    const std::string list = refList("A");
    EXPECT_EQ(list.substr(0, 1), "A");
    // Every technology of the graph refers on once; none refers back.
    for (const char* n : {"B", "C", "D"}) {
        if (tgTech* t = tgTech::find(name(n))) {
            EXPECT_EQ(refList(n).find('A'), std::string::npos) << n;
            (void)t;
        }
    }
    tgTechHeaderArray all;
    a->getTechHeaders(all, 0);
    EXPECT_GE(all.getNumElements(), 1u);
    a->close();
    EXPECT_EQ(tgDatabaseCollection(tgcTechDBType).getCount(), 0u);
}
