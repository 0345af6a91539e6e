// A member table is one column of a database table: one attribute for every
// entry of its owner table, indexed by the entry's index. The owner registers
// it under a 64-bit key, sizes it whenever its own capacity changes, moves
// its values while compacting and writes every persistent column as one data
// item of its table of contents (the item's id is the key).
//
// Every column's data item starts with the 32-bit state word in the writer's
// byte order; a payload follows only when the word has the holds-data bit.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBaseTbl;
class tgLongMapMemoryLoc;

// How a table keeps one of its columns: the three choices of a column's row
// in its table's schema, combined with |.
struct tgColumnKeep {
    tgUInt1 bits;

    constexpr bool persistent() const { return (bits & 1) != 0; }  // written with its table and read back
    constexpr bool holdsData() const { return (bits & 2) != 0; }   // storage sized to the table
    constexpr bool isMutable() const { return (bits & 4) != 0; }   // storage given with dynamic data

    friend constexpr tgColumnKeep operator|(tgColumnKeep a, tgColumnKeep b)
    {
        return tgColumnKeep{static_cast<tgUInt1>(a.bits | b.bits)};
    }
};

namespace tgColumn {
inline constexpr tgColumnKeep none{0};
inline constexpr tgColumnKeep persistent{1};
inline constexpr tgColumnKeep holdsData{2};
inline constexpr tgColumnKeep isMutable{4};
// A column of the file: written with its table, storage of its own.
inline constexpr tgColumnKeep stored = persistent | holdsData;
constexpr tgColumnKeep persistentIf(bool on) { return on ? persistent : none; }
}  // namespace tgColumn

class tgMemberTbl {
public:
    // State word bits; bits 0 to 26 are reserved and written as 0.
    static const tgUInt4 persistentBit = 0x80000000u;  // written to and read from the file
    static const tgUInt4 holdsDataBit = 0x40000000u;   // storage sized to the owner; payload on disk
    static const tgUInt4 notOnDiskBit = 0x20000000u;   // the owner's file had no item for this key
    static const tgUInt4 mutableBit = 0x10000000u;     // given storage with the owner's dynamic data
    static const tgUInt4 staticBit = 0x08000000u;      // must hold data: a stored state without it is refused
    static const tgUInt4 initialState = 0xD0000000u;   // persistent, holds data, mutable

    // Key all ones, the initial state, no owner.
    tgMemberTbl();
    // Copies key and state; the copy has no owner.
    tgMemberTbl(const tgMemberTbl& other);
    // Copies key and state only.
    tgMemberTbl& operator=(const tgMemberTbl& other);
    virtual ~tgMemberTbl();

    // Bytes of storage per entry: the memory size over the owner's size
    // (0 while the owner has no entries).
    virtual tgUInt4 getWidth() const;
    // Sets the holds-data bit and sizes the storage to the owner.
    virtual void initData();
    virtual void initDynamicData() {}
    // Room for n entries.
    virtual void resize(tgUInt4 n);
    // The state word (kept bits: mutable and static), then the payload.
    virtual void read(tgLongMapMemoryLoc& loc);
    virtual void write(tgLongMapMemoryLoc& loc);
    virtual int compress() { return 0; }
    // Never below what write produces.
    virtual tgUInt8 calcDiskSize() const;
    // The fewest payload bytes (after the state word) in which the column's
    // disk form stores n entries when it holds data; 0 when any number of
    // entries may take no bytes (index cells that are all none). A table
    // read from a file checks its entry count against it before any column
    // is sized to that count, and read checks it again against what the
    // location can still give before resize.
    virtual tgUInt8 getMinPayloadSize(tgUInt4) const { return 0; }
    virtual tgUInt8 calcVMSize() const;
    virtual void minimizeVM() {}
    // Copies entry from to entry to while the owner compacts.
    virtual void moveDown(tgUInt4, tgUInt4) {}
    virtual void free(tgUInt4) {}
    virtual bool isValidEntry(tgUInt4 index) const;

    // Owner, key and how the column is kept; clears the bits of the choices
    // not made and never sets a bit.
    void init(tgBaseTbl* owner, tgUInt8 key, tgColumnKeep keep);
    // Non-zero clears the not-on-disk bit, zero sets it.
    void setOnDisk(int onDisk);
    // Whether the column is written with its table (and read back).
    void setPersistent(int on) { setBit(persistentBit, on); }
    void setMutable(int on) { setBit(mutableBit, on); }
    void setStatic(int on) { setBit(staticBit, on); }

    tgUInt8 getKey() const { return key; }
    void setKey(tgUInt8 k) { key = k; }
    tgUInt4 getState() const { return state; }
    tgBaseTbl* getOwner() const { return owner; }
    bool isPersistent() const { return (state & persistentBit) != 0; }
    bool holdsData() const { return (state & holdsDataBit) != 0; }
    bool isOnDisk() const { return (state & notOnDiskBit) == 0; }
    bool isMutable() const { return (state & mutableBit) != 0; }
    bool isStatic() const { return (state & staticBit) != 0; }

protected:
    // The state word of read(), with its checks; a column that holds data
    // then has its storage sized for the owner (sizeStorage), or sizes it
    // itself (a column that reads every cell and need not clear them first).
    void readState(tgLongMapMemoryLoc& loc, bool sizeStorage);
    // The owner's allocated entries, and its entries in use (those written
    // and read); 0 without an owner.
    tgUInt4 getOwnerSize() const;
    tgUInt4 getOwnerCount() const;
    // The owner's count, refused (base error 254) when it exceeds the
    // entries the storage holds: a count read from a file is never used to
    // reach beyond the storage.
    tgUInt4 getCheckedCount(tgUInt8 storageSize) const;
    void setBit(tgUInt4 bit, int on) { state = on ? (state | bit) : (state & ~bit); }

    tgUInt8 key;
    tgUInt4 state;
    tgBaseTbl* owner;
};

}  // namespace Tesselgrid_4
