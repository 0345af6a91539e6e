// The one way the tests assert failures: by the message's enumerator name,
// whichever library's table it comes from.
//
//   EXPECT_THROW_MSG(db.open(path), tgcInvalidDatabaseFile);
//   EXPECT_THROW_MSG(tgLib::open(...), tgcCannotOpenLib, HasSubstr("mylib"));
//   ASSERT_THROW_MSG(f(), tgcFileZeroSize, "File 'f' has zero size.");
//   EXPECT_MSG(caught, tgcPlugInException);         // an exception in hand
//   EXPECT_THAT(tgCatch(call), IsMsg(tgcCellNotFound));   // gMock
//
// A table of cases holds tgMsg fields (an enumerator, or tgNoError for a
// call that must return). A failure prints what was thrown by name, number,
// table and text. Include the table header of each library whose names a
// test uses (tgBaseMsgTable.h, tgDMMsgTable.h, ...).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tgMsgTable.h"

namespace tgTest {

// An expected outcome: the message of one table, or a normal return.
class tgMsg {
public:
    template <tgMsgEnum E>
    tgMsg(E id) : table(&tgMsgTableOf<E>::get()), id(static_cast<uint32_t>(id))
    {
    }
    // A call that returns normally.
    constexpr tgMsg() = default;

    bool isNone() const { return table == nullptr; }
    bool operator==(const tgMsg&) const = default;
    bool matches(const tgThrown& t) const;
    // "tgcFileZeroSize (6, libtgBase)", or "no exception".
    std::string describe() const;
    uint32_t getId() const { return id; }
    const tgMsgTable* getTable() const { return table; }

private:
    const tgMsgTable* table = nullptr;
    uint32_t id = 0;
};

inline const tgMsg tgNoError;

void PrintTo(const tgMsg& m, std::ostream* os);
void PrintTo(const tgThrown& t, std::ostream* os);

// The assertion behind the macros: what stands for the call in the message,
// what it threw, what was expected, and optionally its text.
::testing::AssertionResult tgExpectMsg(const char* what, const tgThrown& thrown, const tgMsg& expected);
::testing::AssertionResult tgExpectMsg(const char* what, const tgThrown& thrown, const tgMsg& expected,
                                       const ::testing::Matcher<const std::string&>& text);

// gMock: the outcome (tgCatch's) is the message, and its text matches.
::testing::Matcher<const tgThrown&> IsMsg(const tgMsg& expected);
::testing::Matcher<const tgThrown&> IsMsg(const tgMsg& expected, const ::testing::Matcher<const std::string&>& text);

}  // namespace tgTest

#define TG_THROW_MSG_(statement, on_failure, ...) \
    GTEST_ASSERT_(::tgTest::tgExpectMsg(#statement, ::tgTest::tgCatch([&] { statement; }), __VA_ARGS__), on_failure)

// The statement throws the message given (by its enumerator; tgNoError for
// none), with a text equal to or matching the optional third argument.
#define EXPECT_THROW_MSG(statement, ...) TG_THROW_MSG_(statement, GTEST_NONFATAL_FAILURE_, __VA_ARGS__)
#define ASSERT_THROW_MSG(statement, ...) TG_THROW_MSG_(statement, GTEST_FATAL_FAILURE_, __VA_ARGS__)

// An exception the test caught itself is the message given.
#define EXPECT_MSG(exception, ...) \
    GTEST_ASSERT_(::tgTest::tgExpectMsg(#exception, ::tgTest::tgThrownOf(exception), __VA_ARGS__), \
                  GTEST_NONFATAL_FAILURE_)
