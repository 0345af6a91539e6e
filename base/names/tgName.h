// Names: arrays of members, one per level of hierarchy (the first is the top,
// the last the leaf), each in the internal form of the name spaces. Text
// enters and leaves a name only through a name space; operations given none
// use the native one.
//
// tgScalarName, tgVectorName (a base name with start, stop and step) and
// tgVectorBitName (a base name with one index) are the single names; the
// index or range of a single name lives in its own fields, never in the
// leaf's text. tgSimpleName holds one single name with a repeat count,
// tgBundleName an ordered list of simple names, tgName a name of any kind.
#pragma once

#include "tgNameType.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgNameSpace;
class tgScalarName;
class tgVectorName;
class tgVectorBitName;

// One member: internal text and case flag (1 case-sensitive, 0 insensitive:
// the text stands for its lower-cased form).
class tgNameMem {
public:
    // Empty text with room for 32 characters, case flag 0.
    tgNameMem();
    tgNameMem(const char* text, int caseFlag);

    tgString& getText() { return text; }
    const tgString& getText() const { return text; }
    int getCaseFlag() const { return caseFlag; }
    int& getCaseFlag() { return caseFlag; }
    void setCaseFlag(int flag) { caseFlag = flag; }

    // The bus index at the end of the text, read by the scan rules of "%i"
    // (a leading 0 reads octal, 0x hexadecimal); throws 53 when the text
    // does not end in "]" or the brackets hold no number.
    tgUInt4 getIndex() const;
    // The text without a trailing bus index.
    void getBaseName(tgString& out) const;

private:
    tgString text;
    int caseFlag;
};

// Common base of the three single names: the member array.
class tgNameBase {
public:
    tgUInt4 getNumMembers() const { return count; }
    bool isEmpty() const { return count == 0; }
    bool isHier() const { return count > 1; }
    const tgNameMem& operator[](tgUInt4 i) const { return members[i]; }
    tgNameMem& operator[](tgUInt4 i) { return members[i]; }
    const tgNameMem* getMembers() const { return members; }

    // Adds a leaf read from the first length characters of text by the name
    // space; the array grows to three times its size (1 from nothing). When
    // the name space refuses the member the name is unchanged. Returns the
    // new member count.
    tgUInt4 append(const tgNameSpace& ns, const char* text, unsigned length, unsigned spare);
    tgUInt4 append(const tgNameMem& member);

    // Insert a level directly before the leaf: adding x to a/b gives a/x/b.
    // A name without members throws 39.
    void addHierMem(const tgNameSpace& ns, const char* text, unsigned length);
    void addHierMem(const tgNameMem& member);
    // Insert every member of path, in order, before the leaf; a vector-bit
    // path's index is appended in brackets to the last member inserted.
    void addHierPath(const tgScalarName& path);
    void addHierPath(const tgVectorBitName& path);

    // Member-by-member comparison with the case rule of the name table:
    // equal flags compare exactly or ignoring case; with mixed flags the
    // lower-cased insensitive text must equal the sensitive text exactly.
    bool isEqual(const tgNameBase& other) const;

protected:
    // The name table fills names from its records in place.
    friend class tgNameTbl;
    tgNameBase() = default;
    tgNameBase(const tgNameBase& other);
    // The derived names assign their own fields with assignMembers.
    tgNameBase& operator=(const tgNameBase&) = delete;
    ~tgNameBase();
    void assignMembers(const tgNameBase& other);
    void clearMembers() { count = 0; }
    // True when the name has members and the leaf ends in "]".
    bool leafHasIndex() const;
    // Throws 42 with text when the name has no member or its leaf carries an
    // index.
    void checkSyntax(const char* text) const;
    void resize(tgUInt4 n);
    // Makes room for one more member (growth factor 3; from nothing to
    // fromNothing members).
    void reserveOne(tgUInt4 fromNothing);

    void getBaseNameText(const tgNameSpace& ns, tgString& out) const;
    void getBaseNameText(tgString& out) const;
    void getBaseNameMembers(tgScalarName& out) const;

    tgNameMem* members = nullptr;
    tgUInt4 count = 0;
    tgUInt4 allocated = 0;
};

class tgScalarName : public tgNameBase {
public:
    tgScalarName() = default;
    // Null or empty text throws 41; no member or an indexed leaf throws 42.
    tgScalarName(const tgNameSpace& ns, const char* text);
    tgScalarName(const tgScalarName& other) = default;
    tgScalarName& operator=(const tgScalarName& other);
    ~tgScalarName() = default;

    void init(const tgNameSpace& ns, const char* text);

    tgUInt4 getNumBits() const { return count ? 1 : 0; }

    void get(const tgNameSpace& ns, tgString& out) const;
    void get(tgString& out) const;
};

class tgVectorName : public tgNameBase {
public:
    tgVectorName() = default;
    // Null or empty text throws 41; no member or an indexed leaf 42; a step
    // of 0 or a start equal to the stop with a step above 1 throws 49.
    tgVectorName(const tgNameSpace& ns, const char* text);
    tgVectorName(const tgNameSpace& ns, const char* baseText, unsigned start, unsigned stop, unsigned step);
    tgVectorName(const tgScalarName& base, unsigned start, unsigned stop, unsigned step);
    tgVectorName(const tgVectorName& other) = default;
    tgVectorName& operator=(const tgVectorName& other);
    ~tgVectorName() = default;

    void init(const tgNameSpace& ns, const char* text, int baseOnly);

    tgUInt4 getStart() const { return start; }
    tgUInt4 getStop() const { return stop; }
    tgUInt4 getStep() const { return step; }
    // 0 without members, else |stop - start| / step + 1.
    tgUInt4 getNumBits() const;

    void get(const tgNameSpace& ns, tgString& out) const;
    void get(tgString& out) const;
    // The members alone.
    void getBaseName(const tgNameSpace& ns, tgString& out) const { getBaseNameText(ns, out); }
    void getBaseName(tgString& out) const { getBaseNameText(out); }
    void getBaseName(tgScalarName& out) const { getBaseNameMembers(out); }
    // The name of bit number bit, counted from the start towards the stop;
    // past the range throws 54.
    void getBitName(const tgNameSpace& ns, unsigned bit, tgString& out) const;

private:
    friend class tgNameSpace;
    friend class tgNameTbl;
    void checkRange() const;

    tgUInt4 start = 0xFFFFFFFF;
    tgUInt4 stop = 0xFFFFFFFF;
    tgUInt4 step = 1;
};

class tgVectorBitName : public tgNameBase {
public:
    tgVectorBitName() = default;
    // Null or empty text throws 41; no member or an indexed leaf throws 42.
    tgVectorBitName(const tgNameSpace& ns, const char* text);
    tgVectorBitName(const tgNameSpace& ns, const char* baseText, unsigned index);
    tgVectorBitName(const tgScalarName& base, unsigned index);
    tgVectorBitName(const tgVectorBitName& other) = default;
    tgVectorBitName& operator=(const tgVectorBitName& other);
    ~tgVectorBitName() = default;

    void init(const tgNameSpace& ns, const char* text, int baseOnly);

    tgUInt4 getIndex() const { return index; }
    tgUInt4 getNumBits() const { return count ? 1 : 0; }

    void get(const tgNameSpace& ns, tgString& out) const;
    void get(tgString& out) const;
    void getBaseName(const tgNameSpace& ns, tgString& out) const { getBaseNameText(ns, out); }
    void getBaseName(tgString& out) const { getBaseNameText(out); }
    void getBaseName(tgScalarName& out) const { getBaseNameMembers(out); }

private:
    friend class tgNameSpace;
    friend class tgNameTbl;
    tgUInt4 index = 0xFFFFFFFF;
};

// One scalar, vector or vector-bit name with a repeat count.
class tgSimpleName {
public:
    tgSimpleName() = default;
    // The name space's getType decides the kind; a bundle or empty kind
    // throws 42. After a failure the simple name is empty.
    tgSimpleName(const tgNameSpace& ns, const char* text);
    tgSimpleName(const tgScalarName& name);
    tgSimpleName(const tgVectorName& name);
    tgSimpleName(const tgVectorBitName& name);
    tgSimpleName(const tgSimpleName& other);
    ~tgSimpleName();

    tgSimpleName& operator=(const tgScalarName& name);
    tgSimpleName& operator=(const tgVectorName& name);
    tgSimpleName& operator=(const tgVectorBitName& name);
    // Assigns the held name by the other's kind and copies the repeat count;
    // from an empty simple name only the repeat count is copied.
    tgSimpleName& operator=(const tgSimpleName& other);

    // Re-reads the name; the held name is reused when the kind stays, and
    // the repeat count is kept then (set to 1 when the kind changes).
    void init(const tgNameSpace& ns, const char* text);

    tgNameType getType() const { return static_cast<tgNameTypeEnum>(kind); }
    tgUInt4 getRepeat() const { return repeat; }
    tgUInt4 getNumMembers() const;
    // The bits of the held name times the repeat count (at most 4294967295).
    tgUInt4 getNumBits() const;
    // Bit within one repetition of the held name; past it throws 54.
    void getBitName(const tgNameSpace& ns, unsigned bit, tgString& out) const;

    void get(const tgNameSpace& ns, tgString& out) const;
    void get(tgString& out) const;

    // Forwarded to the held name; an empty simple name throws 39.
    void addHierPath(const tgScalarName& path);
    void addHierPath(const tgVectorBitName& path);
    void addHierMem(const tgNameSpace& ns, const char* text, unsigned length);
    void addHierMem(const tgNameMem& member);

    // Member i of the held name; empty or past the members throws 48.
    const tgNameMem& operator[](tgUInt4 i) const;

    // Kinds, repeat counts and held names equal; two empty names are not.
    bool operator==(const tgSimpleName& other) const;
    bool operator!=(const tgSimpleName& other) const { return !(*this == other); }

    tgScalarName* getScalar() const { return kind == tgcScalarNameType ? static_cast<tgScalarName*>(held) : nullptr; }
    tgVectorName* getVector() const { return kind == tgcVectorNameType ? static_cast<tgVectorName*>(held) : nullptr; }
    tgVectorBitName* getVectorBit() const
    {
        return kind == tgcVectorBitNameType ? static_cast<tgVectorBitName*>(held) : nullptr;
    }

private:
    friend class tgBundleName;
    friend class tgName;
    friend class tgNameTbl;

    void deleteOldData();
    // Compares the held names (not the repeat counts) of two simple names of
    // the same kind.
    bool heldEqual(const tgSimpleName& other) const;
    // The bits of one repetition, and of all of them without a 32-bit limit.
    tgUInt4 getHeldBits() const;
    tgUInt8 getAllBits() const { return static_cast<tgUInt8>(getHeldBits()) * repeat; }

    tgNameBase* held = nullptr;
    tgUInt4 kind = tgcEmptyNameType;
    tgUInt4 repeat = 1;
};

// An ordered list of simple names, each with its repeat count, denoting the
// concatenation of their bits.
class tgBundleName {
public:
    tgBundleName() = default;
    tgBundleName(const tgScalarName& name, unsigned repeat);
    tgBundleName(const tgVectorName& name, unsigned repeat);
    tgBundleName(const tgVectorBitName& name, unsigned repeat);
    tgBundleName(const tgSimpleName& name, unsigned repeat);
    // Null or empty text throws 41; then the name space reads the bundle.
    tgBundleName(const tgNameSpace& ns, const char* text);
    tgBundleName(const tgBundleName& other);
    tgBundleName& operator=(const tgBundleName& other);
    ~tgBundleName();

    // A failure leaves the simple names read before it.
    void init(const tgNameSpace& ns, const char* text);

    // Merges into the last simple name when it is equal under the native
    // name space (its repeat count grows; a sum above 4294967295 throws 233),
    // otherwise adds a copy with the given repeat count.
    void append(const tgScalarName& name, unsigned repeat);
    void append(const tgVectorName& name, unsigned repeat);
    void append(const tgVectorBitName& name, unsigned repeat);
    void append(const tgSimpleName& name, unsigned repeat);

    tgUInt4 getNumMembers() const { return count; }
    const tgSimpleName& operator[](tgUInt4 i) const { return members[i]; }
    tgSimpleName& operator[](tgUInt4 i) { return members[i]; }

    // The sum of the simple names' bits (at most 4294967295).
    tgUInt4 getNumBits() const;
    // Bits run through the simple names in order and through each one's
    // repetitions; past the last throws 54.
    void getBitName(const tgNameSpace& ns, unsigned bit, tgString& out) const;

    void get(const tgNameSpace& ns, tgString& out) const;
    void get(tgString& out) const;

    // Applied to every simple name; an empty bundle throws 39.
    void addHierMem(const tgNameSpace& ns, const char* text, unsigned length);
    void addHierMem(const tgNameMem& member);
    void addHierPath(const tgScalarName& path);
    void addHierPath(const tgVectorBitName& path);

private:
    friend class tgNameTbl;
    void release();
    void reserve(tgUInt4 n);
    // Adds a copy of name (or merges it) with the given repeat count.
    template <class T>
    void appendSingle(const T& name, unsigned repeat, tgUInt4 kind);
    void addRepeat(tgSimpleName& last, unsigned repeat);

    tgSimpleName* members = nullptr;
    tgUInt4 count = 0;
    tgUInt4 allocated = 0;
};

// A name of any kind, bundles included. It has no repeat count.
class tgName {
public:
    tgName() = default;
    // Null or empty text throws 41; the name space's getType decides the
    // kind; an empty kind leaves the name empty. After a failure it is empty.
    tgName(const tgNameSpace& ns, const char* text);
    tgName(const tgScalarName& name);
    tgName(const tgVectorName& name);
    tgName(const tgVectorBitName& name);
    tgName(const tgBundleName& name);
    // The held name of a simple name; its repeat count is dropped.
    tgName(const tgSimpleName& name);
    tgName(const tgName& other);
    ~tgName();

    tgName& operator=(const tgScalarName& name);
    tgName& operator=(const tgVectorName& name);
    tgName& operator=(const tgVectorBitName& name);
    tgName& operator=(const tgBundleName& name);
    // Assigning an empty simple or general name leaves the target unchanged.
    tgName& operator=(const tgSimpleName& name);
    tgName& operator=(const tgName& other);

    // As tgSimpleName::init with bundles allowed; an empty kind throws 42.
    void init(const tgNameSpace& ns, const char* text);

    tgNameType getType() const { return static_cast<tgNameTypeEnum>(kind); }
    tgUInt4 getNumBits() const;
    void getBitName(const tgNameSpace& ns, unsigned bit, tgString& out) const;

    void get(const tgNameSpace& ns, tgString& out) const;
    void get(tgString& out) const;

    // Forwarded to the held name; an empty name changes nothing.
    void addHierPath(const tgScalarName& path);
    void addHierPath(const tgVectorBitName& path);
    void addHierMem(const tgNameSpace& ns, const char* text, unsigned length);
    void addHierMem(const tgNameMem& member);

    bool operator==(const tgName& other) const;
    bool operator!=(const tgName& other) const { return !(*this == other); }
    // The simple name's repeat count is not looked at.
    bool operator==(const tgSimpleName& other) const;
    bool operator!=(const tgSimpleName& other) const { return !(*this == other); }

    tgScalarName* getScalar() const { return kind == tgcScalarNameType ? static_cast<tgScalarName*>(held) : nullptr; }
    tgVectorName* getVector() const { return kind == tgcVectorNameType ? static_cast<tgVectorName*>(held) : nullptr; }
    tgVectorBitName* getVectorBit() const
    {
        return kind == tgcVectorBitNameType ? static_cast<tgVectorBitName*>(held) : nullptr;
    }
    tgBundleName* getBundle() const { return kind == tgcBundleNameType ? static_cast<tgBundleName*>(held) : nullptr; }

private:
    void deleteOldData();
    template <class T>
    void assignHeld(const T& name, tgUInt4 newKind);

    void* held = nullptr;
    tgUInt4 kind = tgcEmptyNameType;
};

}  // namespace Tesselgrid_4
