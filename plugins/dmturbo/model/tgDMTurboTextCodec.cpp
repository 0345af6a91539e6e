#include "tgDMTurboTextCodec.h"

namespace tgDMTurbo {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string percentEncode(const std::string& text, bool (*keep)(unsigned char))
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (keep(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool percentDecode(const std::string& text, std::string& out, bool (*allowed)(unsigned char))
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (allowed && !allowed(static_cast<unsigned char>(text[i])))
                return false;
            out += text[i];
            continue;
        }
        int high = i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        int low = high < 0 ? -1 : hexDigitValue(text[i + 2]);
        if (low < 0 || (high == 0 && low == 0))
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

}  // namespace tgDMTurbo
