// Shared component strings and the string component.
#include <gtest/gtest.h>

#include <string>

#include "NString.h"
#include "StringImp.h"

using namespace tgCommon;

namespace {

TEST(NString, SharingAndClearing)
{
    NString a("text");
    NString b(a);
    EXPECT_EQ(a.str(), b.str()) << "copies share one buffer";
    a.clear();
    EXPECT_EQ(nullptr, a.str());
    EXPECT_EQ(0u, a.length());
    EXPECT_STREQ("text", b.str());
    EXPECT_EQ(4u, b.length());
    b.clear();  // frees the buffer once (checked by the sanitizer)
    EXPECT_EQ(nullptr, b.str());
}

TEST(NString, Assignment)
{
    NString a("one");
    NString b("two");
    b = a;
    EXPECT_EQ(a.str(), b.str());
    b = b;  // self-assignment keeps the text
    EXPECT_STREQ("one", b.str());
    b = "three";
    EXPECT_STREQ("three", b.str());
    EXPECT_STREQ("one", a.str());
    b = b.str();  // from its own text
    EXPECT_STREQ("three", b.str());
    b = static_cast<const char*>(nullptr);
    EXPECT_EQ(nullptr, b.str());
}

TEST(NString, NullAndLongTexts)
{
    NString none(nullptr);
    EXPECT_EQ(0u, none.length());
    EXPECT_EQ(nullptr, none.str());
    NString empty("");
    EXPECT_STREQ("", empty.str());
    // Longer than a 16-bit length could say.
    std::string big(70000, 'x');
    NString longer(big.c_str());
    EXPECT_EQ(70000u, longer.length());
    EXPECT_EQ(big, longer.str());
}

TEST(StringImp, CountingAndInterfaces)
{
    StringImp* s = new StringImp(NString("abc"));
    EXPECT_EQ(0u, s->addRef());
    EXPECT_STREQ("abc", s->str());
    void* out = nullptr;
    EXPECT_EQ(IBase::cOK, s->queryInterface(IID_IString, &out));
    EXPECT_EQ(static_cast<IString*>(s), out);
    EXPECT_EQ(IBase::cOK, s->queryInterface(IID_IBase, &out));
    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(IBase::cNoInterface, s->queryInterface(IID_IFactory, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(1u, s->getRefCount());
    // Not affected by the process-wide switch.
    IBase::s_refCountDisabled = true;
    EXPECT_EQ(2u, s->release());
    IBase::s_refCountDisabled = false;
    EXPECT_EQ(1u, s->release());
    EXPECT_EQ(0u, s->release());  // deleted (checked by the sanitizer)
}

}  // namespace
