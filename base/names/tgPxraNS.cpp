#include "tgPxraNS.h"

#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgNativeNS.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

using S = tgNameScan;

// The printers of this syntax double the capacity while the position plus 1
// reaches it (one byte less headroom than the common protocol); the text
// stays terminated after every character.
void put(tgString& out, unsigned& pos, char c)
{
    if (static_cast<tgUInt8>(pos) + 1 >= out.getSize()) {
        tgNameSpace::growOutput(out, static_cast<tgUInt8>(pos) + 1);
    }
    char* buf = out.getBuffer();
    buf[pos] = c;
    ++pos;
    buf[pos] = '\0';
}

void putHex(tgString& out, unsigned& pos, char c)
{
    char buf[4];
    tgNameSpace::encodeChar(buf, '#', c);
    put(out, pos, buf[0]);
    put(out, pos, buf[1]);
    put(out, pos, buf[2]);
}

void putUInt(tgString& out, unsigned& pos, tgUInt4 value)
{
    char digits[12];
    unsigned n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) {
        put(out, pos, digits[--n]);
    }
}

// Indexes print signed, as every number of a printed name.
void putInt(tgString& out, unsigned& pos, tgUInt4 value)
{
    if (static_cast<tgInt4>(value) < 0) {
        put(out, pos, '-');
        value = 0u - value;
    }
    putUInt(out, pos, value);
}

// A repeat count is a count: every value the reader takes (up to 2^32 - 1)
// prints so that it reads back.
void putRepeatPrefix(tgString& out, unsigned& pos, tgUInt4 repeat)
{
    put(out, pos, '<');
    put(out, pos, '*');
    putUInt(out, pos, repeat);
    put(out, pos, '>');
}

// Saturating decimal value of text[first, last) (enough to compare numbers).
tgUInt8 numberAt(const char* text, long first, long last)
{
    tgUInt8 value = 0;
    for (long i = first; i < last; ++i) {
        value = value * 10 + static_cast<tgUInt8>(text[i] - '0');
        if (value > 0xFFFFFFFFFull) {
            value = 0xFFFFFFFFFull;
        }
    }
    return value;
}

// Index of the last character before the run of digits that ends at i
// (inclusive); -1 when the run reaches the start of the text.
long skipDigitsBack(const char* text, long i)
{
    while (i >= 0 && S::isDigit(text[i])) {
        --i;
    }
    return i;
}

// A repeat count: decimal digits that must fit 32 bits.
unsigned readCount(const char*& cursor)
{
    const char* p = cursor;
    if (!S::isDigit(*p)) {
        throw tgError(tgcInvalidNumberSyntax, cursor);
    }
    tgUInt8 value = 0;
    while (S::isDigit(*p)) {
        value = value * 10 + static_cast<tgUInt8>(*p - '0');
        if (value > 0xFFFFFFFFull) {
            throw tgError(tgcInvalidRepeat);
        }
        ++p;
    }
    cursor = p;
    return static_cast<unsigned>(value);
}

}  // namespace

// Bit 0: normal character; bit 1: bus character. Indexed by the character as
// a signed byte plus 128, so bytes 128 to 255 come first (none of them is
// normal).
const tgUInt1 tgPxraNS::s_nsFlags[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1,
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,
};

tgPxraNS::tgPxraNS()
    : tgHierNS('`'), openBus('<'), closeBus('>'), rangeDelim(':'), escapeChar('#'), bundleDelim(','),
      repeatChar('*')
{
}

tgPxraNS::~tgPxraNS() {}

// ---------------------------------------------------------------------------
// Kind of a text

tgNameType tgPxraNS::getType(const char* text) const
{
    if (!text || !*text) {
        return tgcEmptyNameType;
    }
    if (std::strchr(text, bundleDelim) || std::strstr(text, "<*") || text[0] == '(') {
        return tgcBundleNameType;
    }
    const char* lastOpen = std::strrchr(text, openBus);
    const char* lastRepeat = std::strrchr(text, repeatChar);
    if (lastOpen && lastRepeat && lastOpen < lastRepeat) {
        return tgcBundleNameType;
    }
    long n = static_cast<long>(std::strlen(text));
    if (text[n - 1] != closeBus) {
        return tgcScalarNameType;
    }
    // The number before the final ">", then the numbers before each ":".
    long i = skipDigitsBack(text, n - 2);
    tgUInt8 last = numberAt(text, i + 1, n - 1);
    if (i <= 0 || text[i] != rangeDelim) {
        return tgcVectorBitNameType;
    }
    long j = skipDigitsBack(text, i - 1);
    tgUInt8 middle = numberAt(text, j + 1, i);
    if (j >= 1 && text[j] == rangeDelim) {
        long k = skipDigitsBack(text, j - 1);
        tgUInt8 first = numberAt(text, k + 1, j);
        return first == middle ? tgcVectorBitNameType : tgcVectorNameType;
    }
    return middle == last ? tgcVectorBitNameType : tgcVectorNameType;
}

// ---------------------------------------------------------------------------
// Members

void tgPxraNS::getInternalMember(const char* text, tgString& out, int& caseFlag, unsigned length, unsigned) const
{
    unsigned pos;
    const char* end = S::beginMember(text, length, out, pos);
    const char* p = text;
    while (p < end) {
        char c = *p;
        if (S::isWord(c)) {
            putChar(out, pos, c);
            ++p;
        } else if (isHexDelimiter(c)) {
            int v = S::hexPair(p + 1, end);
            if (v > 0 && !isNormalChar(static_cast<char>(v))) {
                // An escape for a character this syntax cannot write itself.
                S::putInternal(out, pos, static_cast<char>(v));
                p += 3;
            } else if (v == '#') {
                // "#23" is an escaped "#" only when the run of "23" pairs
                // after it ends in a pair that must be escaped here;
                // otherwise the "#" is plain and the digits are text.
                int x = S::pairAfterHashRun(p + 3, end);
                S::putHex(out, pos, '#', '#');
                p += (x > 0 && !isNormalChar(static_cast<char>(x))) ? 3 : 1;
            } else {
                S::putHex(out, pos, '#', '#');
                ++p;
            }
        } else if (isNormalChar(c)) {
            S::putInternal(out, pos, c);
            ++p;
        } else if (c == openBus) {
            // The bus index must be closed and end the member.
            p = S::readBusIndex(p, end, closeBus, text, length, out, pos);
        } else if (c == closeBus) {
            throw tgError(tgcInvalidBusSyntax, text);
        } else if (c == '(') {
            // "(", any one character, digits, ")".
            putChar(out, pos, '(');
            ++p;
            if (p >= end) {
                throw tgError(tgcInvalidParenSyntax, text);
            }
            S::putInternal(out, pos, *p);
            for (++p; p < end && S::isDigit(*p); ++p) {
                putChar(out, pos, *p);
            }
            if (p >= end || *p != ')') {
                throw tgError(tgcInvalidParenSyntax, text);
            }
            putChar(out, pos, ')');
            ++p;
        } else {
            throw tgError(tgcInvalidNameChar, c, text);
        }
    }
    caseFlag = 1;
}

void tgPxraNS::getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos, unsigned) const
{
    const char* end = internal + std::strlen(internal);
    auto at = [caseFlag](const char* q) { return caseFlag ? *q : S::toLower(*q); };
    const char* p = internal;
    while (p < end) {
        char c = at(p);
        if (S::isWord(c)) {
            put(out, pos, c);
            ++p;
        } else if (c == '(') {
            // A group "(" digits ")" after the first character reads back as
            // a group; any other "(" is escaped.
            const char* q = p + 1;
            while (q < end && S::isDigit(*q)) {
                ++q;
            }
            if (p != internal && q > p + 1 && q < end && *q == ')') {
                for (; p <= q; ++p) {
                    put(out, pos, *p);
                }
            } else {
                putHex(out, pos, '(');
                ++p;
            }
        } else if (c == '[') {
            put(out, pos, openBus);
            for (++p; p < end && *p != ']'; ++p) {
                put(out, pos, *p);
            }
            put(out, pos, closeBus);
            if (p < end) {
                ++p;
            }
        } else if (c == '#' && S::hexPair(p + 1, end) > 0) {
            char v = static_cast<char>(S::hexPair(p + 1, end));
            if (v != '#') {
                if (isNormalChar(v)) {
                    put(out, pos, v);
                } else {
                    putHex(out, pos, v);
                }
            } else {
                // Mirror of the reader: escape the "#" only when the reader
                // would otherwise take it as plain.
                int x = S::pairAfterHashRun(p + 3, end);
                if (x > 0 && !isNormalChar(static_cast<char>(x))) {
                    putHex(out, pos, '#');
                } else {
                    put(out, pos, '#');
                }
            }
            p += 3;
        } else if (isNormalChar(c)) {
            put(out, pos, c);
            ++p;
        } else {
            putHex(out, pos, c);
            ++p;
        }
    }
}

// ---------------------------------------------------------------------------
// Names

void tgPxraNS::splitMembers(const char* text, size_t length, tgNameBase& name) const
{
    const char* start = text;
    for (const char* p = text; p < text + length; ++p) {
        if (*p == hierDelim) {
            name.append(*this, start, static_cast<unsigned>(p - start), 0);
            start = p + 1;
        }
    }
    name.append(*this, start, static_cast<unsigned>(text + length - start), 0);
}

void tgPxraNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    if (text[0] == hierDelim) {
        throw tgError(tgcFirstCharInvalid, text, hierDelim);
    }
    splitMembers(text, std::strlen(text), name);
}

void tgPxraNS::readIndexed(const char* text, tgNameBase& name, bool vector, int baseOnly, unsigned& start,
                           unsigned& stop, unsigned& step) const
{
    if (text[0] == hierDelim) {
        throw tgError(tgcFirstCharInvalid, text, hierDelim);
    }
    // Find the index part: "<" digits followed by ":", or by ">" that ends
    // the text (a vector) or is not followed by the hierarchy delimiter (a
    // vector bit). Any other "<" belongs to a member.
    const char* index = nullptr;
    const char* p = text;
    for (; *p; ++p) {
        if (*p == openBus && S::isDigit(p[1])) {
            const char* q = p + 1;
            while (S::isDigit(*q)) {
                ++q;
            }
            if (*q == rangeDelim || (*q == closeBus && (vector ? q[1] == '\0' : q[1] != hierDelim))) {
                index = p;
                break;
            }
        }
    }
    splitMembers(text, static_cast<size_t>(p - text), name);
    if (baseOnly) {
        return;
    }
    if (!index) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    const char* c = index + 1;
    start = getUInt(c);
    if (vector) {
        stop = start;
        step = 1;
        if (*c == rangeDelim) {
            ++c;
            stop = getUInt(c);
            if (*c == rangeDelim) {
                ++c;
                step = getUInt(c);
            }
        }
    } else if (*c == rangeDelim) {
        ++c;
        if (getUInt(c) != start) {
            throw tgError(tgcInvalidBitValue, text);
        }
        if (*c == rangeDelim) {
            ++c;
            getUInt(c);  // a step means nothing for one bit
        }
    }
    if (*c != closeBus || c[1] != '\0') {
        throw tgError(tgcInvalidBusSyntax, text);
    }
}

void tgPxraNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    unsigned index = name.getIndex();
    unsigned stop = 0;
    unsigned step = 1;
    readIndexed(text, name, false, baseOnly, index, stop, step);
    if (!baseOnly) {
        setIndex(name, index);
    }
}

void tgPxraNS::getInternalVector(const char* text, tgVectorName& name, int baseOnly) const
{
    unsigned start = name.getStart();
    unsigned stop = name.getStop();
    unsigned step = name.getStep();
    readIndexed(text, name, true, baseOnly, start, stop, step);
    if (!baseOnly) {
        setRange(name, start, stop, step);
    }
}

// ---------------------------------------------------------------------------
// Printing

void tgPxraNS::putMembers(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const
{
    for (unsigned i = 0; i < count; ++i) {
        if (i) {
            put(out, pos, hierDelim);
        }
        getMember(members[i].getText(), members[i].getCaseFlag(), out, pos, 0);
    }
}

void tgPxraNS::putRange(tgString& out, unsigned& pos, unsigned start, unsigned stop, unsigned step) const
{
    put(out, pos, openBus);
    putInt(out, pos, start);
    if (stop != start) {
        put(out, pos, rangeDelim);
        putInt(out, pos, stop);
        if (step != 1) {
            put(out, pos, rangeDelim);
            putInt(out, pos, step);
        }
    }
    put(out, pos, closeBus);
}

void tgPxraNS::getMemberArray(const tgNameMem* members, unsigned count, tgString& out, unsigned& pos) const
{
    putMembers(members, count, out, pos);
}

void tgPxraNS::getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const
{
    putMembers(name.getMembers(), name.getNumMembers(), out, pos);
}

void tgPxraNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                                unsigned& pos) const
{
    if (!count) {
        return;
    }
    putMembers(members, count, out, pos);
    putRange(out, pos, index, index, 1);
}

void tgPxraNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    if (name.isEmpty()) {
        return;
    }
    putMembers(name.getMembers(), name.getNumMembers(), out, pos);
    putRange(out, pos, name.getStart(), name.getStop(), name.getStep());
}

void tgPxraNS::getBundleName(const tgBundleName& name, tgString& out, unsigned& pos) const
{
    for (tgUInt4 i = 0; i < name.getNumMembers(); ++i) {
        if (i) {
            put(out, pos, bundleDelim);
        }
        const tgSimpleName& simple = name[i];
        if (simple.getRepeat() > 1) {
            putRepeatPrefix(out, pos, simple.getRepeat());
        }
        getSimpleName(simple, out, pos);
    }
}

void tgPxraNS::getSimple(const tgNameRecordName& simple, tgString& out, unsigned& pos) const
{
    tgUInt4 n = simple.getNumMembers();
    for (tgUInt4 i = 0; i < n; ++i) {
        if (i) {
            put(out, pos, hierDelim);
        }
        getMember(simple.getMemberText(i), simple.getMemberCase(i), out, pos, 0);
    }
    if (!n) {
        return;
    }
    if (simple.getKind() == tgNameRecordName::vectorBitKind) {
        putRange(out, pos, simple.getIndex(), simple.getIndex(), 1);
    } else if (simple.getKind() == tgNameRecordName::vectorKind) {
        putRange(out, pos, simple.getStart(), simple.getStop(), simple.getStep());
    }
}

void tgPxraNS::getBundle(tgNameRecord& names, tgString& out, unsigned& pos) const
{
    tgNameRecordName simple;
    for (bool first = true; names.next(simple); first = false) {
        if (!first) {
            put(out, pos, bundleDelim);
        }
        if (simple.getRepeat() > 1) {
            putRepeatPrefix(out, pos, simple.getRepeat());
        }
        getSimple(simple, out, pos);
    }
}

void tgPxraNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    tgNameRecord names(record);
    if (names.isBundle()) {
        getBundle(names, out, pos);
        return;
    }
    tgNameRecordName simple;
    if (names.next(simple)) {
        getSimple(simple, out, pos);
    }
}

// ---------------------------------------------------------------------------
// Equality (the rules of the native name space)

bool tgPxraNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    return isEqualRange(a, b);
}

bool tgPxraNS::isEqual(const tgBundleName& a, const tgBundleName& b) const
{
    return isEqualBundles(a, b);
}

// ---------------------------------------------------------------------------
// Bundles

struct tgPxraNS::BundleState {
    tgUInt8 budget;     // members that may still be created
    tgUInt8 bitBudget;  // bits that expansions may still write out
    unsigned depth;     // current nesting of groups and index lists
};

namespace {

// Appends name with the given repeat count to bundle, charging the state's
// budget when a member is added rather than merged.
template <class T>
void appendCounted(tgBundleName& bundle, const T& name, tgUInt8 repeat, tgUInt8& budget)
{
    if (repeat > 0xFFFFFFFFull) {
        throw tgError(tgcInvalidRepeat);
    }
    if (repeat == 0) {
        return;  // written out no times
    }
    tgUInt4 before = bundle.getNumMembers();
    bundle.append(name, static_cast<unsigned>(repeat));
    if (bundle.getNumMembers() != before) {
        if (budget == 0) {
            throw tgError(tgcInvalidRepeat);
        }
        --budget;
    }
}

// Charges an expansion that writes out `times` copies of `bits` bits, before
// any of it is made: a short text must not expand into more than the budget.
void chargeBits(tgUInt8 bits, tgUInt8 times, tgUInt8& bitBudget)
{
    if (bits && times > bitBudget / bits) {
        throw tgError(tgcInvalidRepeat);
    }
    bitBudget -= bits * times;
}

void enterLevel(unsigned& depth, const char* at)
{
    if (++depth > tgPxraNS::maxBundleDepth) {
        throw tgError(tgcInvalidParenSyntax, at);
    }
}

}  // namespace

unsigned tgPxraNS::getExprBase(const char*& cursor, tgString& base) const
{
    const char* start = cursor;
    const char* p = cursor;
    unsigned depth = 0;
    for (;; ++p) {
        char c = *p;
        if (!c || c == bundleDelim) {
            break;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (!depth) {
                break;
            }
            --depth;
        } else if (c == openBus) {
            // A "<" belongs to the base only when a "/" follows it before
            // the next delimiter.
            const char* q = p + 1;
            while (*q && *q != bundleDelim && *q != '/') {
                ++q;
            }
            if (*q != '/') {
                break;
            }
        }
    }
    cursor = p;
    unsigned n = static_cast<unsigned>(p - start);
    if (n) {
        S::setText(base, start, n);
    }
    return n;
}

bool tgPxraNS::getVector(const char*& cursor, unsigned& start, unsigned& stop, unsigned& step) const
{
    const char* at = cursor;
    if (*at != openBus) {
        throw tgError(tgcInvalidBusSyntax, cursor);
    }
    const char* p = at + 1;
    unsigned first = getUInt(p);
    bool hasStop = false;
    unsigned last = 0;
    unsigned by = 1;
    if (*p == rangeDelim) {
        ++p;
        last = getUInt(p);
        hasStop = true;
        if (*p == rangeDelim) {
            ++p;
            by = getUInt(p);
        }
    }
    if (*p != closeBus) {
        throw tgError(tgcInvalidBusSyntax, cursor);
    }
    start = first;
    if (hasStop) {
        stop = last;
        step = by;
    }
    cursor = p + 1;
    return hasStop;
}

void tgPxraNS::getRepeat(const char*& cursor, unsigned& count) const
{
    const char* at = cursor;
    if (at[0] != openBus || at[1] != repeatChar || !S::isDigit(at[2])) {
        throw tgError(tgcInvalidNameSyntax, cursor);
    }
    const char* p = at + 2;
    unsigned n = readCount(p);
    if (*p != closeBus) {
        throw tgError(tgcInvalidBusSyntax, cursor);
    }
    count = n;
    cursor = p + 1;
}

void tgPxraNS::applyRepeat(tgBundleName& name, const tgBundleName& group, unsigned times, BundleState& state) const
{
    tgUInt4 k = group.getNumMembers();
    if (!k || !times) {
        return;
    }
    if (k == 1) {
        // Every copy merges into the one before it.
        appendCounted(name, group[0], static_cast<tgUInt8>(group[0].getRepeat()) * times, state.budget);
        return;
    }
    // Each copy after the first adds k members, or k - 1 when its first
    // member merges into the last member of the copy before it.
    tgUInt8 perCopy = k;
    if (tgNativeNS().isEqual(group[0], group[k - 1])) {
        --perCopy;
    }
    if (perCopy * (static_cast<tgUInt8>(times) - 1) > state.budget) {
        throw tgError(tgcInvalidRepeat);
    }
    tgUInt8 groupBits = 0;
    for (tgUInt4 i = 0; i < k && groupBits <= state.bitBudget; ++i) {
        groupBits += group[i].getNumBits();
    }
    chargeBits(groupBits, times, state.bitBudget);
    for (unsigned t = 0; t < times; ++t) {
        for (tgUInt4 i = 0; i < k; ++i) {
            appendCounted(name, group[i], group[i].getRepeat(), state.budget);
        }
    }
}

void tgPxraNS::expandExpr(const char*& cursor, unsigned times, tgBundleName& name, BundleState& state) const
{
    const char* groupStart = cursor - 1;
    enterLevel(state.depth, groupStart);
    tgBundleName group;
    tgString base;
    const char* p = cursor;
    for (;;) {
        readBundleItem(p, base, group, groupStart, true, state);
        char c = *p;
        if (c == bundleDelim) {
            ++p;
            if (*p == bundleDelim || *p == ')' || !*p) {
                throw tgError(tgcInvalidNameSyntax, groupStart);
            }
        } else if (c == ')') {
            ++p;
            break;
        } else if (!c) {
            throw tgError(tgcInvalidParenSyntax, groupStart);
        } else {
            throw tgError(tgcInvalidNameSyntax, groupStart);
        }
    }
    --state.depth;
    cursor = p;
    applyRepeat(name, group, times, state);
}

void tgPxraNS::readExprList(const char*& cursor, const char* base, tgBundleName& name, bool nested,
                            const char* exprStart, BundleState& state, tgScalarName& members,
                            bool& haveMembers) const
{
    // The members of the base are read once and shared by every bit.
    auto baseMembers = [&]() -> const tgScalarName& {
        if (!haveMembers) {
            tgVectorBitName probe(*this, base, 0);
            probe.getBaseName(members);
            haveMembers = true;
        }
        return members;
    };
    const char* p = cursor;
    for (;;) {
        if (!*p) {
            throw tgError(tgcInvalidBusSyntax, exprStart);
        }
        if (*p == '(') {
            enterLevel(state.depth, p);
            ++p;
            tgBundleName list;
            readExprList(p, base, list, true, exprStart, state, members, haveMembers);
            --state.depth;
            unsigned times = 1;
            if (*p == repeatChar) {
                ++p;
                times = readCount(p);
            }
            applyRepeat(name, list, times, state);
        } else {
            // One index item, copied with its bus characters into a working
            // buffer for getVector.
            char item[136];
            const char* s = p;
            while (*p && *p != bundleDelim && *p != closeBus && *p != ')' && *p != repeatChar) {
                ++p;
            }
            size_t length = static_cast<size_t>(p - s);
            if (length + 3 > sizeof item) {
                throw tgError(tgcInvalidBusSyntax, exprStart);
            }
            item[0] = openBus;
            std::memcpy(item + 1, s, length);
            item[length + 1] = closeBus;
            item[length + 2] = '\0';
            const char* q = item;
            unsigned start = 0;
            unsigned stop = 0;
            unsigned step = 1;
            bool range = getVector(q, start, stop, step) && stop != start;
            if (*p == repeatChar) {
                ++p;
                unsigned times = readCount(p);
                if (!range) {
                    appendCounted(name, tgVectorBitName(baseMembers(), start), times, state.budget);
                } else {
                    // Every bit of the range, from start towards stop.
                    if (step == 0) {
                        throw tgError(tgcInvalidVectorValue);
                    }
                    tgUInt8 span = start <= stop ? static_cast<tgUInt8>(stop) - start : static_cast<tgUInt8>(start) - stop;
                    tgUInt8 bits = span / step + 1;
                    if (bits - 1 > state.budget) {
                        throw tgError(tgcInvalidRepeat);
                    }
                    chargeBits(bits, times, state.bitBudget);
                    const tgScalarName& m = baseMembers();
                    for (tgUInt8 i = 0; i < bits; ++i) {
                        tgUInt8 offset = i * step;
                        tgUInt4 index = static_cast<tgUInt4>(start <= stop ? start + offset : start - offset);
                        appendCounted(name, tgVectorBitName(m, index), times, state.budget);
                    }
                }
            } else if (!range) {
                appendCounted(name, tgVectorBitName(baseMembers(), start), 1, state.budget);
            } else {
                appendCounted(name, tgVectorName(baseMembers(), start, stop, step), 1, state.budget);
            }
        }
        char c = *p;
        if (c == bundleDelim) {
            ++p;
        } else if (nested && c == ')') {
            ++p;
            break;
        } else if (!nested && c == closeBus) {
            ++p;
            break;
        } else {
            throw tgError(tgcInvalidNameSyntax, exprStart);
        }
    }
    cursor = p;
}

void tgPxraNS::expandVectorExpr(const char*& cursor, const char* base, tgBundleName& name,
                                BundleState& state) const
{
    const char* exprStart = cursor;
    const char* p = cursor + 1;
    tgScalarName members;
    bool haveMembers = false;
    readExprList(p, base, name, false, exprStart, state, members, haveMembers);
    cursor = p;
}

bool tgPxraNS::readBundleItem(const char*& cursor, tgString& base, tgBundleName& name, const char* levelStart,
                              bool inGroup, BundleState& state) const
{
    const char* p = cursor;
    unsigned times = 1;
    if (p[0] == openBus && p[1] == repeatChar && S::isDigit(p[2])) {
        getRepeat(p, times);
    }
    if (*p == '(') {
        ++p;
        expandExpr(p, times, name, state);
        cursor = p;
        return true;
    }
    getExprBase(p, base);
    if (*p != openBus) {
        appendCounted(name, tgScalarName(*this, base), times, state.budget);
        cursor = p;
        return false;
    }
    // A bus part is an index expression when "*" or "," (in a group also
    // "(") comes before its first ">".
    bool expression = false;
    bool closed = false;
    for (const char* q = p + 1; *q; ++q) {
        if (*q == closeBus) {
            closed = true;
            break;
        }
        if (*q == repeatChar || *q == bundleDelim || (inGroup && *q == '(')) {
            expression = true;
            break;
        }
    }
    if (inGroup && !expression && !closed) {
        throw tgError(tgcInvalidNameSyntax, levelStart);
    }
    if (!expression) {
        unsigned start = 0;
        unsigned stop = 0;
        unsigned step = 1;
        if (getVector(p, start, stop, step) && stop != start) {
            appendCounted(name, tgVectorName(*this, base, start, stop, step), times, state.budget);
        } else {
            appendCounted(name, tgVectorBitName(*this, base, start), times, state.budget);
        }
    } else if (times == 1) {
        expandVectorExpr(p, base, name, state);
    } else {
        tgBundleName once;
        expandVectorExpr(p, base, once, state);
        applyRepeat(name, once, times, state);
    }
    cursor = p;
    return false;
}

void tgPxraNS::getInternalBundle(const char* text, tgBundleName& name) const
{
    BundleState state{maxBundleMembers, maxBundleExpandedBits, 0};
    tgString base;
    const char* p = text;
    for (;;) {
        bool group = readBundleItem(p, base, name, text, false, state);
        if (!*p) {
            break;
        }
        if (*p != bundleDelim) {
            throw tgError(tgcInvalidNameSyntax, text);
        }
        ++p;
        if (!*p && group) {
            break;  // a delimiter after a final group is accepted
        }
        if (!*p || *p == bundleDelim) {
            throw tgError(tgcInvalidNameSyntax, text);
        }
    }
    // Repeats of 0 may leave nothing to name.
    if (!name.getNumMembers()) {
        throw tgError(tgcInvalidNameLength);
    }
}

}  // namespace Tesselgrid_4
