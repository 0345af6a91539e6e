// The scanner of library definition files. The whole file is read into a
// buffer when the scanner is made; tokens are words (maximal runs of bytes
// that are not white space in the C locale), line ends, the end of the
// file, comment marks and the three keywords, which are recognised in any
// letter case. A "#" starts a comment at the start of a line, and later on
// a line only when it (or its run of "#") is followed by white space or the
// end of the file; otherwise it is part of a word.
#pragma once

#include <string>

#include "tgString.h"

namespace Tesselgrid_4 {
class tgFile;
}

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgString;

class TokenScanner {
public:
    enum TokenKind { noToken, wordToken, eolToken, eofToken, commentToken, defineToken, assignToken, includeToken };

    // Texts shared by the reader and the writer.
    static const char* const strDEFINE;   // "DEFINE"
    static const char* const strASSIGN;   // "ASSIGN"
    static const char* const strINCLUDE;  // "INCLUDE"
    static const char* const writePath;   // "writePath"
    static const char* const libMode;     // "libMode"
    static const char* const commentChar; // "#"
    static const char* const eol;         // "\n"

    // Reads the file, open for reading, whole.
    explicit TokenScanner(Tesselgrid_4::tgFile& file);
    // Scans bytes held in memory (what a file would hold).
    explicit TokenScanner(std::string bytes);

    TokenKind getToken();
    // The rest of the current line without its line feed and trailing
    // white space; the line feed is consumed.
    void getLine(tgString& text);
    // The text of the last word or keyword.
    const tgString& getWord() const { return word; }
    // The last word holds a NUL byte, which no text of the system can carry:
    // it is never a keyword and never an argument.
    bool wordHasNul() const { return nulInWord; }
    TokenKind getLastKind() const { return lastKind; }

    bool startOfLine() const { return lastKind == eolToken || lastKind == noToken; }
    bool isSpace(size_t position) const;
    bool isComment(size_t position) const;
    TokenKind checkStringVal() const;

    static bool isWhite(unsigned char c);

private:
    std::string buffer;
    size_t position;
    tgString word;
    bool nulInWord;
    TokenKind lastKind;
};

}  // namespace tgNativeLibDefPI
