// The abstract name space: a converter between the text of one naming
// convention and the name classes, whose members always hold the internal
// form. Internal form of a member: the member as the native syntax writes it;
// every character that is special in the native syntax ("#", "/", ":", ",",
// "*", "[", "]") is written "#" plus two hexadecimal digits, except a bus
// index "[" digits "]" at the very end of the member. A case flag of 0 means
// the text stands for its lower-cased form.
//
// A name space keeps no state besides a few characters set by its
// constructor, and every conversion is const, so one object may serve any
// number of names and threads.
//
// Derived classes override a subset of the isEqual and getVectorBitName
// overloads; they should bring the rest into scope with
// "using tgNameSpace::isEqual;" (and likewise for getVectorBitName) so that
// overload resolution sees all of them.
#pragma once

#include <cstddef>

#include "tgNameType.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;
class tgNameMem;
class tgNameBase;
class tgScalarName;
class tgVectorName;
class tgVectorBitName;
class tgBundleName;
class tgSimpleName;
class tgName;

// One simple name inside a flattened name record (see tgNameRecord).
class tgNameRecordName {
public:
    tgNameRecordName() = default;

    // Record kind codes (these differ from tgNameTypeEnum).
    enum { scalarKind = 1, vectorBitKind = 2, vectorKind = 3, bundleKind = 4 };

    tgUInt4 getKind() const { return kind; }
    tgUInt4 getNumMembers() const { return numMembers; }
    // Repeat count inside a bundle; 1 for a record that is not a bundle.
    tgUInt4 getRepeat() const { return repeat; }
    tgUInt4 getIndex() const { return start; }
    tgUInt4 getStart() const { return start; }
    tgUInt4 getStop() const { return stop; }
    tgUInt4 getStep() const { return step; }
    // Internal text and case flag of member i (i below getNumMembers()).
    const char* getMemberText(tgUInt4 i) const;
    int getMemberCase(tgUInt4 i) const;

private:
    friend class tgNameRecord;

    const unsigned char* record = nullptr;
    size_t entries = 0;  // offset of the first member entry
    tgUInt4 kind = 0;
    tgUInt4 numMembers = 0;
    tgUInt4 repeat = 1;
    tgUInt4 start = 0;
    tgUInt4 stop = 0;
    tgUInt4 step = 1;
};

// Reader of the flattened name record that the name table builds in memory
// (native byte order, offsets from the start of the record):
//   offset 0: header word; bits 0-15 the member count, bits 16-18 the kind
//     (1 scalar, 2 vector bit, 3 vector, 4 bundle), bit 19 set when the name
//     does not have exactly one member;
//   kind 2: offset 4 the index; kind 3: offsets 4, 8, 12 start, stop, step;
//   then, from the next multiple of 8, one entry per member: a pointer to the
//     member's NUL-terminated internal text and its 32-bit case flag, each
//     entry starting at the next multiple of 8;
//   kind 4: offset 4 the number of simple names, offset 8 the first repeat
//     count, offset 12 the first simple name's record laid out as above; each
//     further simple name's record follows its repeat count, placed directly
//     after the previous simple name's last field. Alignment always counts
//     from the start of the whole record.
class tgNameRecord {
public:
    static constexpr tgUInt4 countMask = 0xFFFF;
    static constexpr tgUInt4 kindShift = 16;
    static constexpr tgUInt4 kindMask = 0x7;
    static constexpr tgUInt4 notSingleMemberBit = 1u << 19;

    explicit tgNameRecord(const unsigned char* record);

    tgUInt4 getKind() const { return kind; }
    bool isBundle() const { return kind == tgNameRecordName::bundleKind; }
    // Number of simple names: 1 unless the record is a bundle.
    tgUInt4 getNumSimple() const { return numSimple; }
    // Reads the next simple name into simple; false after the last.
    bool next(tgNameRecordName& simple);
    // For the name spaces without bundles: reads the simple name of record
    // into simple; a bundle record throws 50; false when there is none.
    static bool readSingle(const unsigned char* record, tgNameRecordName& simple);

private:
    const unsigned char* record;
    size_t offset;
    tgUInt4 kind;
    tgUInt4 numSimple;
    tgUInt4 done;
};

class tgNameSpace {
public:
    tgNameSpace() = default;
    virtual ~tgNameSpace();

    // Comparisons under this name space's rules.
    virtual bool isEqual(const tgScalarName& a, const tgScalarName& b) const = 0;
    // Base body throws 46.
    virtual bool isEqual(const tgVectorName& a, const tgVectorName& b) const = 0;
    // Base body throws 45.
    virtual bool isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const = 0;
    // Base body throws 50.
    virtual bool isEqual(const tgBundleName& a, const tgBundleName& b) const = 0;
    // Base body dispatches by kind; repeat counts are not compared.
    virtual bool isEqual(const tgSimpleName& a, const tgSimpleName& b) const = 0;
    // Base body dispatches by kind, bundles included.
    virtual bool isEqual(const tgName& a, const tgName& b) const = 0;
    virtual bool isEqual(const tgNameMem& a, const tgNameMem& b) const = 0;

    // The kind of name text denotes in this syntax; "" is tgcEmptyNameType.
    virtual tgNameType getType(const char* text) const = 0;
    // Converts the first length characters of one member written in this
    // syntax into internal form in out (first emptied) and sets caseFlag.
    virtual void getInternalMember(const char* text, tgString& out, int& caseFlag,
                                   unsigned length, unsigned spare) const = 0;
    // Split a whole text into members and append them to name through the
    // name's append; the vector readers then read the index or range unless
    // baseOnly is nonzero.
    virtual void getInternalScalar(const char* text, tgScalarName& name) const = 0;
    virtual void getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const;      // throws 45
    virtual void getInternalVector(const char* text, tgVectorName& name, int baseOnly) const;      // throws 46
    virtual void getInternalBundle(const char* text, tgBundleName& name) const;                    // throws 50

    // Printers: append at pos of out, following the output protocol.
    virtual void getMember(const char* internal, int caseFlag, tgString& out, unsigned& pos,
                           unsigned spare) const = 0;
    virtual void getMemberArray(const tgNameMem* members, unsigned count, tgString& out,
                                unsigned& pos) const;                                              // throws 47
    virtual void getScalarName(const tgScalarName& name, tgString& out, unsigned& pos) const = 0;
    virtual void getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const;      // throws 46
    virtual void getVectorBitName(const tgVectorBitName& name, tgString& out, unsigned& pos) const;  // throws 45
    virtual void getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                                  unsigned& pos) const;                                            // throws 45
    virtual void getBundleName(const tgBundleName& name, tgString& out, unsigned& pos) const;      // throws 50
    // Dispatches by kind; an empty simple name writes nothing; the repeat
    // count is not written.
    virtual void getSimpleName(const tgSimpleName& name, tgString& out, unsigned& pos) const;
    // Prints a name held by the name table in the flattened record form.
    virtual void get(const unsigned char* record, tgString& out, unsigned& pos) const = 0;
    // Base body throws 45.
    virtual bool isEqual(const tgVectorName& a, const tgVectorBitName& b) const = 0;

    // Number routines.
    // Signed decimal of value at pos, then NUL (an index of 2^31 or more
    // therefore prints negative, 0xFFFFFFFF as "-1").
    void writeInt(tgString& out, unsigned& pos, int value) const;
    // terminate false: no NUL is written; the caller terminates the text.
    template <bool terminate>
    void writeIntOpt(tgString& out, unsigned& pos, int value) const;
    // Reads a decimal number forwards and leaves cursor after it; a missing
    // number, or one above 4294967295, throws 127 with the text from cursor.
    unsigned getUInt(const char*& cursor) const;
    // Reads the run of digits ending at pos backwards and leaves pos just
    // before it (0xFFFFFFFF when the run starts the text); a non-digit at pos
    // gives 0 and leaves pos alone; a run above 4294967295 throws 127.
    unsigned getUInt(const char* text, unsigned& pos) const;

    // Escape character, two lower-case hexadecimal digits of c and a NUL.
    static void encodeChar(char buf[4], char escape, char c)
    {
        static const char hex[] = "0123456789abcdef";
        unsigned char u = static_cast<unsigned char>(c);
        buf[0] = escape;
        buf[1] = hex[u >> 4];
        buf[2] = hex[u & 0xF];
        buf[3] = '\0';
    }
    // Value 0-15 of a hexadecimal digit (either case), or -1.
    static int hexValue(char c);
    // Case mapping of names: ASCII letters only, whatever the process
    // locale, so that comparisons and printed texts never depend on it.
    static char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static char upperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

    // Output protocol shared by the printers.
    // Prepares out for a printer: a capacity of 1 becomes 32, the text is
    // emptied and pos starts at 0.
    static void prepareOutput(tgString& out, unsigned& pos);
    // Appends c at pos, doubling the capacity while pos + 2 reaches it, and
    // keeps a NUL after it.
    static void putChar(tgString& out, unsigned& pos, char c);
    // putChar for each of the first length characters of text.
    static void putText(tgString& out, unsigned& pos, const char* text, size_t length);
    static void putText(tgString& out, unsigned& pos, const char* text);
    // Doubles the capacity of out until it exceeds needed.
    static void growOutput(tgString& out, tgUInt8 needed);

    // Character classes of the native syntax, indexed by the character as a
    // signed byte plus 128: bit 0 set for characters that stand for
    // themselves in a member text, value 2 for the bus brackets, 0 for the
    // other special characters.
    static const tgUInt1 s_nsFlags[256];
    static bool isNativeNormal(char c) { return (s_nsFlags[static_cast<unsigned char>(c) ^ 0x80] & 1) != 0; }
    static bool isNativeBus(char c) { return (s_nsFlags[static_cast<unsigned char>(c) ^ 0x80] & 2) != 0; }

protected:
    // The index and range readers store what they read in the name's own
    // fields.
    static void setIndex(tgVectorBitName& name, unsigned index);
    static void setRange(tgVectorName& name, unsigned start, unsigned stop, unsigned step);
};

}  // namespace Tesselgrid_4
