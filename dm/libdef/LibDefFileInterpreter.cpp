#include "LibDefFileInterpreter.h"

#include <pwd.h>
#include <cerrno>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tgLibDefError.h"
#include "tgName.h"
#include "tgUnixNS.h"

namespace tgNativeLibDefPI {

namespace {

bool isNameByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The home directory of a user from the password database.
bool homeOf(const std::string& user, std::string& home)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    while (::getpwnam_r(user.c_str(), &pw, buf.data(), buf.size(), &found) == ERANGE && buf.size() < (1u << 20))
        buf.resize(buf.size() * 2);
    if (!found || !found->pw_dir)
        return false;
    home = found->pw_dir;
    return true;
}

}  // namespace

const Tesselgrid_4::tgUnixNS& LibDefFileInterpreter::unixNS()
{
    static const Tesselgrid_4::tgUnixNS ns;
    return ns;
}

// Made when the plug-in loads.
[[maybe_unused]] static const Tesselgrid_4::tgUnixNS& loadTimeNS = LibDefFileInterpreter::unixNS();

void LibDefFileInterpreter::getLibName(const tgString& text, tgScalarName& name)
{
    name = tgScalarName(unixNS(), text);
}

bool LibDefFileInterpreter::evalVarsInPath(const tgString& in, tgString& out)
{
    const std::string input(in.getData());
    if (input.size() > maxInputLength)
        throw Error(tgcLibDefPathTooLong);
    std::string text = input;
    // A value is scanned again for references, so that a variable may name
    // another; the text before a replacement holds none, so the scan goes on
    // where the replacement starts.
    size_t from = 0;
    unsigned expansions = 0;
    for (;;) {
        const size_t dollar = text.find('$', from);
        if (dollar == std::string::npos)
            break;
        if (++expansions > maxExpansions)
            return false;
        std::string name;
        size_t end;
        if (dollar + 1 < text.size() && text[dollar + 1] == '{') {
            const size_t close = text.find('}', dollar + 2);
            if (close == std::string::npos)
                return false;
            name = text.substr(dollar + 2, close - dollar - 2);
            end = close + 1;
        } else if (dollar + 1 < text.size() && text[dollar + 1] == '(') {
            return false;
        } else {
            end = dollar + 1;
            while (end < text.size() && isNameByte(static_cast<unsigned char>(text[end])))
                end++;
            name = text.substr(dollar + 1, end - dollar - 1);
        }
        if (name.empty())
            return false;
        const char* value = std::getenv(name.c_str());
        if (!value)
            return false;
        text.replace(dollar, end - dollar, value);
        if (text.size() > maxEvaluatedLength)
            return false;
        from = dollar;
    }
    if (!text.empty() && text[0] == '~') {
        const size_t slash = text.find('/');
        const std::string user = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        std::string home;
        if (user.empty()) {
            const char* h = std::getenv("HOME");
            if (!h)
                return false;
            home = h;
        } else if (!homeOf(user, home)) {
            return false;
        }
        text.replace(0, 1 + user.size(), home);
        if (text.size() > maxEvaluatedLength)
            return false;
    }
    out = text.c_str();
    return true;
}

int LibDefFileInterpreter::getAbsolutePath(const tgString& in, const tgString& base, tgString& out)
{
    if (in.isEmpty()) {
        out = in;
        return 1;
    }
    tgString evaluated;
    if (!evalVarsInPath(in, evaluated)) {
        out = "";
        return 2;
    }
    if (isRootedPath(evaluated)) {
        out = evaluated;
        return 0;
    }
    const std::string b(base.getData());
    const size_t slash = b.rfind('/');
    std::string result = slash == std::string::npos ? std::string() : b.substr(0, slash + 1);
    result += evaluated.getData();
    out = result.c_str();
    return 0;
}

}  // namespace tgNativeLibDefPI
