// The undo and redo history of a database: an array of fixed-size records per
// segment, each naming one change or one checkpoint, and a byte buffer into
// which the table that recorded a change appends what it needs to reverse it.
// History is bounded by checkpoints: at most the current segment (up to 128
// checkpoints) and one older segment are kept. Lack of memory never fails a
// recording; it turns the stack into the overflow state instead, which the
// undo manager notices and answers by switching undo off.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgPointArray;

// One undo record, 24 bytes in memory.
struct tgUndoRec {
    // Index of the changed object; for a checkpoint its identifier.
    tgUInt4 value;
    // Where the record's data begin in its segment's undo data.
    tgUInt8 dataOffset;
    // Data table index; 0xFFFFFFFF for the database object itself.
    tgUInt4 tableIndex;
    // 0 for the table's own data, n + 1 for extension data n.
    tgUInt2 appDefIndex;
    // The table's change code; exactly cpType for a checkpoint.
    tgUInt2 type;

    static constexpr tgUInt2 cpType = 0x8000;
    static constexpr tgUInt4 noId = 0xFFFFFFFF;

    bool isCp() const { return (type & cpType) != 0; }
};

// The growable data buffer of one stack segment. Items are appended in the
// order in which they are read back; 32-bit items keep the fill a multiple of
// 4 and 8-byte items start at the next multiple of 8.
class tgUndoData {
public:
    static constexpr tgUInt8 initialSize = 256;
    static constexpr tgUInt8 maxSizeForDoubling = 0x8000000000000000ull;
    static constexpr tgUInt8 maxChunkSize = 0x4000000000000000ull;
    static constexpr tgUInt8 minChunkSize = 0x20000;
    static constexpr tgUInt8 ptrSize = 7;

    tgUndoData();
    ~tgUndoData();
    tgUndoData(const tgUndoData&) = delete;
    tgUndoData& operator=(const tgUndoData&) = delete;

    // Grows the buffer: the first call allocates initialSize bytes (its
    // memory error passes to the caller); later calls double, or grow by
    // chunks above maxSizeForDoubling, falling back to smaller increments
    // when the heap refuses. When nothing worth trying is left the buffer
    // overflows: used returns to 0 and the overflow flag is set. Once
    // overflowed, every call only sets used to 0.
    void resize();

    // Appends s with its zero in a field of (length + 4) & ~3 bytes; returns
    // the offset at which the text begins.
    tgUInt8 addString(const char* s);
    // Appends the count n and the n bytes in a field of (n + 4) & ~3 bytes;
    // returns the offset of the count word.
    tgUInt8 addByteArray(tgUInt4 n, const unsigned char* bytes);
    // Appends the number of points, then each point as two 32-bit integers
    // x, y; returns the offset of the count word.
    tgUInt8 addPointArray(const tgPointArray& points);
    // Single items; each returns the offset at which it was stored.
    tgUInt8 addUInt4(tgUInt4 value);
    tgUInt8 addUInt8(tgUInt8 value);
    tgUInt8 addDouble(double value);

    tgUInt8 calcVMSize() const { return size + 32; }

    unsigned char* getBuffer() const { return buffer; }
    tgUInt8 getUsed() const { return used; }
    void setUsed(tgUInt8 newUsed) { used = newUsed; }
    tgUInt8 getSize() const { return size; }
    int isOverflow() const { return overflow; }
    void setOverflow(int on) { overflow = on; }

    // Shrinks a grown buffer back to initialSize bytes and empties it.
    void shrink();

private:
    // Room for n bytes at the fill aligned up with alignMask; null when the
    // buffer has overflowed and the item cannot fit at all (it is dropped).
    unsigned char* append(tgUInt8 n, tgUInt8 alignMask);

    unsigned char* buffer;
    tgUInt8 used;
    tgUInt8 size;
    tgInt4 overflow;
};

// One undo stack (the undo or the redo history of a database).
class tgUndoStack {
public:
    static constexpr tgUInt8 iniSize = 64;
    static constexpr tgUInt4 maxNumCps = 128;
    static constexpr tgUInt8 maxSizeForDoubling = 0x555555555555555ull;
    static constexpr tgUInt8 maxChunkSize = 0x2AAAAAAAAAAAAAAull;
    static constexpr tgUInt8 minChunkSize = 5461;

    tgUndoStack();
    ~tgUndoStack();
    tgUndoStack(const tgUndoStack&) = delete;
    tgUndoStack& operator=(const tgUndoStack&) = delete;

    // Empties the stack, keeping one record array of iniSize records and a
    // data buffer of tgUndoData::initialSize bytes; clears the overflow.
    void init();
    // Grows the record array; ends in the overflow state when it cannot.
    void resize();

    // Pushes a change record whose data begin at the current data fill. The
    // table then appends the record's data to getData().
    void pushUndoRec(tgUInt4 value, tgUInt4 tableIndex, tgUInt2 appDefIndex, tgUInt2 type);
    // Pushes a checkpoint record; the 129th checkpoint of a segment starts a
    // new segment and drops the one before the previous.
    void addCp(tgUInt4 id);
    // Removes the top record and gives up its data; the bottom record of a
    // stack is never removed.
    void popUndoRec();
    // Pops the top record when it is a checkpoint.
    void removeCp();

    // Change records above the last checkpoint of the current segment.
    tgUInt8 getNumUndoRecsAfterLastCp() const;
    // Change records between the last and the previous checkpoint.
    tgUInt8 getNumUndoRecsBeforeLastCp() const;
    // Records one undo step reverses: model 0 (post-checkpoint) counts below
    // the last checkpoint, any other model above it.
    tgUInt8 getNumUndoCpRecs(int model) const;

    // Rewrites bit 31 of the flags word saved at each checkpoint: set exactly
    // when change records lie above the checkpoint.
    void setModifiedBit();

    tgUInt8 calcVMSize() const { return capacity * sizeof(tgUndoRec); }

    tgInt8 getTop() const { return top; }
    bool isEmpty() const { return top < 0; }
    // True when the stack holds nothing but its bottom record.
    bool isAtBottom() const { return top == 0 && !olderRecords; }
    // Record i of the current segment (0 <= i <= top).
    const tgUndoRec& getRec(tgInt8 i) const { return records[i]; }
    const tgUndoRec& getTopRec() const { return records[top]; }
    tgUInt4 getNumCps() const { return numCps; }
    tgUInt8 getCapacity() const { return capacity; }
    bool hasOlderSegment() const { return olderRecords != nullptr; }
    tgInt8 getOlderTop() const { return olderTop; }
    tgUInt8 getOlderCapacity() const { return olderCapacity; }
    int isOverflow() const { return overflow; }
    void setOverflow(int on) { overflow = on; }
    // The data of the current segment; null before the first record.
    tgUndoData* getData() const { return data; }

    // Read cursor into the data while records are restored. The readers
    // return the items that the add functions of tgUndoData appended, in the
    // same order, and advance the cursor past them.
    tgUInt8 getReadPos() const { return readPos; }
    void setReadPos(tgUInt8 pos) { readPos = pos; }
    tgUInt4 readUInt4();
    tgUInt8 readUInt8();
    double readDouble();
    const char* readString();
    const unsigned char* readByteArray(tgUInt4& n);
    // Reads what addPointArray appended into points (replacing its contents).
    void readPointArray(tgPointArray& points);

private:
    void freeOlderSegment();
    void overflowRecords();
    const unsigned char* readAt(tgUInt8 n, tgUInt8 alignMask);

    tgUndoRec* records;
    tgUndoData* data;
    tgUndoRec* olderRecords;
    tgUndoData* olderData;
    tgInt8 top;
    tgUInt8 readPos;
    tgUInt8 capacity;
    tgUInt4 numCps;
    tgUInt8 olderCapacity;
    tgInt8 olderTop;
    tgInt4 overflow;
};

}  // namespace Tesselgrid_4
