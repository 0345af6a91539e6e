// Test helpers for names: builds the flattened name record that the name
// table hands to tgNameSpace::get, from a name, checks base errors, and runs
// tables of reader errors against the message texts of the name readers.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameSpace.h"

namespace tgNameTestUtil {

using namespace Tesselgrid_4;

// A flattened record in 8-byte aligned storage.
class NameRecord {
public:
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(words.data()); }

    // Builds the record of a general name (scalar, vector bit, vector or
    // bundle). Member texts are referenced, not copied: name must outlive
    // the record.
    explicit NameRecord(const tgName& name)
    {
        words.assign(1024, 0);
        switch (name.getType()) {
        case tgcScalarNameType:
            writeSimple(0, *name.getScalar(), 1, 0, 0, 1);
            break;
        case tgcVectorBitNameType:
            writeSimple(0, *name.getVectorBit(), 2, name.getVectorBit()->getIndex(), 0, 1);
            break;
        case tgcVectorNameType: {
            const tgVectorName& v = *name.getVector();
            writeSimple(0, v, 3, v.getStart(), v.getStop(), v.getStep());
            break;
        }
        case tgcBundleNameType: {
            const tgBundleName& b = *name.getBundle();
            put32(0, (4u << 16) | (1u << 19));
            put32(4, b.getNumMembers());
            size_t at = 8;
            for (tgUInt4 i = 0; i < b.getNumMembers(); ++i) {
                const tgSimpleName& s = b[i];
                put32(at, s.getRepeat());
                at += 4;
                if (s.getScalar()) {
                    at = writeSimple(at, *s.getScalar(), 1, 0, 0, 1);
                } else if (s.getVectorBit()) {
                    at = writeSimple(at, *s.getVectorBit(), 2, s.getVectorBit()->getIndex(), 0, 1);
                } else {
                    const tgVectorName& v = *s.getVector();
                    at = writeSimple(at, v, 3, v.getStart(), v.getStop(), v.getStep());
                }
            }
            break;
        }
        default:
            break;
        }
    }

private:
    void ensure(size_t end)
    {
        if (end > words.size() * 8) {
            words.resize(end / 8 + 1, 0);
        }
    }
    void put32(size_t at, uint32_t v)
    {
        ensure(at + 4);
        std::memcpy(reinterpret_cast<unsigned char*>(words.data()) + at, &v, 4);
    }
    void putPtr(size_t at, const char* p)
    {
        ensure(at + 8);
        std::memcpy(reinterpret_cast<unsigned char*>(words.data()) + at, &p, 8);
    }
    // Writes one simple name's record at offset at and returns the offset
    // after its last field.
    size_t writeSimple(size_t at, const tgNameBase& name, uint32_t kind, uint32_t a, uint32_t b, uint32_t c)
    {
        uint32_t n = name.getNumMembers();
        // The name table stores the whole member count in the low bits.
        put32(at, n | (kind << 16) | (n != 1 ? 1u << 19 : 0));
        size_t p = at + 4;
        if (kind == 2) {
            put32(p, a);
            p += 4;
        } else if (kind == 3) {
            put32(p, a);
            put32(p + 4, b);
            put32(p + 8, c);
            p += 12;
        }
        for (uint32_t i = 0; i < n; ++i) {
            p = (p + 7) & ~size_t(7);
            putPtr(p, name[i].getText());
            put32(p + 8, static_cast<uint32_t>(name[i].getCaseFlag()));
            p += 12;
        }
        return p;
    }

    std::vector<uint64_t> words;
};

inline std::string str(const tgString& s)
{
    return std::string(s.getData());
}

// Message texts of the name readers: "%s" stands for the text, "%c" for a
// character (see msg).
inline constexpr const char* empty41 = "An empty input name or member is not valid.";
inline constexpr const char* syntax42 = "Input name (or member): %s has improper syntax.";
inline constexpr const char* char43 = "Invalid character '%c' in input name: %s.";
inline constexpr const char* bus121 = "Input name (or member): %s has improper bus syntax.";
inline constexpr const char* paren123 = "Input name (or member): %s has improper paren syntax.";
inline constexpr const char* first124 = "Input name (or member): %s has improper first character %c.";
inline constexpr const char* keyword126 = "Input name : %s conflicts with namespace keyword.";
inline constexpr const char* number127 =
    "Input name (or member) section: %s contains invalid syntax.  Number expected.";
inline constexpr const char* repeat233 = "Cannot repeat the expression. The repeat value is too large.";

// format with its "%s" replaced by text and its "%c", if any, by c.
inline std::string msg(std::string format, const std::string& text, char c = 0)
{
    format.replace(format.find("%s"), 2, text);
    size_t at = format.find("%c");
    if (at != std::string::npos) {
        format.replace(at, 2, std::string(1, c));
    }
    return format;
}

// The message of 125 for text, with the character shown as following.
inline std::string msg125(const std::string& text, const std::string& following)
{
    return "Input name (or member): " + text + " has improper character '" + following +
           "' following escape character.";
}

// The name class a reader test reads a text into.
enum Reader { scalar, vbit, vector, bundle, any };

// Reads text with ns into a name of the class reader stands for.
inline void readAs(const tgNameSpace& ns, Reader reader, const char* text)
{
    switch (reader) {
    case scalar:
        tgScalarName(ns, text);
        break;
    case vbit:
        tgVectorBitName(ns, text);
        break;
    case vector:
        tgVectorName(ns, text);
        break;
    case bundle:
        tgBundleName(ns, text);
        break;
    case any:
        tgName(ns, text);
        break;
    }
}

// One row of a table of reader errors: reading text as reader throws id
// with message ("" when only the identifier is checked).
struct ReadError {
    Reader reader;
    const char* text;
    tgTest::tgMsg id;
    std::string message;  // "" when only the message is checked
};

// Checks every row of a table of reader errors, reading with ns.
template <size_t N>
void expectReadErrors(const tgNameSpace& ns, const ReadError (&cases)[N])
{
    for (const ReadError& c : cases) {
        if (c.message.empty()) {
            EXPECT_THROW_MSG(readAs(ns, c.reader, c.text), c.id) << c.text;
        } else {
            EXPECT_THROW_MSG(readAs(ns, c.reader, c.text), c.id, c.message) << c.text;
        }
    }
}

}  // namespace tgNameTestUtil
