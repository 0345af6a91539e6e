#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "Value.h"

using namespace tgPlugIn;
using tgCommon::IBase;

namespace {

// The count of a component, read through addRef (which returns the count
// before the increment) and given back at once.
uint64_t countOf(IBase* object)
{
    uint64_t count = object->addRef();
    object->release();
    return count;
}

template <class T>
struct Tracked : Value<T> {
    explicit Tracked(T value, int* destroyed) : Value<T>(value), destroyed(destroyed) {}
    ~Tracked() override { ++*destroyed; }
    int* destroyed;
};

template <class T>
void checkNumeric(T value, const char* typeName, const char* text, const tgCommon::Guid& iid)
{
    SCOPED_TRACE(typeName);
    int destroyed = 0;
    auto* made = new Tracked<T>(value, &destroyed);

    // Made with count 0: the query's out parameter holds the first reference.
    void* out = nullptr;
    ASSERT_EQ(made->queryInterface(iid, &out), IBase::cOK);
    auto* v = static_cast<IValue<T>*>(out);
    EXPECT_EQ(countOf(v), 1u);
    EXPECT_STREQ(v->getType(), typeName);
    EXPECT_EQ(v->getValue(), value);
    EXPECT_STREQ(v->toString()->str(), text);
    v->setValue(T());
    EXPECT_EQ(v->getValue(), T());

    out = &out;
    EXPECT_EQ(v->queryInterface(IID_ITypeValue, &out), IBase::cNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(v->queryInterface(tgCommon::IID_IBase, &out), IBase::cOK);
    EXPECT_EQ(static_cast<IBase*>(out)->release(), 1u);

    EXPECT_EQ(v->release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace

TEST(ValueTest, NumericValuesNameTheirTypes)
{
    checkNumeric<char>('x', "char", "x", IID_ICharValue);
    checkNumeric<unsigned char>(200, "byte", "200", IID_IByteValue);
    checkNumeric<int16_t>(-32768, "tgInt2", "-32768", IID_IInt2Value);
    checkNumeric<uint16_t>(65535, "tgUInt2", "65535", IID_IUInt2Value);
    checkNumeric<int32_t>(-7, "tgInt4", "-7", IID_IInt4Value);
    checkNumeric<uint32_t>(4294967295u, "tgUInt4", "4294967295", IID_IUInt4Value);
    checkNumeric<int64_t>(INT64_MIN, "tgInt8", "-9223372036854775808", IID_IInt8Value);
    checkNumeric<uint64_t>(UINT64_MAX, "tgUInt8", "18446744073709551615", IID_IUInt8Value);
}

TEST(ValueTest, TextValueOwnsACopy)
{
    char text[] = "abc";
    tgCommon::SPtr<IStringValue> v(new StringValue(text));
    text[0] = 'x';
    EXPECT_STREQ(v->getType(), "string");
    EXPECT_STREQ(v->getValue(), "abc");

    v->setValue(text);
    text[0] = 'y';
    EXPECT_STREQ(v->getValue(), "xbc");

    tgCommon::SPtr<tgCommon::IString> s = v->toString();
    ASSERT_TRUE(s);
    EXPECT_EQ(countOf(s.get()), 1u);  // the holder's reference only
    EXPECT_STREQ(s->str(), "xbc");
    EXPECT_NE(s->str(), v->getValue());  // a copy, not the value's buffer
    v->setValue("other");
    EXPECT_STREQ(s->str(), "xbc");

    void* out = &out;
    EXPECT_EQ(v->queryInterface(IID_ITypeValue, &out), IBase::cNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(v->queryInterface(IID_IStringValue, &out), IBase::cOK);
    EXPECT_EQ(static_cast<IStringValue*>(out)->release(), 1u);
}

TEST(ValueTest, EmptyTextValueGivesAnEmptyString)
{
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        tgCommon::SPtr<IStringValue> v(new StringValue(text));
        tgCommon::SPtr<tgCommon::IString> s = v->toString();
        ASSERT_TRUE(s);
        ASSERT_NE(s->str(), nullptr);
        EXPECT_STREQ(s->str(), "");
        EXPECT_STREQ(v->getValue(), "");
    }
}

TEST(ValueTest, TypeValueCarriesAPointerItDoesNotOwn)
{
    int target = 0;
    tgCommon::SPtr<ITypeValue> v(new TypeValue("handle", reinterpret_cast<void*>(0x1a2b)));
    EXPECT_STREQ(v->getType(), "handle");
    EXPECT_STREQ(v->toString()->str(), "handle:0x1a2b");
    v->setValue(&target);
    EXPECT_EQ(v->getValue(), &target);

    v->setValue(nullptr);
    std::ostringstream expected;
    expected << "handle:" << static_cast<void*>(nullptr);
    EXPECT_EQ(std::string(v->toString()->str()), expected.str());

    void* out = &out;
    EXPECT_EQ(v->queryInterface(IID_IStringValue, &out), IBase::cNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(v->queryInterface(IID_ITypeValue, &out), IBase::cOK);
    EXPECT_EQ(countOf(static_cast<ITypeValue*>(out)), 2u);
    static_cast<ITypeValue*>(out)->release();
}
