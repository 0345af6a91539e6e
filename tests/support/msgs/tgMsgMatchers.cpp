#include "tgMsgMatchers.h"

#include <sstream>

namespace tgTest {

bool tgMsg::matches(const tgThrown& t) const
{
    if (!table)
        return t.carrier == tgMsgCarrier::none;
    return t.carrier == table->carrier() && t.id == id;
}

std::string tgMsg::describe() const
{
    if (!table)
        return "no exception";
    const tgMsgRow* row = table->find(id);
    return std::string(row ? row->name : "(no such message)") + " (" + std::to_string(id) + ", " + table->library() +
           ")";
}

void PrintTo(const tgMsg& m, std::ostream* os)
{
    *os << m.describe();
}

void PrintTo(const tgThrown& t, std::ostream* os)
{
    *os << tgDescribe(t);
}

namespace {

::testing::AssertionResult check(const char* what, const tgThrown& thrown, const tgMsg& expected,
                                 const ::testing::Matcher<const std::string&>* text)
{
    const bool same = expected.matches(thrown);
    ::testing::StringMatchResultListener why;
    const bool textOk = !text || !same || expected.isNone() || text->MatchAndExplain(thrown.text, &why);
    if (same && textOk)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    r << what << "\n  expected: " << expected.describe();
    if (text) {
        std::ostringstream d;
        text->DescribeTo(&d);
        r << ", whose text " << d.str();
    }
    r << "\n    thrown: " << tgDescribe(thrown);
    if (!why.str().empty())
        r << "\n  (" << why.str() << ")";
    return r;
}

class IsMsgMatcher : public ::testing::MatcherInterface<const tgThrown&> {
public:
    IsMsgMatcher(const tgMsg& m, const ::testing::Matcher<const std::string&>* t)
        : expected(m), text(t ? *t : ::testing::Matcher<const std::string&>(::testing::A<const std::string&>())),
          hasText(t != nullptr)
    {
    }
    bool MatchAndExplain(const tgThrown& t, ::testing::MatchResultListener* l) const override
    {
        if (!expected.matches(t)) {
            *l << "which is " << tgDescribe(t);
            return false;
        }
        return expected.isNone() || !hasText || text.MatchAndExplain(t.text, l);
    }
    void DescribeTo(std::ostream* os) const override
    {
        *os << "is " << expected.describe();
        if (hasText) {
            *os << " whose text ";
            text.DescribeTo(os);
        }
    }
    void DescribeNegationTo(std::ostream* os) const override
    {
        *os << "is not ";
        DescribeTo(os);
    }

private:
    tgMsg expected;
    ::testing::Matcher<const std::string&> text;
    bool hasText;
};

}  // namespace

::testing::AssertionResult tgExpectMsg(const char* what, const tgThrown& thrown, const tgMsg& expected)
{
    return check(what, thrown, expected, nullptr);
}

::testing::AssertionResult tgExpectMsg(const char* what, const tgThrown& thrown, const tgMsg& expected,
                                       const ::testing::Matcher<const std::string&>& text)
{
    return check(what, thrown, expected, &text);
}

::testing::Matcher<const tgThrown&> IsMsg(const tgMsg& expected)
{
    return ::testing::MakeMatcher(new IsMsgMatcher(expected, nullptr));
}

::testing::Matcher<const tgThrown&> IsMsg(const tgMsg& expected, const ::testing::Matcher<const std::string&>& text)
{
    return ::testing::MakeMatcher(new IsMsgMatcher(expected, &text));
}

}  // namespace tgTest
