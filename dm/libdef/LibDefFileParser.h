// The parser of library definition files: one statement, comment line or
// empty line per line. A malformed line, or one whose interpretation
// fails, is reported to the interpreter as one warning (message 3501 naming
// the file and the line) and the next line is read.
#pragma once

#include <string>

#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {
class tgFile;
}

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgString;
using Tesselgrid_4::tgUInt4;

class LibDefFileInterpreter;
class TokenScanner;

class LibDefFileParser {
public:
    // The longest word quoted in a warning; a longer one is cut and marked,
    // so that a file read by mistake does not end up in the logs.
    static constexpr size_t maxQuotedWord = 64;

    // A parser of a file open for reading.
    explicit LibDefFileParser(Tesselgrid_4::tgFile& file);
    // A parser of bytes held in memory, reported under the name fullName.
    LibDefFileParser(std::string bytes, const tgString& fullName);
    ~LibDefFileParser();
    LibDefFileParser(const LibDefFileParser&) = delete;
    LibDefFileParser& operator=(const LibDefFileParser&) = delete;

    // Reads every line; nonzero when every line was accepted.
    int parse(LibDefFileInterpreter& interpreter);

    // The full name of the file and the number of the current line.
    const tgString& getFullName() const { return fullName; }
    tgUInt4 getLineNumber() const { return lineNumber; }
    // Reports a failure of the current line (id and text) as warning 3501.
    void doError(tgUInt4 id, const char* text);

private:
    int parseLine(LibDefFileInterpreter& interpreter, bool& atEnd);
    // The next token as an argument word; failing with msgId otherwise.
    tgString getArgument(tgUInt4 msgId);
    tgString getComment();
    void captureLine(tgString& text);
    void skipLine();
    [[noreturn]] void unexpected(const tgString& word);

    Tesselgrid_4::tgFile* file;
    std::string bytes;
    tgString fullName;
    TokenScanner* scanner;
    LibDefFileInterpreter* interpreter;
    tgUInt4 lineNumber;
};

}  // namespace tgNativeLibDefPI
