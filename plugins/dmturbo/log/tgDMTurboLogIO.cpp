#include "tgDMTurboLogIO.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>

#include "tgDMTurboAction.h"
#include "tgDMTurboStringTbl.h"
#include "tgDMTurboTextCodec.h"

namespace tgDMTurbo {

namespace {

bool plainInText(unsigned char c)
{
    return c > ' ' && c != '%' && c != '#' && c != 0x7F;
}

// An empty text is written as "%%", which no escaped text can be.
std::string escape(const char* text)
{
    return *text ? percentEncode(text, plainInText) : "%%";
}

bool unescape(const std::string& in, std::string& out)
{
    if (in == "%%") {
        out.clear();
        return true;
    }
    return percentDecode(in, out);
}

}  // namespace

LogIO::LogIO(const std::string& path, StringTbl& strings) : m_path(path), m_file(nullptr), m_strings(&strings) {}

LogIO::~LogIO()
{
    clear();
    unlink(m_path.c_str());
}

std::string LogIO::formatRecord(char operation, char layout, const uint32_t* words, const StringTbl& strings)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string line;
    line += operation;
    line += hex[static_cast<uint8_t>(layout) >> 4];
    line += hex[static_cast<uint8_t>(layout) & 15];
    unsigned n = Action::getNumStr(operation, static_cast<uint8_t>(layout));
    for (unsigned i = 0; i < n; ++i) {
        line += ' ';
        if (Action::isNumberWord(operation, static_cast<uint8_t>(layout), i)) {
            line += '#';
            line += std::to_string(words[i]);
        } else {
            line += escape(strings.isValidId(words[i]) ? strings.cStrAt(words[i]) : "");
        }
    }
    line += '\n';
    return line;
}

bool LogIO::parseRecord(const std::string& line, StringTbl& strings, char& operation, uint8_t& layout,
                        uint32_t* words)
{
    if (line.size() < 3)
        return false;
    char op = line[0];
    int high = hexDigitValue(line[1]), low = hexDigitValue(line[2]);
    if (high < 0 || low < 0 || (line.size() > 3 && line[3] != ' '))
        return false;
    char lay = static_cast<char>(high * 16 + low);
    std::istringstream fields(line.substr(3));
    unsigned n = Action::getNumStr(op, static_cast<uint8_t>(lay));
    for (unsigned i = 0; i < n; ++i) {
        std::string token, text;
        if (!(fields >> token))
            return false;
        if (Action::isNumberWord(op, static_cast<uint8_t>(lay), i)) {
            char* end = nullptr;
            unsigned long number = token.size() > 1 && token[0] == '#' ? strtoul(token.c_str() + 1, &end, 10) : 0;
            if (!end || *end != '\0' || number > 0xFFFFFFFFul)
                return false;
            words[i] = static_cast<uint32_t>(number);
        } else if (unescape(token, text)) {
            words[i] = strings[text];
        } else {
            return false;
        }
    }
    std::string extra;
    if (fields >> extra)
        return false;
    operation = op;
    layout = static_cast<uint8_t>(lay);
    return true;
}

void LogIO::execute(char operation, char layout, uint32_t* words)
{
    if (!m_file)
        return;
    std::string line = formatRecord(operation, layout, words, *m_strings);
    fwrite(line.data(), 1, line.size(), m_file);
}

void LogIO::save(DMLog* log)
{
    if (!m_file) {
        m_file = fopen(m_path.c_str(), "w+");
        if (m_file)
            setvbuf(m_file, nullptr, _IONBF, 0);
    }
    if (!m_file)
        return;
    log->execute(this);
    fflush(m_file);
}

void LogIO::load(DMLog& log)
{
    if (FILE* in = fopen(m_path.c_str(), "r")) {
        char* buffer = nullptr;
        size_t capacity = 0;
        ssize_t length;
        while ((length = getline(&buffer, &capacity, in)) > 0) {
            std::string line(buffer, static_cast<size_t>(length));
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            if (line.empty())
                break;
            char operation = 0;
            uint8_t layout = 0;
            uint32_t words[Action::cMaxWords] = {};
            if (parseRecord(line, *m_strings, operation, layout, words))
                log << Action(operation, layout, words);
        }
        free(buffer);
        fclose(in);
    }
    // What the file holds counts as saved.
    log.setPosition(log.getSize());
    m_file = fopen(m_path.c_str(), "a+");
    if (m_file)
        setvbuf(m_file, nullptr, _IONBF, 0);
}

void LogIO::clear()
{
    if (m_file) {
        fflush(m_file);
        fclose(m_file);
        m_file = nullptr;
    }
}

}  // namespace tgDMTurbo
