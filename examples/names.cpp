// Reads a hierarchical name in the native name space, walks its members and
// prints it again; a malformed name is reported with its message identifier.
#include <cstdio>

#include "tgException.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgString.h"

using namespace Tesselgrid_4;

int main(int argc, char** argv)
{
    const char* text = argc > 1 ? argv[1] : "top/alu[3]/carry";
    tgNativeNS ns;
    try {
        tgScalarName name(ns, text);
        tgString printed;
        name.get(ns, printed);
        std::printf("%s has %u members\n", printed.getData(), name.getNumMembers());
    } catch (const tgException& e) {
        std::printf("error %u: %s\n", e.getMsgId(), e.getMsg().getData());
        return 1;
    }
    return 0;
}
