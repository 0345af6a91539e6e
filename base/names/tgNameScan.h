// Character tests, escape helpers and the pieces of member readers and
// printers that the name spaces share.
//
// Character classes are those of the "C" locale and never depend on the
// process locale: bytes from 128 up are neither letters, digits, graphic nor
// space characters.
#pragma once

#include <cstddef>

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;
class tgNameSpace;
class tgNameBase;
class tgNameMem;
class tgNameRecordName;

class tgNameScan {
public:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
    static bool isLower(char c) { return c >= 'a' && c <= 'z'; }
    static bool isAlpha(char c) { return isUpper(c) || isLower(c); }
    static bool isAlnum(char c) { return isAlpha(c) || isDigit(c); }
    // Letter, digit or "_".
    static bool isWord(char c) { return isAlnum(c) || c == '_'; }
    // Printable and not the space: "!" to "~".
    static bool isGraph(char c) { return c > ' ' && c < 0x7F; }
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }
    static char toLower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
    static char toUpper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

    // The character that the two hexadecimal digits at p encode (either
    // case), as a value from 1 to 255; -1 when fewer than two hexadecimal
    // digits lie before end, or when they are "00".
    static int hexPair(const char* p, const char* end);
    // Skips the pairs "23" that follow directly at p and decodes the first
    // other pair (hexPair); -1 when there is none.
    static int pairAfterHashRun(const char* p, const char* end);

    // The end of a member given as the first length characters of text,
    // never past the text's terminating NUL.
    static const char* memberEnd(const char* text, unsigned length);

    // Output protocol helpers (append at pos of out, keeping a NUL after).
    // A character in internal form: itself when native-normal, else "#" and
    // two lower-case hexadecimal digits.
    static void putInternal(tgString& out, unsigned& pos, char c);
    // marker followed by the two lower-case hexadecimal digits of c.
    static void putHex(tgString& out, unsigned& pos, char marker, char c);
    // Empties out for a member reader (writing starts at position 0).
    static void startMember(tgString& out, unsigned& pos);
    // The start of every member reader: empties out (startMember) and
    // returns the end of the member given as the first length characters
    // of text (memberEnd); a missing or empty text throws 41.
    static const char* beginMember(const char* text, unsigned length, tgString& out, unsigned& pos);
    // Reads the bus index of the member text at p, its open bus character:
    // decimal digits before end, then close, which must be the last of the
    // first length characters of text (121 with text otherwise). Appends
    // "[" digits "]" and returns the position after close.
    static const char* readBusIndex(const char* p, const char* end, char close, const char* text, size_t length,
                                    tgString& out, unsigned& pos);
    // Writes the bus index of an internal text at p, its "[": open, the
    // characters up to the "]" (with anyBracket, up to the next "[" or "]")
    // and close (none when close is 0). Returns the position after the
    // bracket that ended it, or end.
    static const char* putBusIndex(const char* p, const char* end, char open, char close, bool anyBracket,
                                   tgString& out, unsigned& pos);
    // Throws 125 for the character e that follows an escape character in
    // text and may not; a missing one (e is NUL) is shown as "\0".
    [[noreturn]] static void throwBadEscape(const char* text, char e);
    // Replaces the text of out by the first length characters of text.
    static void setText(tgString& out, const char* text, size_t length);

    // Splits the first length characters of text at every delim1 or delim2
    // (an escape character and the character after it stay together; pass
    // 0 for none) and appends each piece to name, the last with lastSpare
    // and the others with 0.
    static void splitMembers(const tgNameSpace& ns, const char* text, size_t length, tgNameBase& name,
                             char delim1, char delim2, char escape, unsigned lastSpare);
    // Reads the index at the end of text: the decimal digits before close
    // (which must end the text, after at least one other character) or
    // before the end when close is 0, preceded by open. No digits read as 0.
    // Returns false when the syntax does not hold; otherwise sets index and
    // baseLength, the length of the text before open.
    static bool readTrailingIndex(const tgNameSpace& ns, const char* text, char open, char close, unsigned& index,
                                  size_t& baseLength);
    // Members joined by delim, each written by ns.getMember.
    static void putMembers(const tgNameSpace& ns, const tgNameMem* members, unsigned count, char delim,
                           tgString& out, unsigned& pos);
    static void putMembers(const tgNameSpace& ns, const tgNameRecordName& name, char delim, tgString& out,
                           unsigned& pos);

    // Member comparison shared by the native-like name spaces: both
    // case-sensitive, byte for byte; otherwise the same length and the same
    // characters ignoring case.
    static bool isEqualMem(const tgNameMem& a, const tgNameMem& b);
    // Same length and the same characters ignoring case, whatever the flags.
    static bool isEqualIgnoreCase(const tgNameMem& a, const tgNameMem& b);
    // Same member count and every pair equal under ns.isEqual of members.
    static bool isEqualMembers(const tgNameSpace& ns, const tgNameBase& a, const tgNameBase& b);
};

}  // namespace Tesselgrid_4
