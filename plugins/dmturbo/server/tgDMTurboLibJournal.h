// The changes a library server accepted since it last wrote a library's
// lib.xml, kept in "lib.jrn" beside it: one line per log record, in the text
// form of LogIO, appended (and, unless switched off, flushed to the disk)
// before the client that sent them is answered. A server that takes the
// library on replays the journal onto lib.xml; writing lib.xml empties it.
#pragma once
#include <cstdint>
#include <string>

namespace tgDMTurbo {

class StringTbl;
class VLogRun;

class LibJournal {
public:
    static constexpr const char* fileName = "lib.jrn";

    // Appends text to dir/lib.jrn; false with errno set when it cannot.
    static bool append(const std::string& dir, const std::string& text);
    // Removes dir/lib.jrn.
    static void clear(const std::string& dir);
    static bool exists(const std::string& dir);
    // Replays every whole record of dir/lib.jrn into run, the names interned
    // in strings; a last line cut short is left out. Returns the number of
    // records.
    static uint32_t replay(const std::string& dir, StringTbl& strings, VLogRun& run);
};

}  // namespace tgDMTurbo
