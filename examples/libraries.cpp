// Reads the default library definition file (lib.defs in the working
// directory, else in HOME), makes on disk every library it defines whose
// directory does not exist yet, and opens them all; then, in the first
// library, makes the cell "inv" with its cell view "layout" and counts the
// runs of this program in the cell view's library data. The first library
// gets a technology on the first run (1000 database units per micron for
// layout), saved into the library; later runs open it again for reading,
// which reads its tables from the file only when they are first used.
#include <cstdio>

#include "tgDMData.h"
#include "tgDMInit.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgLibDefList.h"
#include "tgLibDefListObserver.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgProp.h"
#include "tgScalarProp.h"
#include "tgTech.h"
#include "tgTechInit.h"
#include "tgViewTypeTbl.h"

using namespace Tesselgrid_4;

// Prints what reading the definitions reported.
class Warnings : public tgVersionedObserver<tgLibDefList, 1u> {
public:
    bool onLoadWarnings(tgLibDefList*, const tgString& text, tgLibDefListWarningTypeEnum) override
    {
        std::printf("warning: %s\n", text.getData());
        return true;
    }
};

int main()
{
    try {
        tgDMInit(5, 520);
        tgTechInit(5, 520);
        Warnings warnings;
        tgString file;
        tgLibDefList::getDefaultPath(file);
        if (file.isEmpty()) {
            std::printf("no lib.defs here or in HOME\n");
            return 1;
        }
        tgLibDefList* defs = tgLibDefList::get(file, 'r');
        bool haveFirst = false;
        tgScalarName libName;
        tgString text;
        tgIter<tgLibDefListMem> members(defs->getMembers());
        while (tgLibDefListMem* m = members.getNext()) {
            if (m->getTypeNumber() != tgcLibDefType)
                continue;
            const tgLibDef* def = static_cast<const tgLibDef*>(m);
            tgScalarName name;
            tgString path;
            def->getLibName(name);
            def->getLibPath(path);
            if (!tgLib::exists(path)) {
                name.get(text);
                tgLib::create(name, path, tgcSharedLibMode, tgString("tgDMFileSys"));
                std::printf("created library %s\n", text.getData());
            }
            if (!haveFirst)
                libName = name;
            haveFirst = true;
        }
        defs->open();
        tgLib* lib = haveFirst ? tgLib::find(libName) : nullptr;
        if (!lib) {
            std::printf("lib.defs defines no library\n");
            return 1;
        }
        libName.get(text);
        lib->getAccess(tgcWriteLibAccess);
        static const tgNativeNS ns;
        tgCellView::get(lib, tgScalarName(ns, "inv"), tgScalarName(ns, "layout"),
                        tgViewType::find(tgString("maskLayout")));
        tgCellViewDMData* data =
            tgCellViewDMData::open(libName, tgScalarName(ns, "inv"), tgScalarName(ns, "layout"), 'a');
        tgProp* runs = tgProp::find(data, tgString("runs"), 0);
        const int count = runs ? static_cast<tgIntProp*>(runs)->getValue() + 1 : 1;
        if (runs)
            static_cast<tgIntProp*>(runs)->setValue(count);
        else
            tgIntProp::create(data, "runs", count);
        data->save();
        data->close();
        std::printf("%s/inv/layout: run %d\n", text.getData(), count);
        lib->releaseAccess();
        tgViewType* layout = tgViewType::find(tgString("maskLayout"));
        tgTech* tech = nullptr;
        if (tgTech::exists(lib, 0)) {
            tech = tgTech::open(lib, 'r');
            std::printf("%s: technology read: ", text.getData());
        } else {
            tech = tgTech::create(lib);
            tech->setUserUnits(layout, tgcMicron);
            tech->setDBUPerUU(layout, 1000);
            tech->save();
            std::printf("%s: technology created: ", text.getData());
        }
        std::printf("%u database units per %s for maskLayout\n", tech->getDBUPerUU(layout),
                    tech->getUserUnits(layout).getName().getData());
        tech->close();
        lib->close();
    } catch (const tgException& e) {
        std::printf("error %u: %s\n", e.getMsgId(), e.getMsg().getData());
        return 1;
    }
    return 0;
}
