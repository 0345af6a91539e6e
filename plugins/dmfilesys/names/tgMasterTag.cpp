#include "tgMasterTag.h"

#include "tgLibFileNames.h"

namespace tgDMFileSys {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string tgMasterTag::format(const std::string& masterName)
{
    return std::string(header) + "\n" + masterName + "\n";
}

bool tgMasterTag::parse(std::string_view text, std::string& name)
{
    size_t pos = 0;
    while (pos < text.size() && text[pos] == '-') {
        size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos)
            return false;
        pos = lf + 1;
    }
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    size_t end = pos;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    if (end == pos)
        return false;
    std::string_view word = text.substr(pos, end - pos);
    if (!tgLibFileNames::isComponent(word))
        return false;
    name.assign(word);
    return true;
}

}  // namespace tgDMFileSys
