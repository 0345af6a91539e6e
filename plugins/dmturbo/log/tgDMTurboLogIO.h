// A log kept as a text file, one record per line: the operation character
// and the layout as two hexadecimal digits, then each word as the text of its
// string identifier (a data-file number as "#" and its decimal digits). Blanks, control
// characters, "%" and "#" inside a text are written as "%" and two
// hexadecimal digits and an empty text as "%%", so that every line reads back
// as the record it was written from.
#pragma once
#include <cstdio>
#include <string>

#include "tgDMTurboLog.h"

namespace tgDMTurbo {

class StringTbl;

class LogIO : public VLogRun {
public:
    LogIO(const std::string& path, StringTbl& strings);
    // clear(), then deletes the file.
    ~LogIO() override;
    LogIO(const LogIO&) = delete;
    LogIO& operator=(const LogIO&) = delete;

    // Writes one line for the record.
    void execute(char operation, char layout, uint32_t* words) override;
    // Opens the file for writing (emptying it) when it is not open, writes
    // the log's records not yet replayed and flushes.
    void save(DMLog* log);
    // Appends the file's records to the log (a missing file reads as empty;
    // a line that does not read as a whole record is skipped), then keeps the
    // file open for appending.
    void load(DMLog& log);
    // Flushes and closes the file.
    void clear();

    // The line of one record (with its line end); names are the texts of
    // their identifiers in strings.
    static std::string formatRecord(char operation, char layout, const uint32_t* words, const StringTbl& strings);
    // Reads a line (without its line end) back into a record, interning its
    // texts in strings; false when the line is not a whole record.
    static bool parseRecord(const std::string& line, StringTbl& strings, char& operation, uint8_t& layout,
                            uint32_t* words);

private:
    std::string m_path;
    FILE* m_file;
    StringTbl* m_strings;
};

}  // namespace tgDMTurbo
