#include "LibDefFileParser.h"

#include <memory>

#include "LibDefFileInterpreter.h"
#include "TokenScanner.h"
#include "tgFile.h"
#include "tgLibDefError.h"

namespace tgNativeLibDefPI {

LibDefFileParser::LibDefFileParser(Tesselgrid_4::tgFile& file)
    : file(&file), scanner(nullptr), interpreter(nullptr), lineNumber(1)
{
    file.getFullName(fullName);
}

LibDefFileParser::LibDefFileParser(std::string bytes, const tgString& fullName)
    : file(nullptr), bytes(std::move(bytes)), fullName(fullName), scanner(nullptr), interpreter(nullptr),
      lineNumber(1)
{
}

LibDefFileParser::~LibDefFileParser() {}

int LibDefFileParser::parse(LibDefFileInterpreter& in)
{
    std::unique_ptr<TokenScanner> made(file ? new TokenScanner(*file) : new TokenScanner(bytes));
    scanner = made.get();
    interpreter = &in;
    lineNumber = 1;
    int result = 1;
    for (;;) {
        bool atEnd = false;
        try {
            const int accepted = parseLine(in, atEnd);
            result = result && accepted;
        } catch (const Exception& e) {
            skipLine();
            doError(e.getMsgId(), e.getMsg());
            result = 0;
        } catch (const Tesselgrid_4::tgException& e) {
            skipLine();
            doError(e.getMsgId(), e.getMsg());
            result = 0;
        }
        lineNumber++;
        if (atEnd)
            break;
    }
    scanner = nullptr;
    return result;
}

int LibDefFileParser::parseLine(LibDefFileInterpreter& in, bool& atEnd)
{
    switch (scanner->getToken()) {
        case TokenScanner::eolToken:
            return in.doEmptyLine(*this);
        case TokenScanner::eofToken:
            atEnd = true;
            return in.doEOF(*this);
        case TokenScanner::commentToken: {
            tgString text;
            captureLine(text);
            return in.doCommentLine(*this, text);
        }
        case TokenScanner::defineToken: {
            const tgString name = getArgument(tgcLibDefNoLibName);
            const tgString path = getArgument(tgcLibDefNoLibPath);
            const tgString comment = getComment();
            return in.doDEFINE(*this, name, path, comment);
        }
        case TokenScanner::assignToken: {
            const tgString name = getArgument(tgcLibDefNoLibName);
            const tgString attr = getArgument(tgcLibDefNoAttrName);
            const tgString value = getArgument(tgcLibDefNoAttrVal);
            const tgString comment = getComment();
            return in.doASSIGN(*this, name, attr, value, comment);
        }
        case TokenScanner::includeToken: {
            const tgString path = getArgument(tgcLibDefNoIncludePath);
            const tgString comment = getComment();
            return in.doINCLUDE(*this, path, comment);
        }
        default:
            unexpected(scanner->getWord());
    }
}

tgString LibDefFileParser::getArgument(tgUInt4 msgId)
{
    if (scanner->getToken() != TokenScanner::wordToken)
        throw Error(msgId);
    if (scanner->wordHasNul())
        unexpected(scanner->getWord());
    return scanner->getWord();
}

tgString LibDefFileParser::getComment()
{
    tgString text;
    switch (scanner->getToken()) {
        case TokenScanner::eolToken:
        case TokenScanner::eofToken:
            return text;
        case TokenScanner::commentToken:
            captureLine(text);
            return text;
        default:
            unexpected(scanner->getWord());
    }
}

void LibDefFileParser::unexpected(const tgString& word)
{
    std::string quoted(word.getData());
    if (quoted.size() > maxQuotedWord)
        quoted = quoted.substr(0, maxQuotedWord) + "...";
    throw Error(tgcLibDefUnexpectedToken, quoted.c_str());
}

void LibDefFileParser::captureLine(tgString& text)
{
    const TokenScanner::TokenKind last = scanner->getLastKind();
    if (last == TokenScanner::eolToken || last == TokenScanner::eofToken)
        text = "";
    else
        scanner->getLine(text);
}

void LibDefFileParser::skipLine()
{
    TokenScanner::TokenKind k = scanner->getLastKind();
    while (k != TokenScanner::eolToken && k != TokenScanner::eofToken)
        k = scanner->getToken();
}

void LibDefFileParser::doError(tgUInt4 id, const char* text)
{
    const Error warning(tgcLibDefParseWarning, fullName.getData(), static_cast<int>(lineNumber),
                        static_cast<int>(id), text ? text : "");
    if (interpreter)
        interpreter->warn(warning.getMsg());
}

}  // namespace tgNativeLibDefPI
