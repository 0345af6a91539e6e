#include "tgTechCompress.h"

#include "tgDMFileTbl.h"
#include "tgLibData.h"
#include "tgTechData.h"
#include "tgTechDataPvt.h"
#include "tgTechError.h"

namespace Tesselgrid_4 {

void tgTechCompress::minimizeDisk(const tgScalarName& libName, int apply, tgUInt8& oldSize, tgUInt8& newSize)
{
    tgLibData* lib = tgLibData::find(libName);
    if (!lib)
        throw tgTechError(tgcTechLibNotFound);
    oldSize = 0;
    tgDMFile* file = nullptr;
    {
        tgTechAccessScope access(lib, tgcReadLibAccess);
        const tgUInt4 index = tgTechFileOf(lib);
        // Without a file of its own the library may still be bound to an
        // open technology through its attachment: that is refused below.
        newSize = 0;
        if (index != tgNullIndex) {
            tgDMFileTbl* files = tgTechFilesOf(lib);
            oldSize = files->existsOnDisk(index) ? files->getOnDiskSize(index) : 0;
            file = reinterpret_cast<tgDMFile*>(files->getObject(index));
        }
    }
    tgTechData::minimizeDisk(lib, file, apply, newSize);
}

}  // namespace Tesselgrid_4
