#include "tgName.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "tgException.h"
#include "tgNativeNS.h"

namespace Tesselgrid_4 {

namespace {

// The name space of every operation that is given none.
const tgNativeNS& nativeNS()
{
    static const tgNativeNS ns;
    return ns;
}

bool isEmptyText(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

void checkText(const char* text)
{
    if (isEmptyText(text)) {
        throw tgError(tgcInvalidNameLength);
    }
}

// Case rule of the name classes: equal flags compare exactly or ignoring
// case; with mixed flags the insensitive text, lowered, must equal the
// sensitive text exactly.
bool memberEqual(const tgNameMem& a, const tgNameMem& b)
{
    const char* ta = a.getText();
    const char* tb = b.getText();
    bool sa = a.getCaseFlag() != 0;
    bool sb = b.getCaseFlag() != 0;
    if (sa && sb) {
        return std::strcmp(ta, tb) == 0;
    }
    if (!sa && !sb) {
        for (; *ta && *tb; ++ta, ++tb) {
            if (tgNameSpace::lowerChar(*ta) != tgNameSpace::lowerChar(*tb)) {
                return false;
            }
        }
        return *ta == *tb;
    }
    const char* lowered = sa ? tb : ta;
    const char* exact = sa ? ta : tb;
    for (; *lowered && *exact; ++lowered, ++exact) {
        if (tgNameSpace::lowerChar(*lowered) != *exact) {
            return false;
        }
    }
    return *lowered == *exact;
}

// Held names of the same single kind (scalar, vector or vector bit).
bool singleEqual(tgUInt4 kind, const tgNameBase* a, const tgNameBase* b)
{
    switch (kind) {
    case tgcScalarNameType:
        return a->isEqual(*b);
    case tgcVectorNameType: {
        auto va = static_cast<const tgVectorName*>(a);
        auto vb = static_cast<const tgVectorName*>(b);
        return va->getStart() == vb->getStart() && va->getStop() == vb->getStop() &&
               va->getStep() == vb->getStep() && a->isEqual(*b);
    }
    case tgcVectorBitNameType:
        return static_cast<const tgVectorBitName*>(a)->getIndex() ==
                   static_cast<const tgVectorBitName*>(b)->getIndex() &&
               a->isEqual(*b);
    default:
        return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// tgNameMem

tgNameMem::tgNameMem() : text(33u), caseFlag(0) {}

tgNameMem::tgNameMem(const char* text, int caseFlag) : text(text), caseFlag(caseFlag) {}

tgUInt4 tgNameMem::getIndex() const
{
    const char* t = text;
    size_t len = std::strlen(t);
    if (len == 0 || t[len - 1] != ']') {
        throw tgError(tgcNameNotIndexed);
    }
    // The number after the first "[", read as "%i" reads it.
    const char* open = std::strchr(t, '[');
    if (open == nullptr) {
        throw tgError(tgcNameNotIndexed);
    }
    char* end = nullptr;
    long long value = std::strtoll(open + 1, &end, 0);
    if (end == open + 1) {
        throw tgError(tgcNameNotIndexed);
    }
    return static_cast<tgUInt4>(value);
}

void tgNameMem::getBaseName(tgString& out) const
{
    out = text;
    tgUInt4 len = out.getLength();
    if (len && out.getData()[len - 1] == ']') {
        const char* open = std::strrchr(out.getData(), '[');
        if (open) {
            out.getBuffer()[open - out.getData()] = '\0';
        }
    }
}

// ---------------------------------------------------------------------------
// tgNameBase

tgNameBase::tgNameBase(const tgNameBase& other)
{
    if (other.count) {
        members = new tgNameMem[other.count];
        allocated = other.count;
        for (tgUInt4 i = 0; i < other.count; ++i) {
            members[i] = other.members[i];
        }
        count = other.count;
    }
}

tgNameBase::~tgNameBase()
{
    delete[] members;
}

void tgNameBase::assignMembers(const tgNameBase& other)
{
    if (this == &other) {
        return;
    }
    if (allocated < other.count) {
        tgNameMem* fresh = new tgNameMem[other.count];
        delete[] members;
        members = fresh;
        allocated = other.count;
    }
    count = 0;
    for (tgUInt4 i = 0; i < other.count; ++i) {
        members[i] = other.members[i];
    }
    count = other.count;
}

void tgNameBase::resize(tgUInt4 n)
{
    std::unique_ptr<tgNameMem[]> fresh(new tgNameMem[n]);
    for (tgUInt4 i = 0; i < count && i < n; ++i) {
        fresh[i] = members[i];
    }
    delete[] members;
    members = fresh.release();
    allocated = n;
}

void tgNameBase::reserveOne(tgUInt4 fromNothing)
{
    if (count < allocated) {
        return;
    }
    tgUInt8 n = allocated ? static_cast<tgUInt8>(allocated) * 3 : fromNothing;
    if (n > 0xFFFFFFFFull) {
        n = 0xFFFFFFFFull;
    }
    if (n <= count) {
        throw tgError(tgcInvalidNameIndex);
    }
    resize(static_cast<tgUInt4>(n));
}

tgUInt4 tgNameBase::append(const tgNameSpace& ns, const char* text, unsigned length, unsigned spare)
{
    reserveOne(1);
    tgNameMem& m = members[count];
    ns.getInternalMember(text, m.getText(), m.getCaseFlag(), length, spare);
    return ++count;
}

tgUInt4 tgNameBase::append(const tgNameMem& member)
{
    tgNameMem copy(member);  // member may live in this name's own array
    reserveOne(1);
    members[count] = copy;
    return ++count;
}

void tgNameBase::addHierMem(const tgNameSpace& ns, const char* text, unsigned length)
{
    if (count == 0) {
        throw tgError(tgcInvalidName);
    }
    // Read into a separate member first, so that a refused member leaves the
    // name as it was.
    tgNameMem fresh;
    ns.getInternalMember(text, fresh.getText(), fresh.getCaseFlag(), length, 0);
    addHierMem(fresh);
}

void tgNameBase::addHierMem(const tgNameMem& member)
{
    if (count == 0) {
        throw tgError(tgcInvalidName);
    }
    tgNameMem copy(member);
    reserveOne(2);
    members[count] = members[count - 1];
    members[count - 1] = copy;
    ++count;
}

void tgNameBase::addHierPath(const tgScalarName& path)
{
    const tgScalarName copy(path);  // path may be this very name
    for (tgUInt4 i = 0; i < copy.getNumMembers(); ++i) {
        addHierMem(copy[i]);
    }
}

void tgNameBase::addHierPath(const tgVectorBitName& path)
{
    const tgVectorBitName copy(path);
    tgUInt4 n = copy.getNumMembers();
    for (tgUInt4 i = 0; i < n; ++i) {
        addHierMem(copy[i]);
    }
    if (n == 0) {
        return;
    }
    // The last member inserted sits just before the leaf.
    tgString& text = members[count - 2].getText();
    unsigned pos = text.getLength();
    tgNameSpace::putChar(text, pos, '[');
    nativeNS().writeIntOpt<false>(text, pos, static_cast<int>(copy.getIndex()));
    tgNameSpace::putChar(text, pos, ']');
}

bool tgNameBase::isEqual(const tgNameBase& other) const
{
    if (count != other.count) {
        return false;
    }
    for (tgUInt4 i = 0; i < count; ++i) {
        if (!memberEqual(members[i], other.members[i])) {
            return false;
        }
    }
    return true;
}

bool tgNameBase::leafHasIndex() const
{
    if (count == 0) {
        return false;
    }
    const tgString& leaf = members[count - 1].getText();
    tgUInt4 len = leaf.getLength();
    return len && leaf.getData()[len - 1] == ']';
}

void tgNameBase::checkSyntax(const char* text) const
{
    if (count == 0 || leafHasIndex()) {
        throw tgError(tgcInvalidNameSyntax, text);
    }
}

void tgNameBase::getBaseNameText(const tgNameSpace& ns, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    ns.getMemberArray(members, count, out, pos);
}

void tgNameBase::getBaseNameText(tgString& out) const
{
    getBaseNameText(nativeNS(), out);
}

void tgNameBase::getBaseNameMembers(tgScalarName& out) const
{
    out.clearMembers();
    for (tgUInt4 i = 0; i < count; ++i) {
        out.append(members[i]);
    }
}

// ---------------------------------------------------------------------------
// tgScalarName

tgScalarName::tgScalarName(const tgNameSpace& ns, const char* text)
{
    checkText(text);
    ns.getInternalScalar(text, *this);
    checkSyntax(text);
}

tgScalarName& tgScalarName::operator=(const tgScalarName& other)
{
    assignMembers(other);
    return *this;
}

void tgScalarName::init(const tgNameSpace& ns, const char* text)
{
    clearMembers();
    checkText(text);
    ns.getInternalScalar(text, *this);
    checkSyntax(text);
}

void tgScalarName::get(const tgNameSpace& ns, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    ns.getScalarName(*this, out, pos);
}

void tgScalarName::get(tgString& out) const
{
    get(nativeNS(), out);
}

// ---------------------------------------------------------------------------
// tgVectorName

tgVectorName::tgVectorName(const tgNameSpace& ns, const char* text)
{
    checkText(text);
    ns.getInternalVector(text, *this, 0);
    checkSyntax(text);
    checkRange();
}

tgVectorName::tgVectorName(const tgNameSpace& ns, const char* baseText, unsigned start, unsigned stop,
                           unsigned step)
    : start(start), stop(stop), step(step)
{
    checkText(baseText);
    checkRange();
    ns.getInternalVector(baseText, *this, 1);
    checkSyntax(baseText);
}

tgVectorName::tgVectorName(const tgScalarName& base, unsigned start, unsigned stop, unsigned step)
    : start(start), stop(stop), step(step)
{
    checkRange();
    assignMembers(base);
}

tgVectorName& tgVectorName::operator=(const tgVectorName& other)
{
    assignMembers(other);
    start = other.start;
    stop = other.stop;
    step = other.step;
    return *this;
}

void tgVectorName::init(const tgNameSpace& ns, const char* text, int baseOnly)
{
    clearMembers();
    checkText(text);
    ns.getInternalVector(text, *this, baseOnly);
    checkSyntax(text);
    if (!baseOnly) {
        checkRange();
    }
}

void tgVectorName::checkRange() const
{
    if (step == 0 || (start == stop && step > 1)) {
        throw tgError(tgcInvalidVectorValue);
    }
    // The full 32-bit range with step 1 has 2^32 bits, which no bit count
    // can hold.
    tgUInt4 distance = stop > start ? stop - start : start - stop;
    if (distance == 0xFFFFFFFF && step == 1) {
        throw tgError(tgcInvalidVectorValue);
    }
}

tgUInt4 tgVectorName::getNumBits() const
{
    if (count == 0) {
        return 0;
    }
    tgUInt4 distance = stop > start ? stop - start : start - stop;
    // A step of 0 is refused when a vector is read; a name that holds one
    // anyway addresses only its start.
    if (step == 0) {
        return 1;
    }
    return distance / step + 1;
}

void tgVectorName::get(const tgNameSpace& ns, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    ns.getVectorName(*this, out, pos);
}

void tgVectorName::get(tgString& out) const
{
    get(nativeNS(), out);
}

void tgVectorName::getBitName(const tgNameSpace& ns, unsigned bit, tgString& out) const
{
    // 64-bit arithmetic, so that a large bit number cannot wrap back into
    // the range; an index that is negative as a signed 32-bit value is out
    // of range.
    const tgUInt8 maxIndex = 0x7FFFFFFF;
    tgUInt8 offset = static_cast<tgUInt8>(bit) * step;
    tgUInt8 index;
    bool outside;
    if (step == 0 && bit != 0) {
        outside = true;
        index = 0;
    } else if (stop > start) {
        index = start + offset;
        outside = index > stop || index > maxIndex;
    } else {
        outside = offset > start;
        index = outside ? 0 : start - offset;
        outside = outside || index < stop || index > maxIndex;
    }
    if (outside) {
        throw tgError(tgcBitNotInRangeForName);
    }
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    ns.getVectorBitName(members, count, static_cast<unsigned>(index), out, pos);
}

// ---------------------------------------------------------------------------
// tgVectorBitName

tgVectorBitName::tgVectorBitName(const tgNameSpace& ns, const char* text)
{
    checkText(text);
    ns.getInternalVBit(text, *this, 0);
    checkSyntax(text);
}

tgVectorBitName::tgVectorBitName(const tgNameSpace& ns, const char* baseText, unsigned index) : index(index)
{
    checkText(baseText);
    ns.getInternalVBit(baseText, *this, 1);
    checkSyntax(baseText);
}

tgVectorBitName::tgVectorBitName(const tgScalarName& base, unsigned index) : index(index)
{
    assignMembers(base);
}

tgVectorBitName& tgVectorBitName::operator=(const tgVectorBitName& other)
{
    assignMembers(other);
    index = other.index;
    return *this;
}

void tgVectorBitName::init(const tgNameSpace& ns, const char* text, int baseOnly)
{
    clearMembers();
    checkText(text);
    ns.getInternalVBit(text, *this, baseOnly);
    checkSyntax(text);
}

void tgVectorBitName::get(const tgNameSpace& ns, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    ns.getVectorBitName(*this, out, pos);
}

void tgVectorBitName::get(tgString& out) const
{
    get(nativeNS(), out);
}

// ---------------------------------------------------------------------------
// tgSimpleName

namespace {

tgNameBase* newSingle(tgUInt4 kind, const tgNameBase* from)
{
    switch (kind) {
    case tgcScalarNameType:
        return new tgScalarName(*static_cast<const tgScalarName*>(from));
    case tgcVectorNameType:
        return new tgVectorName(*static_cast<const tgVectorName*>(from));
    case tgcVectorBitNameType:
        return new tgVectorBitName(*static_cast<const tgVectorBitName*>(from));
    default:
        return nullptr;
    }
}

void deleteSingle(tgUInt4 kind, tgNameBase* held)
{
    switch (kind) {
    case tgcScalarNameType:
        delete static_cast<tgScalarName*>(held);
        break;
    case tgcVectorNameType:
        delete static_cast<tgVectorName*>(held);
        break;
    case tgcVectorBitNameType:
        delete static_cast<tgVectorBitName*>(held);
        break;
    default:
        break;
    }
}

void assignSingle(tgUInt4 kind, tgNameBase* to, const tgNameBase* from)
{
    switch (kind) {
    case tgcScalarNameType:
        *static_cast<tgScalarName*>(to) = *static_cast<const tgScalarName*>(from);
        break;
    case tgcVectorNameType:
        *static_cast<tgVectorName*>(to) = *static_cast<const tgVectorName*>(from);
        break;
    case tgcVectorBitNameType:
        *static_cast<tgVectorBitName*>(to) = *static_cast<const tgVectorBitName*>(from);
        break;
    default:
        break;
    }
}

// Reads text as a new single name of the given kind (null for other kinds).
tgNameBase* readSingle(tgUInt4 kind, const tgNameSpace& ns, const char* text)
{
    switch (kind) {
    case tgcScalarNameType:
        return new tgScalarName(ns, text);
    case tgcVectorNameType:
        return new tgVectorName(ns, text);
    case tgcVectorBitNameType:
        return new tgVectorBitName(ns, text);
    default:
        return nullptr;
    }
}

// Re-reads text into an existing single name of that kind.
void rereadSingle(tgUInt4 kind, tgNameBase* held, const tgNameSpace& ns, const char* text)
{
    switch (kind) {
    case tgcScalarNameType:
        static_cast<tgScalarName*>(held)->init(ns, text);
        break;
    case tgcVectorNameType:
        static_cast<tgVectorName*>(held)->init(ns, text, 0);
        break;
    case tgcVectorBitNameType:
        static_cast<tgVectorBitName*>(held)->init(ns, text, 0);
        break;
    default:
        break;
    }
}

bool isSingleKind(tgUInt4 kind)
{
    return kind == tgcScalarNameType || kind == tgcVectorNameType || kind == tgcVectorBitNameType;
}

// Writes a single name through the printer of its kind.
void printSingle(tgUInt4 kind, const tgNameBase* held, const tgNameSpace& ns, tgString& out, unsigned& pos)
{
    switch (kind) {
    case tgcScalarNameType:
        ns.getScalarName(*static_cast<const tgScalarName*>(held), out, pos);
        break;
    case tgcVectorNameType:
        ns.getVectorName(*static_cast<const tgVectorName*>(held), out, pos);
        break;
    case tgcVectorBitNameType:
        ns.getVectorBitName(*static_cast<const tgVectorBitName*>(held), out, pos);
        break;
    default:
        break;
    }
}

tgUInt4 kindOf(const tgScalarName&)
{
    return tgcScalarNameType;
}
tgUInt4 kindOf(const tgVectorName&)
{
    return tgcVectorNameType;
}
tgUInt4 kindOf(const tgVectorBitName&)
{
    return tgcVectorBitNameType;
}

// Replaces the name held by a simple or general name with a copy of name.
// The held object is reused when the kind stays; otherwise the copy is made
// before the old one is dropped, so a failed copy leaves the target intact.
template <class T, class Held, class Drop>
void replaceHeld(Held*& held, tgUInt4& kind, const T& name, tgUInt4 newKind, Drop dropOld)
{
    if (kind == newKind) {
        *static_cast<T*>(held) = name;
    } else {
        T* fresh = new T(name);
        dropOld();
        held = fresh;
        kind = newKind;
    }
}

}  // namespace

tgSimpleName::tgSimpleName(const tgNameSpace& ns, const char* text)
{
    checkText(text);
    tgUInt4 found = ns.getType(text);
    if (!isSingleKind(found)) {
        throw tgError(tgcInvalidNameSyntax, text);
    }
    held = readSingle(found, ns, text);
    kind = found;
}

tgSimpleName::tgSimpleName(const tgScalarName& name) : held(new tgScalarName(name)), kind(tgcScalarNameType) {}

tgSimpleName::tgSimpleName(const tgVectorName& name) : held(new tgVectorName(name)), kind(tgcVectorNameType) {}

tgSimpleName::tgSimpleName(const tgVectorBitName& name)
    : held(new tgVectorBitName(name)), kind(tgcVectorBitNameType)
{
}

tgSimpleName::tgSimpleName(const tgSimpleName& other) : repeat(other.repeat)
{
    if (other.kind != tgcEmptyNameType) {
        held = newSingle(other.kind, other.held);
        kind = other.kind;
    }
}

tgSimpleName::~tgSimpleName()
{
    deleteSingle(kind, held);
}

void tgSimpleName::deleteOldData()
{
    deleteSingle(kind, held);
    held = nullptr;
    kind = tgcEmptyNameType;
    repeat = 1;
}

tgSimpleName& tgSimpleName::operator=(const tgScalarName& name)
{
    replaceHeld(held, kind, name, tgcScalarNameType, [this] { deleteOldData(); });
    return *this;
}

tgSimpleName& tgSimpleName::operator=(const tgVectorName& name)
{
    replaceHeld(held, kind, name, tgcVectorNameType, [this] { deleteOldData(); });
    return *this;
}

tgSimpleName& tgSimpleName::operator=(const tgVectorBitName& name)
{
    replaceHeld(held, kind, name, tgcVectorBitNameType, [this] { deleteOldData(); });
    return *this;
}

tgSimpleName& tgSimpleName::operator=(const tgSimpleName& other)
{
    if (this == &other) {
        return *this;
    }
    if (other.kind != tgcEmptyNameType) {
        if (kind == other.kind) {
            assignSingle(kind, held, other.held);
        } else {
            tgNameBase* fresh = newSingle(other.kind, other.held);
            deleteOldData();
            held = fresh;
            kind = other.kind;
        }
    }
    repeat = other.repeat;
    return *this;
}

void tgSimpleName::init(const tgNameSpace& ns, const char* text)
{
    try {
        checkText(text);
        tgUInt4 found = ns.getType(text);
        if (!isSingleKind(found)) {
            throw tgError(tgcInvalidNameSyntax, text);
        }
        if (found == kind) {
            rereadSingle(kind, held, ns, text);
        } else {
            tgNameBase* fresh = readSingle(found, ns, text);
            deleteOldData();
            held = fresh;
            kind = found;
        }
    } catch (...) {
        deleteOldData();
        throw;
    }
}

tgUInt4 tgSimpleName::getNumMembers() const
{
    return held ? held->getNumMembers() : 0;
}

tgUInt4 tgSimpleName::getHeldBits() const
{
    switch (kind) {
    case tgcVectorNameType:
        return getVector()->getNumBits();
    case tgcScalarNameType:
    case tgcVectorBitNameType:
        return 1;
    default:
        return 0;
    }
}

tgUInt4 tgSimpleName::getNumBits() const
{
    // A count that does not fit in 32 bits is reported as the largest one
    // rather than wrapped to a small number.
    tgUInt8 bits = getAllBits();
    return bits > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<tgUInt4>(bits);
}

void tgSimpleName::getBitName(const tgNameSpace& ns, unsigned bit, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    switch (kind) {
    case tgcVectorNameType:
        getVector()->getBitName(ns, bit, out);
        break;
    case tgcScalarNameType:
    case tgcVectorBitNameType:
        if (bit != 0) {
            throw tgError(tgcBitNotInRangeForName);
        }
        printSingle(kind, held, ns, out, pos);
        break;
    default:
        break;
    }
}

void tgSimpleName::get(const tgNameSpace& ns, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    printSingle(kind, held, ns, out, pos);
}

void tgSimpleName::get(tgString& out) const
{
    get(nativeNS(), out);
}

void tgSimpleName::addHierPath(const tgScalarName& path)
{
    if (!held) {
        throw tgError(tgcInvalidName);
    }
    held->addHierPath(path);
}

void tgSimpleName::addHierPath(const tgVectorBitName& path)
{
    if (!held) {
        throw tgError(tgcInvalidName);
    }
    held->addHierPath(path);
}

void tgSimpleName::addHierMem(const tgNameSpace& ns, const char* text, unsigned length)
{
    if (!held) {
        throw tgError(tgcInvalidName);
    }
    held->addHierMem(ns, text, length);
}

void tgSimpleName::addHierMem(const tgNameMem& member)
{
    if (!held) {
        throw tgError(tgcInvalidName);
    }
    held->addHierMem(member);
}

const tgNameMem& tgSimpleName::operator[](tgUInt4 i) const
{
    if (!held || i >= held->getNumMembers()) {
        throw tgError(tgcInvalidNameIndex);
    }
    return (*held)[i];
}

bool tgSimpleName::heldEqual(const tgSimpleName& other) const
{
    return kind == other.kind && singleEqual(kind, held, other.held);
}

bool tgSimpleName::operator==(const tgSimpleName& other) const
{
    return repeat == other.repeat && heldEqual(other);
}

// ---------------------------------------------------------------------------
// tgBundleName

tgBundleName::tgBundleName(const tgScalarName& name, unsigned repeat)
{
    reserve(4);
    members[0] = name;
    members[0].repeat = repeat;
    count = 1;
}

tgBundleName::tgBundleName(const tgVectorName& name, unsigned repeat)
{
    reserve(4);
    members[0] = name;
    members[0].repeat = repeat;
    count = 1;
}

tgBundleName::tgBundleName(const tgVectorBitName& name, unsigned repeat)
{
    reserve(4);
    members[0] = name;
    members[0].repeat = repeat;
    count = 1;
}

tgBundleName::tgBundleName(const tgSimpleName& name, unsigned repeat)
{
    reserve(4);
    members[0] = name;
    members[0].repeat = repeat;
    count = 1;
}

tgBundleName::tgBundleName(const tgNameSpace& ns, const char* text)
{
    checkText(text);
    try {
        ns.getInternalBundle(text, *this);
    } catch (...) {
        release();
        throw;
    }
}

tgBundleName::tgBundleName(const tgBundleName& other)
{
    *this = other;
}

tgBundleName& tgBundleName::operator=(const tgBundleName& other)
{
    if (this == &other) {
        return *this;
    }
    if (allocated < other.count) {
        release();
        members = new tgSimpleName[other.count];
        allocated = other.count;
    }
    count = 0;
    for (tgUInt4 i = 0; i < other.count; ++i) {
        members[i] = other.members[i];
    }
    count = other.count;
    return *this;
}

tgBundleName::~tgBundleName()
{
    release();
}

void tgBundleName::release()
{
    delete[] members;
    members = nullptr;
    count = 0;
    allocated = 0;
}

void tgBundleName::reserve(tgUInt4 n)
{
    if (n <= allocated) {
        return;
    }
    tgSimpleName* fresh = new tgSimpleName[n];
    // Hand the held names over; nothing is copied.
    for (tgUInt4 i = 0; i < allocated; ++i) {
        fresh[i].held = members[i].held;
        fresh[i].kind = members[i].kind;
        fresh[i].repeat = members[i].repeat;
        members[i].held = nullptr;
        members[i].kind = tgcEmptyNameType;
    }
    delete[] members;
    members = fresh;
    allocated = n;
}

void tgBundleName::init(const tgNameSpace& ns, const char* text)
{
    checkText(text);
    count = 0;
    ns.getInternalBundle(text, *this);
}

void tgBundleName::addRepeat(tgSimpleName& last, unsigned more)
{
    tgUInt8 sum = static_cast<tgUInt8>(last.repeat) + more;
    if (sum > 0xFFFFFFFFull) {
        throw tgError(tgcInvalidRepeat);
    }
    last.repeat = static_cast<tgUInt4>(sum);
}

template <class T>
void tgBundleName::appendSingle(const T& name, unsigned repeat, tgUInt4 kind)
{
    if (count) {
        tgSimpleName& last = members[count - 1];
        if (last.kind == kind && nativeNS().isEqual(*static_cast<const T*>(last.held), name)) {
            addRepeat(last, repeat);
            return;
        }
    }
    if (count == allocated) {
        tgUInt8 n = allocated ? static_cast<tgUInt8>(allocated) * 2 : 4;
        reserve(n > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<tgUInt4>(n));
    }
    members[count] = name;
    members[count].repeat = repeat;
    ++count;
}

void tgBundleName::append(const tgScalarName& name, unsigned repeat)
{
    appendSingle(name, repeat, kindOf(name));
}

void tgBundleName::append(const tgVectorName& name, unsigned repeat)
{
    appendSingle(name, repeat, kindOf(name));
}

void tgBundleName::append(const tgVectorBitName& name, unsigned repeat)
{
    appendSingle(name, repeat, kindOf(name));
}

void tgBundleName::append(const tgSimpleName& name, unsigned repeat)
{
    if (count && nativeNS().isEqual(members[count - 1], name)) {
        addRepeat(members[count - 1], repeat);
        return;
    }
    if (count == allocated) {
        tgUInt8 n = allocated ? static_cast<tgUInt8>(allocated) * 2 : 4;
        reserve(n > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<tgUInt4>(n));
    }
    members[count] = name;
    members[count].repeat = repeat;
    ++count;
}

tgUInt4 tgBundleName::getNumBits() const
{
    tgUInt8 bits = 0;
    for (tgUInt4 i = 0; i < count && bits <= 0xFFFFFFFFull; ++i) {
        bits += members[i].getAllBits();
    }
    return bits > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<tgUInt4>(bits);
}

void tgBundleName::getBitName(const tgNameSpace& ns, unsigned bit, tgString& out) const
{
    // Running sums in 64 bits: a simple name's bits times its repeat count
    // may pass 32 bits.
    tgUInt8 end = 0;
    tgUInt4 i = 0;
    for (; i < count; ++i) {
        end += members[i].getAllBits();
        if (bit < end) {
            break;
        }
    }
    if (i == count) {
        throw tgError(tgcBitNotInRangeForName);
    }
    const tgSimpleName& simple = members[i];
    tgUInt8 size = simple.getAllBits();
    tgUInt4 within = static_cast<tgUInt4>((bit - (end - size)) % simple.getHeldBits());
    simple.getBitName(ns, within, out);
}

void tgBundleName::get(const tgNameSpace& ns, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    ns.getBundleName(*this, out, pos);
}

void tgBundleName::get(tgString& out) const
{
    get(nativeNS(), out);
}

void tgBundleName::addHierMem(const tgNameSpace& ns, const char* text, unsigned length)
{
    if (count == 0) {
        throw tgError(tgcInvalidName);
    }
    for (tgUInt4 i = 0; i < count; ++i) {
        members[i].addHierMem(ns, text, length);
    }
}

void tgBundleName::addHierMem(const tgNameMem& member)
{
    if (count == 0) {
        throw tgError(tgcInvalidName);
    }
    const tgNameMem copy(member);
    for (tgUInt4 i = 0; i < count; ++i) {
        members[i].addHierMem(copy);
    }
}

void tgBundleName::addHierPath(const tgScalarName& path)
{
    const tgScalarName copy(path);
    for (tgUInt4 m = 0; m < copy.getNumMembers(); ++m) {
        addHierMem(copy[m]);
    }
}

void tgBundleName::addHierPath(const tgVectorBitName& path)
{
    tgUInt4 n = path.getNumMembers();
    if (n == 0) {
        return;
    }
    const tgVectorBitName copy(path);
    for (tgUInt4 m = 0; m + 1 < n; ++m) {
        addHierMem(copy[m]);
    }
    // The last member with the path's index, read natively.
    tgString last(copy[n - 1].getText());
    unsigned pos = last.getLength();
    tgNameSpace::putChar(last, pos, '[');
    nativeNS().writeIntOpt<false>(last, pos, static_cast<int>(copy.getIndex()));
    tgNameSpace::putChar(last, pos, ']');
    addHierMem(nativeNS(), last, pos);
}

// ---------------------------------------------------------------------------
// tgName

namespace {

void deleteAny(tgUInt4 kind, void* held)
{
    if (kind == tgcBundleNameType) {
        delete static_cast<tgBundleName*>(held);
    } else {
        deleteSingle(kind, static_cast<tgNameBase*>(held));
    }
}

}  // namespace

tgName::tgName(const tgNameSpace& ns, const char* text)
{
    checkText(text);
    tgUInt4 found = ns.getType(text);
    if (found == tgcBundleNameType) {
        held = new tgBundleName(ns, text);
    } else if (isSingleKind(found)) {
        held = readSingle(found, ns, text);
    } else {
        return;
    }
    kind = found;
}

tgName::tgName(const tgScalarName& name) : held(new tgScalarName(name)), kind(tgcScalarNameType) {}

tgName::tgName(const tgVectorName& name) : held(new tgVectorName(name)), kind(tgcVectorNameType) {}

tgName::tgName(const tgVectorBitName& name) : held(new tgVectorBitName(name)), kind(tgcVectorBitNameType) {}

tgName::tgName(const tgBundleName& name) : held(new tgBundleName(name)), kind(tgcBundleNameType) {}

tgName::tgName(const tgSimpleName& name)
{
    if (name.kind != tgcEmptyNameType) {
        held = newSingle(name.kind, name.held);
        kind = name.kind;
    }
}

tgName::tgName(const tgName& other)
{
    if (other.kind == tgcBundleNameType) {
        held = new tgBundleName(*other.getBundle());
        kind = other.kind;
    } else if (other.kind != tgcEmptyNameType) {
        held = newSingle(other.kind, static_cast<const tgNameBase*>(other.held));
        kind = other.kind;
    }
}

tgName::~tgName()
{
    deleteAny(kind, held);
}

void tgName::deleteOldData()
{
    deleteAny(kind, held);
    held = nullptr;
    kind = tgcEmptyNameType;
}

template <class T>
void tgName::assignHeld(const T& name, tgUInt4 newKind)
{
    replaceHeld(held, kind, name, newKind, [this] { deleteOldData(); });
}

tgName& tgName::operator=(const tgScalarName& name)
{
    assignHeld(name, tgcScalarNameType);
    return *this;
}

tgName& tgName::operator=(const tgVectorName& name)
{
    assignHeld(name, tgcVectorNameType);
    return *this;
}

tgName& tgName::operator=(const tgVectorBitName& name)
{
    assignHeld(name, tgcVectorBitNameType);
    return *this;
}

tgName& tgName::operator=(const tgBundleName& name)
{
    assignHeld(name, tgcBundleNameType);
    return *this;
}

tgName& tgName::operator=(const tgSimpleName& name)
{
    switch (name.kind) {
    case tgcScalarNameType:
        assignHeld(*name.getScalar(), tgcScalarNameType);
        break;
    case tgcVectorNameType:
        assignHeld(*name.getVector(), tgcVectorNameType);
        break;
    case tgcVectorBitNameType:
        assignHeld(*name.getVectorBit(), tgcVectorBitNameType);
        break;
    default:
        break;
    }
    return *this;
}

tgName& tgName::operator=(const tgName& other)
{
    if (this == &other) {
        return *this;
    }
    switch (other.kind) {
    case tgcScalarNameType:
        assignHeld(*other.getScalar(), tgcScalarNameType);
        break;
    case tgcVectorNameType:
        assignHeld(*other.getVector(), tgcVectorNameType);
        break;
    case tgcVectorBitNameType:
        assignHeld(*other.getVectorBit(), tgcVectorBitNameType);
        break;
    case tgcBundleNameType:
        assignHeld(*other.getBundle(), tgcBundleNameType);
        break;
    default:
        break;
    }
    return *this;
}

void tgName::init(const tgNameSpace& ns, const char* text)
{
    try {
        checkText(text);
        tgUInt4 found = ns.getType(text);
        if (found == tgcEmptyNameType || found > tgcBundleNameType) {
            throw tgError(tgcInvalidNameSyntax, text);
        }
        if (found == kind) {
            if (kind == tgcBundleNameType) {
                getBundle()->init(ns, text);
            } else {
                rereadSingle(kind, static_cast<tgNameBase*>(held), ns, text);
            }
        } else {
            void* fresh = found == tgcBundleNameType ? static_cast<void*>(new tgBundleName(ns, text))
                                                     : static_cast<void*>(readSingle(found, ns, text));
            deleteOldData();
            held = fresh;
            kind = found;
        }
    } catch (...) {
        deleteOldData();
        throw;
    }
}

tgUInt4 tgName::getNumBits() const
{
    switch (kind) {
    case tgcScalarNameType:
    case tgcVectorBitNameType:
        return 1;
    case tgcVectorNameType:
        return getVector()->getNumBits();
    case tgcBundleNameType:
        return getBundle()->getNumBits();
    default:
        return 0;
    }
}

void tgName::getBitName(const tgNameSpace& ns, unsigned bit, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    switch (kind) {
    case tgcScalarNameType:
    case tgcVectorBitNameType:
        if (bit != 0) {
            throw tgError(tgcBitNotInRangeForName);
        }
        printSingle(kind, static_cast<const tgNameBase*>(held), ns, out, pos);
        break;
    case tgcVectorNameType:
        getVector()->getBitName(ns, bit, out);
        break;
    case tgcBundleNameType:
        getBundle()->getBitName(ns, bit, out);
        break;
    default:
        break;
    }
}

void tgName::get(const tgNameSpace& ns, tgString& out) const
{
    unsigned pos;
    tgNameSpace::prepareOutput(out, pos);
    if (kind == tgcBundleNameType) {
        ns.getBundleName(*getBundle(), out, pos);
    } else {
        printSingle(kind, static_cast<const tgNameBase*>(held), ns, out, pos);
    }
}

void tgName::get(tgString& out) const
{
    get(nativeNS(), out);
}

void tgName::addHierPath(const tgScalarName& path)
{
    if (kind == tgcBundleNameType) {
        getBundle()->addHierPath(path);
    } else if (kind != tgcEmptyNameType) {
        static_cast<tgNameBase*>(held)->addHierPath(path);
    }
}

void tgName::addHierPath(const tgVectorBitName& path)
{
    if (kind == tgcBundleNameType) {
        getBundle()->addHierPath(path);
    } else if (kind != tgcEmptyNameType) {
        static_cast<tgNameBase*>(held)->addHierPath(path);
    }
}

void tgName::addHierMem(const tgNameSpace& ns, const char* text, unsigned length)
{
    if (kind == tgcBundleNameType) {
        getBundle()->addHierMem(ns, text, length);
    } else if (kind != tgcEmptyNameType) {
        static_cast<tgNameBase*>(held)->addHierMem(ns, text, length);
    }
}

void tgName::addHierMem(const tgNameMem& member)
{
    if (kind == tgcBundleNameType) {
        getBundle()->addHierMem(member);
    } else if (kind != tgcEmptyNameType) {
        static_cast<tgNameBase*>(held)->addHierMem(member);
    }
}

bool tgName::operator==(const tgName& other) const
{
    if (kind != other.kind) {
        return false;
    }
    if (kind == tgcBundleNameType) {
        const tgBundleName& a = *getBundle();
        const tgBundleName& b = *other.getBundle();
        if (a.getNumMembers() != b.getNumMembers()) {
            return false;
        }
        for (tgUInt4 i = 0; i < a.getNumMembers(); ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    return singleEqual(kind, static_cast<const tgNameBase*>(held), static_cast<const tgNameBase*>(other.held));
}

bool tgName::operator==(const tgSimpleName& other) const
{
    return kind == other.kind && singleEqual(kind, static_cast<const tgNameBase*>(held), other.held);
}

}  // namespace Tesselgrid_4
