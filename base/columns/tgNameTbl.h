// The per-database name table (table 11): every name the database's objects
// carry, once, as an entry of a kind byte and a 64-bit value, addressed by a
// 32-bit index (tgInternalNameRef). Component texts live once each in the
// string table; a component is named by its word (offset << 1 | case flag,
// 1 case-sensitive). A scalar of one component keeps that word as its value
// and has no record; every other entry's value is the offset of its packed
// record in a long packed table:
//   kind byte 9  (scalar, counted):      count c, c flexible words
//   kind byte 2  (vector bit):           bit, 1 flexible word
//   kind byte 10 (vector bit, counted):  count c, bit, c flexible words
//   kind byte 3  (vector):               start, stop, step, 1 flexible word
//   kind byte 11 (vector, counted):      count c, start, stop, step, c words
//   kind byte 4 or 12 (bundle):          member count n, n pairs of
//                                        (member entry, repeat count)
// Kind byte bits 0-2: 1 scalar, 2 vector bit, 3 vector, 4 bundle; bit 3 (8):
// the record starts with a count. Look-ups go through a path hash built on
// first use and dropped by minimizeVM.
//
// Case rule for components: equal flags compare exactly (1) or ignoring the
// case of ASCII letters (0); with mixed flags the case-insensitive text,
// lowered, must equal the case-sensitive text exactly.
#pragma once

#include "tgBaseCompression.h"
#include "tgBaseTbl.h"
#include "tgLongByteTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgNameRef.h"
#include "tgNameType.h"
#include "tgPublishedPtr.h"
#include "tgTypes.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgDiskTOC;
class tgLongMapMemoryLoc;
class tgNameMem;
class tgNameBase;
class tgScalarName;
class tgVectorName;
class tgVectorBitName;
class tgSimpleName;
class tgBundleName;
class tgName;
class tgNameSpace;
class tgString;
class tgStringTbl;
class tgPathNameHashTbl;
struct tgNameKey;
template <class T>
class tgGenericIndexTbl;

// One entry decoded for reading: its kind byte, component count (members
// for a bundle), numbers, and a cursor over its component words or member
// pairs.
class tgNameTblEntry {
public:
    tgUInt1 kindByte = 0;
    tgUInt4 count = 0;
    tgUInt4 nums[3] = {0, 0, 1};  // bit index, or start, stop, step
    tgUInt8 value = ~tgUInt8(0);

    tgUInt4 getKind() const { return kindByte & 7; }
    bool isCounted() const { return (kindByte & 8) != 0; }
    // The next component word (the value itself for a scalar of one
    // component).
    tgUInt8 nextWord();
    // The next bundle member and its repeat count.
    void nextPair(tgUInt4& member, tgUInt4& repeat);

private:
    friend class tgNameTbl;
    const unsigned char* data = nullptr;
    const tgBasePackedData* packer = nullptr;
};

// The name table also takes part in string minimisation as a string
// accessor of its database (the database calls it directly, it is never
// registered): it counts the strings of its marked entries and rewrites its
// component words after the string table was compacted.
class tgNameTbl : public tgBaseTbl, public tgStringAccessor {
public:
    static const tgUInt4 tableId = 11;
    enum { scalarKind = 1, vectorBitKind = 2, vectorKind = 3, bundleKind = 4, countedFlag = 8 };
    // Item identifiers of the table image.
    enum : tgUInt8 { kindItem = 256, valueItem = 257, recordItem = 258 };

    // An empty table whose component texts go to strings.
    explicit tgNameTbl(tgStringTbl& strings, tgDatabase* db = nullptr);
    ~tgNameTbl() override;
    tgNameTbl(const tgNameTbl&) = delete;
    tgNameTbl& operator=(const tgNameTbl&) = delete;

    // Adding: the index of the equal entry, or of a new one.
    tgInternalNameRef add(const tgScalarName& name);
    tgInternalNameRef add(const tgNameBase& name, unsigned int bit);
    tgInternalNameRef add(const tgNameBase& name, unsigned int start, unsigned int stop, unsigned int step);
    tgInternalNameRef add(const tgBundleName& name);
    // By the name's type; other types give 0xFFFFFFFF and add nothing.
    tgInternalNameRef add(const tgSimpleName& name);
    tgInternalNameRef add(const tgName& name);
    // Hierarchical names: n path component words of this table's string
    // table, then a leaf entry (a scalar, vector bit, vector or bundle) or
    // a leaf text (stored case-sensitive). An empty path stands for the
    // leaf's own name.
    tgInternalNameRef add(const long long* path, unsigned int n, tgInternalNameRef leaf);
    tgInternalNameRef add(const long long* path, unsigned int n, tgStringRef leaf);

    // Finding: the equal entry, or 0xFFFFFFFF. Kinds are never converted.
    tgInternalNameRef find(const tgScalarName& name) const;
    tgInternalNameRef find(const tgNameBase& name, unsigned int bit) const;
    tgInternalNameRef find(const tgNameBase& name, unsigned int start, unsigned int stop, unsigned int step) const;
    tgInternalNameRef find(const tgBundleName& name) const;
    tgInternalNameRef find(const tgSimpleName& name) const;
    tgInternalNameRef find(const tgName& name) const;
    // The entry equal, component word for word, to entry ref of another
    // table (or of this one).
    tgInternalNameRef find(const tgNameTbl& other, tgInternalNameRef ref) const;

    // Reading; base error 223 for an index not below the entry count or a
    // kind that does not fit, 222 for a component that names no string.
    void get(tgInternalNameRef ref, tgScalarName& name) const;
    void get(tgInternalNameRef ref, tgVectorBitName& name) const;
    // A vector-bit entry reads as [bit:bit] with step 1.
    void get(tgInternalNameRef ref, tgVectorName& name) const;
    void get(tgInternalNameRef ref, tgSimpleName& name) const;
    void get(tgInternalNameRef ref, tgBundleName& name) const;
    void get(tgInternalNameRef ref, tgName& name) const;
    // Empties out and prints the entry through ns.
    void get(tgInternalNameRef ref, const tgNameSpace& ns, tgString& out) const;
    tgNameType getType(const tgInternalNameRef& ref) const;
    bool isDegenerateVector(const tgInternalNameRef& ref) const;

    // Comparing (1 equal, 0 not), under the case rule.
    int isEqual(tgInternalNameRef ref, const tgScalarName& name) const;
    int isEqual(tgInternalNameRef ref, const tgNameBase& name, unsigned int bit) const;
    int isEqual(tgInternalNameRef ref, const tgNameBase& name, unsigned int start, unsigned int stop,
                unsigned int step) const;
    int isEqual(tgInternalNameRef ref, const tgBundleName& name) const;
    // A single-component entry of that kind and numbers whose component
    // equals the member; for the vector-bit form a member ending in "]" is
    // compared by its base name.
    int isEqual(tgInternalNameRef ref, const tgNameMem& mem) const;
    int isEqual(tgInternalNameRef ref, const tgNameMem& mem, unsigned int bit) const;
    int isEqual(tgInternalNameRef ref, const tgNameMem& mem, unsigned int start, unsigned int stop,
                unsigned int step) const;
    int isEqual(tgInternalNameRef ref, const tgNameTbl& other, tgInternalNameRef otherRef) const;
    // The case rule itself.
    static int compNames(const char* a, int aCase, const char* b, int bCase);

    // The table image: the base table's section (items 1 to 4, 256 the kind
    // bytes, 257 the values) and, when the capacity is not 0, item 258 the
    // records (compressed blocks at a compressed location), relative to the
    // section start. Reading checks every count, offset and record against
    // what the file holds (base errors 253 and 254) and leaves the table
    // empty when the image is refused.
    tgUInt4 getNumDataItems() const override { return getNumMemTbls() + 6; }
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 sectionStart) override;
    bool isOwnItem(tgUInt8 id) const override { return id == recordItem; }
    tgUInt8 calcDiskSize() const override;
    // Whether the records are read and written in their 64-bit form; the
    // database sets it from its data-model features.
    void setWideForm(int wide) { wideForm = wide ? 1 : 0; }
    int getWideForm() const { return wideForm; }
    // True when the records (capacity above 0xFFFFFFFE bytes) or the
    // string table (above 0x7FFFFFFE) outgrow the narrow forms.
    bool needsWideForm() const;

    // Empties the table: no entries, no records, no hash.
    void clear() override;
    void initHashTbl() const;
    // The base table's step, then the path hash.
    void initDynamicData() override;
    // Drops the path hash; the next look-up builds it again.
    void minimizeVM() override;
    tgUInt8 calcVMSize() const override;

    // Low-level access for the hash tables and the member tables.
    tgUInt4 getNumEntries() const { return numUsed; }
    tgUInt4 getCapacity() const { return size; }
    tgUInt1 getKindByte(tgUInt4 entry) const { return kindTbl[entry]; }
    tgUInt8 getValue(tgUInt4 entry) const { return valueTbl.get(entry); }
    // Decodes an entry (base error 223 for a bad index or an unusable one).
    void decode(tgUInt4 entry, tgNameTblEntry& e) const;
    // The text of a component word (base error 222 when it names no string).
    const char* getWordText(tgUInt8 word) const;
    tgStringTbl& getStringTbl() const { return strings; }
    const tgLongPackedTbl& getRecordTbl() const { return *recordTbl; }
    tgPathNameHashTbl* getHashTbl() const { return hashTbl; }
    tgDatabase* getDatabase() const { return db; }

    // ---- compaction (string and name minimisation)
    // Every entry starts unmarked.
    void allocRefCount();
    // Marks an entry as referenced; a bundle also marks its members. Base
    // error 223 for an index not below the entry count, an unknown kind or
    // a scalar without a value; nothing is marked then.
    void incrRefCount(tgInternalNameRef ref);
    // 1 when the entry is marked (after defragment: when it survived).
    int getRefCount(tgInternalNameRef ref) const;
    // After defragment: the new index of an old one, 0xFFFFFFFF for a
    // dropped entry.
    tgUInt4 getMappedNameRef(tgInternalNameRef ref) const;
    bool hasRefCount() const { return refCountTbl != nullptr; }
    void freeRefCount();
    // The string accessor part: counts the strings of the marked entries,
    // rewrites their words after the string table was compacted, or (adjust)
    // compacts with the words as they are.
    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl* t) override;
    // Drops the unmarked entries, moves the survivors down in order,
    // rebuilds the records and lets the database rewrite its name
    // references; 1 when anything moved, 0 when nothing had to be done.
    int defragment();

    [[noreturn]] static void throwError(tgUInt4 id);

private:
    // Collects the component words of the marked entries into stringRefTbl,
    // through map when given (else unchanged); one-component scalars are
    // rewritten in place instead.
    void collectStringRefs(tgStringTbl* map);
    // Calls fn(word) for each component word of entry i (none for bundles).
    template <class Fn>
    void forEachWord(tgUInt4 i, const Fn& fn) const;

    // The component word of a text (0xFFFFFFFFFFFFFFFF when the string
    // table gives no usable offset).
    static tgUInt8 makeWord(tgUInt8 offset, int caseFlag);
    tgUInt8 addWord(const tgNameMem& mem);
    tgPathNameHashTbl& ensureHashTbl() const;

    // Finds the key or adds it as a new entry of the given kind byte whose
    // record the writer appends (value: the record's first offset), or
    // whose value is a word (one-component scalars).
    template <class Writer>
    tgInternalNameRef addKey(const tgNameKey& key, tgUInt1 kindByte, const Writer& writer);
    tgInternalNameRef addSimple(const tgNameBase& name, tgUInt4 kind, tgUInt4 a, tgUInt4 b, tgUInt4 c);
    tgInternalNameRef addPath(const long long* path, unsigned int n, tgUInt4 leaf, tgUInt8 leafWord);
    tgInternalNameRef findSimple(const tgNameBase& name, tgUInt4 kind, tgUInt4 a, tgUInt4 b, tgUInt4 c) const;
    int isEqualSimple(tgUInt4 entry, const tgNameBase& name, tgUInt4 kind, tgUInt4 a, tgUInt4 b, tgUInt4 c) const;
    int isEqualMem(tgUInt4 entry, const tgNameMem& mem, tgUInt4 kind, tgUInt4 a, tgUInt4 b, tgUInt4 c) const;

    // A new entry.
    tgUInt4 allocEntry();
    void setEntry(tgUInt4 entry, tgUInt1 kindByte, tgUInt8 value);
    // Fills a name's member array from an entry's components.
    void readMembers(tgNameTblEntry& e, tgNameBase& name) const;
    void checkRef(tgUInt4 entry) const;

    // Checks an image before and after readData reads it; refuses it with
    // base error 254.
    void checkImage(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) const;
    // A table with entries has both its columns, whose sizes checkImage
    // found to hold the entries (base error 254 otherwise).
    bool checkEntryCount(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) const override;
    void checkEntries() const;

    tgStringTbl& strings;
    tgDatabase* db;
    tgVarMemTbl<unsigned char> kindTbl;  // member table 256
    tgLongIndexMemTbl valueTbl;          // member table 257
    // Owned, so that a read can replace it whole.
    tgLongPackedTbl* recordTbl;
    // Built on first look-up, possibly by one of several reading threads.
    mutable tgPublishedPtr<tgPathNameHashTbl> hashTbl;
    int wideForm;
    // Compaction state: marks, then the old-to-new map; and the component
    // words the rebuilt records carry, in record order.
    tgGenericIndexTbl<unsigned int>* refCountTbl = nullptr;
    tgGenericLongIndexTbl<unsigned long long>* stringRefTbl = nullptr;
};

}  // namespace Tesselgrid_4
