// Component model: identifiers, factories, reference counting, status texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FactoryBase.h"
#include "Guid.h"
#include "ISecureStringCopy.h"
#include "PlugInBase.h"
#include "tgMsgMatchers.h"
#include "tgPlugInError.h"
#include "tgPlugInStatusTable.h"

using namespace tgCommon;

namespace {

// The identifiers' bytes are typed in memory order; their registry text form
// must match the published values.
TEST(Guid, TextFormsOfTheInterfaceIdentifiers)
{
    struct Case {
        const Guid& iid;
        const char* text;
    } cases[] = {
        {IID_IBase, "00000000-0000-0000-C000-000000000046"},
        {IID_IFactory, "00000001-0000-0000-C000-000000000046"},
        {IID_ICompatibility, "D620948B-26ED-4092-A2C5-28608F3C143A"},
        {IID_IBaseIter, "FB948929-FE76-44AA-9EC3-7E03DB3F1B8F"},
        {IID_IBaseSequence, "576C95D2-463D-4DE8-A207-2CF8BA4F00F4"},
        {IID_IString, "BBEDCEDD-5B75-4EA1-8B52-879824C10633"},
        {IID_IPlugInVersion, "1228E08D-43CC-4748-86D9-C45FED27D770"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.iid.toString(), c.text);
    for (const Case& a : cases)
        for (const Case& b : cases)
            EXPECT_EQ(&a == &b, a.iid == b.iid) << a.text << " vs " << b.text;
}

class ICounted : public IBase {
public:
    static bool hasIid(const Guid& iid) { return iid == IID_IBaseSequence || IBase::hasIid(iid); }
};

int s_deleted = 0;

class Counted : public PlugInBase<ICounted> {
public:
    ~Counted() override { ++s_deleted; }
};

class CountedFactory : public Factory<Counted> {
public:
    using Factory<Counted>::Factory;
    uint32_t count() const { return m_refCount; }
};

TEST(FactoryBase, GetClassObjectAnswersFromTheFactoryMap)
{
    CountedFactory factory("FactoryBaseTest.counted");

    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(IBase::cFail, FactoryBase::getClassObject("FactoryBaseTest.unknown", IID_IBase, &out));
    EXPECT_EQ(reinterpret_cast<void*>(0x1), out) << "out pointer untouched for an unknown name";

    for (const Guid* iid : {&IID_IBase, &IID_IFactory}) {
        uint32_t before = factory.count();
        out = nullptr;
        EXPECT_EQ(IBase::cOK, FactoryBase::getClassObject("FactoryBaseTest.counted", *iid, &out));
        EXPECT_EQ(static_cast<IFactory*>(&factory), out);
        EXPECT_EQ(before + 1, factory.count());
        factory.release();
    }

    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(IBase::cFail, FactoryBase::getClassObject("FactoryBaseTest.counted", IID_IString, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(1u, factory.count());
}

TEST(FactoryBase, SecondFactoryUnderOneNameKeepsTheFirst)
{
    CountedFactory first("FactoryBaseTest.twice");
    {
        CountedFactory second("FactoryBaseTest.twice");
        void* out = nullptr;
        ASSERT_EQ(IBase::cOK, FactoryBase::getClassObject("FactoryBaseTest.twice", IID_IFactory, &out));
        EXPECT_EQ(static_cast<IFactory*>(&first), out);
        first.release();
    }
    // The second one's destruction must not have erased the first's entry.
    void* out = nullptr;
    ASSERT_EQ(IBase::cOK, FactoryBase::getClassObject("FactoryBaseTest.twice", IID_IFactory, &out));
    EXPECT_EQ(static_cast<IFactory*>(&first), out);
    first.release();
}

TEST(FactoryBase, DestroyedFactoryLeavesTheMap)
{
    {
        CountedFactory gone("FactoryBaseTest.gone");
    }
    void* out = nullptr;
    EXPECT_EQ(IBase::cFail, FactoryBase::getClassObject("FactoryBaseTest.gone", IID_IBase, &out));
}

TEST(Factory, CreateInstanceQueriesTheNewComponent)
{
    CountedFactory factory;
    s_deleted = 0;
    void* out = nullptr;
    ASSERT_EQ(IBase::cOK, factory.createInstance(nullptr, IID_IBaseSequence, &out));
    ICounted* obj = static_cast<ICounted*>(out);
    EXPECT_EQ(0u, obj->release()) << "the caller holds the only reference";
    EXPECT_EQ(1, s_deleted);

    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(IBase::cNoInterface, factory.createInstance(nullptr, IID_IString, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(2, s_deleted) << "the refused object is destroyed";
}

TEST(PlugInBase, CountingAndInterfaces)
{
    s_deleted = 0;
    Counted* obj = new Counted;
    EXPECT_EQ(0u, obj->addRef());
    EXPECT_EQ(1u, obj->getRefCount());

    void* out = nullptr;
    EXPECT_EQ(IBase::cOK, obj->queryInterface(IID_IBase, &out));
    EXPECT_EQ(static_cast<ICounted*>(obj), out);
    EXPECT_EQ(1u, obj->release());
    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(IBase::cNoInterface, obj->queryInterface(IID_IFactory, &out));
    EXPECT_EQ(nullptr, out);

    EXPECT_EQ(0u, obj->release());
    EXPECT_EQ(1, s_deleted);
}

TEST(PlugInBase, DisabledCountingNeitherCountsNorDeletes)
{
    s_deleted = 0;
    Counted* obj = new Counted;
    obj->addRef();
    IBase::s_refCountDisabled = true;
    EXPECT_EQ(1u, obj->addRef());
    EXPECT_EQ(1u, obj->release());
    EXPECT_EQ(1u, obj->release());
    EXPECT_EQ(0, s_deleted);
    IBase::s_refCountDisabled = false;
    EXPECT_EQ(0u, obj->release());
    EXPECT_EQ(1, s_deleted);
}

TEST(tgPlugInError, MessagesAndStatusTexts)
{
    struct Case {
        uint32_t status;
        const char* msg;
        const char* text;
    } cases[] = {
        {0, nullptr, "OK"},
        {1, nullptr, "Fail"},
        {2, nullptr, "No Interface"},
        {3, nullptr, "Not Found"},
        {4, nullptr, "Shared Library Not Found"},
        {5, nullptr, "Symbol Not Found"},
        {6, nullptr, "Not Implemented"},
        {7, nullptr, "Out of Memory"},
        {8, nullptr, "Invalid Argument"},
        {9, nullptr, "No Aggregation"},
        {10, nullptr, "Error in Plug-in Registration File"},
        {11, nullptr, "Plug-in Registration File Not Found"},
        {12, nullptr, "The Tesselgrid version is not compatible with this Plug-in"},
        {13, nullptr, "Unknown"},
        {0xFFFFFFFF, nullptr, "Unknown"},
        {3, "abc", "Not Found: abc"},
        {13, "x", "Unknown: x"},
        {1, "", "Fail: "},
    };
    for (const Case& c : cases) {
        tgPlugInError e(static_cast<IBase::Status>(c.status), c.msg);
        EXPECT_STREQ(c.text, e.getMsg()) << c.status;
        EXPECT_EQ(c.status, e.getMsgId());
        EXPECT_EQ(c.status, e.getStatus());
    }
}

TEST(tgPlugInError, CaughtThroughTheBoundaryInterface)
{
    try {
        throw tgPlugInError(IBase::cNotFound, "abc");
    } catch (const IException& e) {
        EXPECT_MSG(e, IBase::cNotFound, "Not Found: abc");
        EXPECT_EQ(e.getMsgId(), static_cast<uint32_t>(IBase::cNotFound));
    }
}

TEST(ISecureStringCopy, BoundedCopies)
{
    struct Case {
        unsigned size;
        const char* expect;
    } cases[] = {{1, ""}, {4, "abc"}, {6, "abcde"}, {7, "abcdef"}, {20, "abcdef"}};
    for (const Case& c : cases) {
        char buf[24];
        std::memset(buf, 'X', sizeof buf);
        EXPECT_EQ(buf, ISecureStringCopy::copy(buf, "abcdef", c.size));
        EXPECT_STREQ(c.expect, buf) << c.size;
        // Nothing is written past the capacity.
        for (unsigned i = c.size; i < sizeof buf; ++i)
            EXPECT_EQ('X', buf[i]) << "size " << c.size << " byte " << i;
    }
}

TEST(ISecureStringCopy, ZeroCapacityWritesNothing)
{
    char buf[4] = {'X', 'X', 'X', 'X'};
    EXPECT_EQ(buf + 1, ISecureStringCopy::copy(buf + 1, "abc", 0));
    EXPECT_EQ(std::string("XXXX"), std::string(buf, 4));
}

}  // namespace
