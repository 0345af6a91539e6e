// Variable-array columns: per entry an array of elements T (its bytes in
// memory order) in a byte-array table; and the string column, a character
// array per entry holding the text with its terminating NUL.
//
// Payload of tgVarArrayMemTbl and of the string column (after the state
// word, when it holds data): the byte-array table of the owner's count of
// entries. A reader of the other byte order reverses every element of more
// than one byte. tgVarArrayMemBaseTbl itself writes the state word only.
#pragma once

#include <cstring>

#include "tgArray.h"
#include "tgByteArrayTbl.h"
#include "tgMemberTbl.h"
#include "tgString.h"
#include "tgTypes.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

// Payload steps shared by the variable-array columns.
class tgVarArrayMemIO {
public:
    static void write(tgByteArrayTbl& bytes, tgLongMapMemoryLoc& loc, tgUInt4 count);
    // Reads and, for data of the other byte order, reverses every element of
    // elementSize bytes (2, 4 or 8) in place.
    static void read(tgByteArrayTbl& bytes, tgLongMapMemoryLoc& loc, tgUInt4 count, tgUInt4 elementSize);
};

template <class T>
class tgVarArrayMemBaseTbl : public tgMemberTbl {
public:
    tgVarArrayMemBaseTbl() {}
    tgVarArrayMemBaseTbl(const tgVarArrayMemBaseTbl&) = delete;
    tgVarArrayMemBaseTbl& operator=(const tgVarArrayMemBaseTbl&) = delete;

    void resize(tgUInt4 n) override { bytes.resize(n); }
    void moveDown(tgUInt4 from, tgUInt4 to) override { bytes.moveDown(from, to); }
    // Destroys the entry's bytes, then compacts the storage when due.
    void free(tgUInt4 entry) override
    {
        bytes.destroy(entry);
        bytes.compressData(getOwnerCount());
    }
    tgUInt8 calcDiskSize() const override { return holdsData() ? 4 + bytes.calcDiskSize(getOwnerCount()) : 4; }
    tgUInt8 calcVMSize() const override { return sizeof(*this) - sizeof(bytes) + bytes.calcVMSize(); }

    // Number of elements of the entry (0 without an array).
    tgUInt4 getCount(tgUInt4 entry) const
    {
        const tgUInt4 len = bytes.getLength(entry);
        return len == tgNullIndex ? 0 : len / tgUInt4(sizeof(T));
    }
    // Copies the entry's elements into out.
    void get(tgUInt4 entry, tgArray<T>& out) const
    {
        const tgUInt4 n = getCount(entry);
        out.setNumElements(0);
        out.setNumElements(n);
        if (n) {
            std::memcpy(static_cast<void*>(out.getElements()), bytes.get(entry), n * sizeof(T));
        }
    }
    // Stores count elements; 0 destroys the entry's array.
    void set(tgUInt4 entry, const T* elements, tgUInt4 count)
    {
        bytes.set(entry, tgUInt4(count * sizeof(T)), reinterpret_cast<const unsigned char*>(elements));
    }
    tgByteArrayTbl& getBytes() { return bytes; }
    const tgByteArrayTbl& getBytes() const { return bytes; }

protected:
    tgByteArrayTbl bytes;
};

template <class T>
class tgVarArrayMemTbl : public tgVarArrayMemBaseTbl<T> {
public:
    tgVarArrayMemTbl() {}

    void write(tgLongMapMemoryLoc& loc) override
    {
        tgMemberTbl::write(loc);
        if (this->holdsData()) {
            tgVarArrayMemIO::write(this->bytes, loc, this->getOwnerCount());
        }
    }
    void read(tgLongMapMemoryLoc& loc) override
    {
        tgMemberTbl::read(loc);
        if (this->holdsData()) {
            tgVarArrayMemIO::read(this->bytes, loc, this->getOwnerCount(), sizeof(T));
        }
    }
};

// Arrays of string references have a disk form of their own
// (tgStringMemTbl.h); declared here so that no other form is ever made.
class tgStringRef;
template <>
class tgVarArrayMemTbl<tgStringRef>;

// A string per entry.
template <>
class tgVarMemTbl<tgString> : public tgVarArrayMemBaseTbl<char> {
public:
    tgVarMemTbl() {}

    void write(tgLongMapMemoryLoc& loc) override;
    void read(tgLongMapMemoryLoc& loc) override;

    // The entry's text, or null when it has none.
    const char* get(tgUInt4 entry) const { return reinterpret_cast<const char*>(bytes.get(entry)); }
    void set(tgUInt4 entry, const char* text);
    void set(tgUInt4 entry, const tgString& text) { set(entry, text.getData()); }
};

}  // namespace Tesselgrid_4
