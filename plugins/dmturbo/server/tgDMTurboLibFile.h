// The library server's own record of a library, the file "lib.xml" of the
// library directory: the library's name, its files-per-data-directory setting,
// the next data-file number and every cell, view, cell view and file with
// their data-file numbers, primary marks and followers. Names are written
// with every byte outside a small safe set as "%" and two hexadecimal digits,
// so that any name reads back exactly. The file is replaced as a whole
// through a temporary file, so that a reader never meets half of it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace tgDMTurbo {

class DBLib;
class StringTbl;

struct LibFileData {
    std::string name;
    uint32_t maxFilesPerDataDir = 10000;
    uint32_t nextFileNum = 0;
};

class LibFile {
public:
    static constexpr const char* fileName = "lib.xml";
    static constexpr uint32_t cVersion = 1;
    // Whether a written file reaches the disk before it replaces the old
    // one (true; programs that only exercise the server may switch it off).
    static bool s_sync;

    // The text of the file for a library.
    static std::string format(const DBLib& lib, const StringTbl& strings, const LibFileData& data);
    // Writes dir/lib.xml; on failure returns false with errno set and leaves
    // the old file as it was.
    static bool write(const std::string& dir, const DBLib& lib, const StringTbl& strings,
                      const LibFileData& data);
    // Writes text as dir/lib.xml the same way.
    static bool writeText(const std::string& dir, const std::string& text);
    // Reads a library from the file's text, interning its names in strings.
    // Null when the text is not such a file.
    static std::unique_ptr<DBLib> parse(const std::string& path, const std::string& libPath, StringTbl& strings,
                                        LibFileData& data);

    static std::string encodeName(const std::string& name);
    // False when the text is not an encoded name.
    static bool decodeName(const char* text, std::string& name);
};

}  // namespace tgDMTurbo
