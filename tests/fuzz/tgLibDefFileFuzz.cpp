// Fuzz target of the library definition file reader: the input is read as
// a lib.defs file by the library-definition plug-in (included files are
// recorded, not read), the list it gave is written back over the file and
// read again, and the two readings must define the same libraries,
// references, modes and attributes. A refused line is the expected answer
// to malformed input; a crash, a sanitizer report, a hang or a file that
// does not read back as it was written is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ILibDef.h"
#include "tgDMAttr.h"
#include "tgDMInit.h"
#include "tgException.h"
#include "tgLibDefComp.h"
#include "tgLibDefLink.h"
#include "tgLibDefList.h"
#include "tgName.h"

using namespace Tesselgrid_4;

namespace {

std::string& workDir()
{
    static std::string dir;
    return dir;
}

std::string inputPath() { return workDir() + "/lib.defs"; }

void removeInput()
{
    unlink(inputPath().c_str());
    rmdir(workDir().c_str());
}

void setUp()
{
    // Memory-backed when the system has it: every input is saved, with
    // its flush to disk.
    char templ[] = "/dev/shm/tgLibDefFileFuzzXXXXXX";
    if (access("/dev/shm", W_OK) != 0)
        std::strcpy(templ, "/tmp/tgLibDefFileFuzzXXXXXX");
    const char* dir = mkdtemp(templ);
    if (!dir) {
        std::perror("mkdtemp");
        std::abort();
    }
    workDir() = dir;
    std::atexit(removeInput);
    setenv("TGFUZZ_A", "/a", 1);
    setenv("TGFUZZ_B", "$TGFUZZ_A/b", 1);
    // The plug-in is registered in this process, so no description file is
    // needed to find it.
    tgNativeLibDefInit();
    tgDMInit(5, 520);
}

// What the library side holds of the list of the input file, as text.
std::vector<std::string> reading(tgPlugIn::ILibDef* plugIn)
{
    const tgString path(inputPath().c_str());
    plugIn->open(path, 0);
    std::vector<std::string> lines;
    tgLibDefList* list = tgLibDefList::find(path);
    if (!list)
        std::abort();
    tgIter<tgLibDefListMem> it(list->getMembers());
    while (tgLibDefListMem* m = it.getNext()) {
        tgString text;
        if (m->getTypeNumber() == tgcLibDefType) {
            const tgLibDef* d = static_cast<const tgLibDef*>(m);
            tgScalarName name;
            tgString libPath, writePath;
            d->getLibName(name);
            name.get(text);
            d->getLibPath(libPath);
            d->getLibWritePath(writePath);
            std::string line = std::string("D ") + text.getData() + " " + libPath.getData() + " " +
                               writePath.getData() + " " + d->getLibMode().getName().getData();
            tgDMAttrArray attrs;
            d->getLibAttributes(attrs);
            for (tgUInt4 i = 0; i < attrs.getNumElements(); i++)
                line += std::string(" ") + attrs[i].name.getData() + "=" + attrs[i].value.getData();
            lines.push_back(line);
        } else {
            static_cast<const tgLibDefListRef*>(m)->getRefListPath(text);
            lines.push_back(std::string("R ") + text.getData());
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (workDir().empty())
        setUp();
    FILE* f = std::fopen(inputPath().c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    try {
        tgPlugIn::ILibDef* plugIn = tgLibDefLink::get();
        const std::vector<std::string> first = reading(plugIn);
        plugIn->saveAs(tgLibDefList::find(tgString(inputPath().c_str())), tgString(inputPath().c_str()));
        const std::vector<std::string> second = reading(plugIn);
        if (first != second) {
            std::fprintf(stderr, "the file written back reads differently\n");
            std::abort();
        }
    } catch (const tgException& e) {
        std::fprintf(stderr, "unexpected failure: %s\n", e.getMsg().getData());
        std::abort();
    } catch (const tgCommon::IException& e) {
        std::fprintf(stderr, "unexpected plug-in failure: %s\n", e.getMsg());
        std::abort();
    }
    return 0;
}
