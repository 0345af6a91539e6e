// The operation log: actions appended to one byte stream (operation byte,
// layout byte, then the record's words big-endian), sent to the library
// server as a chunk (u32 record count, u32 byte size, the records) and
// replayed from chunks that come back. Replaying checks every record against
// the chunk's size, so a damaged chunk raises StreamDamage instead of being
// read beyond its end.
#pragma once
#include <cstdint>

#include "tgDMTurboStream.h"

namespace tgDMTurbo {

class Action;

// What a replayed record is handed to.
class VLogRun {
public:
    virtual ~VLogRun() = default;
    virtual void execute(char operation, char layout, uint32_t* words) = 0;
};

class DMLog : public Stream {
public:
    explicit DMLog(uint32_t capacity = 256) : Stream(capacity), m_count(0) {}

    // Appends the record and counts it; the position (how far the log has
    // been sent or replayed) stays.
    DMLog& operator<<(const Action& action);

    // Writes the record count, the byte size and every byte of the log, then
    // moves the position to the end.
    void strmOut(Stream& s);
    // Reads a chunk and appends its records (its count is added to this
    // log's count).
    void strmIn(Stream& s);

    // Replays the records in the next n bytes of s; returns their number.
    static uint32_t execute(Stream& s, uint32_t n, VLogRun* run);
    // Replays this log's records from its position to its end.
    uint32_t execute(VLogRun* run);
    // Reads a chunk header from s and replays its records.
    static uint32_t execute(Stream& s, VLogRun* run);

    // Records appended since the log was made; emptying the bytes keeps it.
    uint32_t getCount() const { return m_count; }

private:
    uint32_t m_count;
};

}  // namespace tgDMTurbo
