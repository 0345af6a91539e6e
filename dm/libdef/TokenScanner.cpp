#include "TokenScanner.h"

#include "tgFile.h"

namespace tgNativeLibDefPI {

const char* const TokenScanner::strDEFINE = "DEFINE";
const char* const TokenScanner::strASSIGN = "ASSIGN";
const char* const TokenScanner::strINCLUDE = "INCLUDE";
const char* const TokenScanner::writePath = "writePath";
const char* const TokenScanner::libMode = "libMode";
const char* const TokenScanner::commentChar = "#";
const char* const TokenScanner::eol = "\n";

namespace {

// The file's bytes, asked its size once and read until that many arrived
// or the file ends.
std::string readWhole(Tesselgrid_4::tgFile& file)
{
    const Tesselgrid_4::tgUInt8 size = file.getSize();
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const size_t want = bytes.size() - got;
        const Tesselgrid_4::tgUInt4 n =
            file.read(&bytes[got], static_cast<Tesselgrid_4::tgUInt4>(want > 0x40000000u ? 0x40000000u : want));
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

TokenScanner::TokenScanner(Tesselgrid_4::tgFile& file) : TokenScanner(readWhole(file)) {}

TokenScanner::TokenScanner(std::string bytes)
    : buffer(std::move(bytes)), position(0), nulInWord(false), lastKind(noToken)
{
}

// The "C" locale's white space, whatever locale the process runs in.
bool TokenScanner::isWhite(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool TokenScanner::isSpace(size_t p) const { return p >= buffer.size() || isWhite(buffer[p]); }

bool TokenScanner::isComment(size_t p) const
{
    if (p >= buffer.size() || buffer[p] != '#')
        return false;
    if (startOfLine())
        return true;
    while (p < buffer.size() && buffer[p] == '#')
        p++;
    return isSpace(p);
}

TokenScanner::TokenKind TokenScanner::checkStringVal() const
{
    if (nulInWord)
        return TokenScanner::wordToken;
    const char* w = word.getData();
    const char first = static_cast<char>(w[0] & ~0x20);
    if (first != 'A' && first != 'D' && first != 'I')
        return TokenScanner::wordToken;
    tgString upper(word);
    upper.toUpper();
    if (upper == strDEFINE)
        return defineToken;
    if (upper == strASSIGN)
        return assignToken;
    if (upper == strINCLUDE)
        return includeToken;
    return TokenScanner::wordToken;
}

TokenScanner::TokenKind TokenScanner::getToken()
{
    const size_t size = buffer.size();
    while (position < size && isWhite(buffer[position])) {
        if (buffer[position] == '\n') {
            position++;
            return lastKind = eolToken;
        }
        if (++position == size)
            return lastKind = eofToken;
    }
    if (position >= size)
        return lastKind = eofToken;
    if (isComment(position)) {
        position++;
        return lastKind = commentToken;
    }
    const size_t start = position;
    while (position < size && !isWhite(buffer[position]))
        position++;
    const std::string bytes = buffer.substr(start, position - start);
    nulInWord = bytes.find('\0') != std::string::npos;
    word = bytes.c_str();
    return lastKind = checkStringVal();
}

void TokenScanner::getLine(tgString& text)
{
    const size_t size = buffer.size();
    const size_t start = position;
    while (position < size && buffer[position] != '\n')
        position++;
    size_t end = position;
    if (position < size) {
        position++;
        lastKind = eolToken;
    }
    while (end > start && isWhite(buffer[end - 1]))
        end--;
    text = buffer.substr(start, end - start).c_str();
    if (position >= size)
        lastKind = eofToken;
}

}  // namespace tgNativeLibDefPI
