// Fuzz target of the readers of names the back end meets on disk: master tag
// files, directory entries taken for library files, caches and stakes. What
// a master tag names and what a cache name carries are always single path
// components.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ProcInfo.h"
#include "tgLibFileNames.h"
#include "tgMasterTag.h"
#include "tgViewFileNames.h"

using namespace tgDMFileSys;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string master;
    if (tgMasterTag::parse(text, master) && !tgLibFileNames::isComponent(master))
        abort();

    std::string entry(text.substr(0, text.find('\n')));
    tgCommon::ProcInfo owner;
    tgLibFileNames::isCacheFile(entry, &owner);
    tgLibFileNames::isEditLockFile(entry);
    tgLibFileNames::isNotMasterFile(entry);
    for (bool inCellView : {false, true}) {
        std::string logical = entry;
        if (!tgViewFileNames::getLogicalName(logical, inCellView) || !tgLibFileNames::isComponent(logical))
            continue;
        try {
            std::string physical = tgViewFileNames::getPhysicalName(inCellView, logical);
            if (!tgLibFileNames::isComponent(physical))
                abort();
        } catch (...) {
            // Refused names are refused with an error.
        }
    }
    return 0;
}
