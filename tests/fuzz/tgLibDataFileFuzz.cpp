// Fuzz target of the library description file reader: the input is written
// as the ".tglib" of a library directory, whose storage system and
// attributes are then read as opening a library reads them, and whose
// existence is tested as tgLib::exists tests it. A library-management error
// (3109, 3110) is the expected answer to a malformed file; anything else (a
// crash, a sanitizer report, a hang) is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tgDMAttr.h"
#include "tgException.h"
#include "tgLibData.h"
#include "tgName.h"
#include "tgNativeNS.h"

using namespace Tesselgrid_4;

namespace {

std::string& libDir()
{
    static std::string dir;
    return dir;
}

void removeInput()
{
    unlink((libDir() + "/.tglib").c_str());
    rmdir(libDir().c_str());
}

void setUp()
{
    char templ[] = "/tmp/tgLibDataFileFuzzXXXXXX";
    const char* dir = mkdtemp(templ);
    if (!dir) {
        std::perror("mkdtemp");
        std::abort();
    }
    libDir() = dir;
    std::atexit(removeInput);
}

volatile size_t sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (libDir().empty())
        setUp();
    FILE* f = std::fopen((libDir() + "/.tglib").c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    const tgString path(libDir().c_str());
    try {
        tgString system;
        tgDMAttrArray attrs;
        static const tgNativeNS ns;
        tgLibData::getAttrsFromFile(path, tgScalarName(ns, "lib"), system, attrs);
        sink = sink + system.getLength() + attrs.getNumElements();
        for (tgUInt4 i = 0; i < attrs.getNumElements(); i++)
            sink = sink + attrs[i].name.getLength() + attrs[i].value.getLength();
    } catch (const tgException&) {
    }
    try {
        sink = sink + tgLibData::existsOnDisk(path);
    } catch (const tgException&) {
    }
    return 0;
}
