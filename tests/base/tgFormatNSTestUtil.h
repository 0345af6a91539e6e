// Test helpers for the name spaces of the exchange formats: printing and
// reading single members, tables of member-reader errors, and a seeded
// generator of member texts in the internal form.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameRecordTestUtil.h"
#include "tgNameSpace.h"

namespace tgFormatNSTest {

using namespace Tesselgrid_4;

// One member written by ns.
inline std::string printMember(const tgNameSpace& ns, const std::string& internal, int caseFlag)
{
    tgString out;
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    ns.getMember(internal.c_str(), caseFlag, out, pos, 0);
    return out.getData();
}

// One member read by ns: internal text and case flag.
inline std::pair<std::string, int> readMember(const tgNameSpace& ns, const std::string& text, unsigned spare = 0)
{
    tgString out(33u);
    int caseFlag = -1;
    ns.getInternalMember(text.c_str(), out, caseFlag, static_cast<unsigned>(text.size()), spare);
    return {out.getData(), caseFlag};
}

// One row of a table of member-reader errors: reading text as one member
// throws id with message ("" when only the identifier is checked).
struct MemberError {
    const char* text;
    tgTest::tgMsg id;
    std::string message;
};

// Checks every row of a table of member-reader errors, reading with ns and
// the given spare argument.
template <size_t N>
void expectMemberErrors(const tgNameSpace& ns, const MemberError (&cases)[N], unsigned spare = 0)
{
    for (const MemberError& c : cases) {
        if (c.message.empty()) {
            EXPECT_THROW_MSG(readMember(ns, c.text, spare), c.id) << c.text;
        } else {
            EXPECT_THROW_MSG(readMember(ns, c.text, spare), c.id, c.message) << c.text;
        }
    }
}

template <class N>
std::string print(const tgNameSpace& ns, const N& name)
{
    tgString out;
    name.get(ns, out);
    return out.getData();
}

// A name printed from its flattened record, as the name table prints it.
inline std::string printRecord(const tgNameSpace& ns, const tgName& name)
{
    tgNameTestUtil::NameRecord rec(name);
    tgString out;
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    ns.get(rec.data(), out, pos);
    return out.getData();
}

// The single name a general name holds (scalar, vector or vector bit);
// null for a bundle or an empty name.
inline const tgNameBase* singleOf(const tgName& n)
{
    if (n.getScalar()) {
        return n.getScalar();
    }
    if (n.getVector()) {
        return n.getVector();
    }
    return n.getVectorBit();
}

// Internal texts of the members of a single name.
inline std::vector<std::string> memberTexts(const tgNameBase& name)
{
    std::vector<std::string> texts;
    for (tgUInt4 i = 0; i < name.getNumMembers(); ++i) {
        texts.push_back(name[i].getText().getData());
    }
    return texts;
}

// One row of a table of whole names: text reads as a name of kind (a vector
// or a vector bit) with these members, start and stop (a vector bit's index
// in start) and prints back as printed, directly and from its record.
struct NameCase {
    const char* text;
    tgNameTypeEnum kind;
    std::vector<std::string> members;
    unsigned start;
    unsigned stop;
    const char* printed;
};

// Checks every row of a table of whole names read and printed with ns; wrap
// the call in ASSERT_NO_FATAL_FAILURE to stop the test at a wrong kind.
template <size_t N>
void expectNameCases(const tgNameSpace& ns, const NameCase (&cases)[N])
{
    for (const NameCase& c : cases) {
        ASSERT_EQ(ns.getType(c.text), c.kind) << c.text;
        tgName n(ns, c.text);
        ASSERT_EQ(n.getType(), c.kind) << c.text;
        if (c.kind == tgcVectorNameType) {
            EXPECT_EQ(memberTexts(*n.getVector()), c.members) << c.text;
            EXPECT_EQ(n.getVector()->getStart(), c.start) << c.text;
            EXPECT_EQ(n.getVector()->getStop(), c.stop) << c.text;
        } else {
            EXPECT_EQ(memberTexts(*n.getVectorBit()), c.members) << c.text;
            EXPECT_EQ(n.getVectorBit()->getIndex(), c.start) << c.text;
        }
        EXPECT_EQ(print(ns, n), c.printed) << c.text;
        EXPECT_EQ(printRecord(ns, n), c.printed) << c.text;
    }
}

inline std::string lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

// The internal form of a plain text: the characters special in the native
// syntax become "#" and two lower-case hexadecimal digits.
inline std::string encode(const std::string& plain)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (char c : plain) {
        if (tgNameSpace::isNativeNormal(c)) {
            out += c;
        } else {
            unsigned char u = static_cast<unsigned char>(c);
            out += '#';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out;
}

// Generates member texts in internal form from plain texts built of tokens
// chosen to reach every escape rule: hexadecimal digits after "#" (so that
// runs such as "#2323" followed by a pair occur), the native special
// characters, punctuation, spaces, control characters and bytes from 128 up,
// groups of digits in parentheses and bracketed digits.
class MemberGen {
public:
    explicit MemberGen(unsigned seed) : rng(seed) {}

    unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng); }

    std::string plain(unsigned maxTokens = 6)
    {
        static const char* const tokens[] = {
            "a", "B", "x", "Zz", "q_", "_", "0", "1", "7", "23", "2", "3", "5", "d", "c", "f", "E", "#", "#",
            "#23", "#2323", "#20", "#41", "#2c", "#2f", "#3c", "#5b", "#5d", "#28", "#e9", "#00", "#4", "/", ":",
            ",", "*", "[", "]", "[12]", "[]", "(5)", "(12)", "(", ")", "(a)", "<", ">", "<3>", "`", "\\", "|",
            ".", "!", "$", "%", "%a", "%A", "+", "-", ";", "=", "?", "@", "^", "{", "}", "~", "&", "'", "\"",
            " ", "\t", "\x01", "\x7f", "\x80", "\xe9", "\xff"};
        constexpr unsigned count = sizeof tokens / sizeof tokens[0];
        std::string s;
        unsigned n = 1 + pick(maxTokens);
        for (unsigned i = 0; i < n; ++i) {
            s += tokens[pick(count)];
        }
        return s;
    }

    // A member: the internal form of a plain text, optionally ending in a
    // bus index of up to six digits.
    std::string member(bool withBus)
    {
        std::string m = encode(plain());
        if (withBus) {
            m += '[';
            unsigned digits = pick(7);
            for (unsigned i = 0; i < digits; ++i) {
                m += static_cast<char>('0' + pick(10));
            }
            m += ']';
        }
        return m;
    }

private:
    std::mt19937 rng;
};

}  // namespace tgFormatNSTest
