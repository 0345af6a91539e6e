// Keeps a design in the library at the directory given (made when it does
// not exist): the first run writes the layout design mylib/top/layout with
// two properties and a group and saves it; every later run opens it for
// reading, prints what was saved, then opens it for editing, adds a
// property, and reverts, which drops the unsaved edit again.
#include <cstdio>
#include <string>

#include "tgDesign.h"
#include "tgDesignInit.h"
#include "tgException.h"
#include "tgGroup.h"
#include "tgLib.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgProp.h"
#include "tgScalarProp.h"
#include "tgViewTypeTbl.h"

using namespace Tesselgrid_4;

namespace {

std::string propText(tgDesign* d, const char* name)
{
    tgProp* p = tgProp::find(d, tgString(name), 0);
    if (!p)
        return "(none)";
    tgString v;
    p->getValue(v);
    return v.getData();
}

}  // namespace

int main(int argc, char** argv)
{
    const char* dir = argc > 1 ? argv[1] : "mylib";
    static const tgNativeNS ns;
    const tgScalarName lib(ns, "mylib"), cell(ns, "top"), view(ns, "layout");
    try {
        tgDesignInit(5, 520);
        if (tgLib::exists(tgString(dir)))
            tgLib::open(lib, tgString(dir), tgString(""), tgcSharedLibMode);
        else
            tgLib::create(lib, tgString(dir), tgcSharedLibMode, tgString("tgDMFileSys"));
        if (!tgDesign::exists(lib, cell, view)) {
            tgDesign* d = tgDesign::open(lib, cell, view, tgViewType::find(tgString("maskLayout")), 'w');
            tgStringProp::create(d, tgString("author"), tgString("example"));
            tgIntProp::create(d, tgString("revision"), 1);
            tgGroup::create(d, tgString("clocks"), tgGroupType(tgcSetGroupType), 1, 0,
                            tgGroupDeleteWhen(tgcNeverGroupDeleteWhen));
            d->save();
            d->close();
            std::printf("saved mylib/top/layout\n");
            return 0;
        }
        tgDesign* d = tgDesign::open(lib, cell, view, 'r');
        std::printf("read: author %s, revision %s\n", propText(d, "author").c_str(), propText(d, "revision").c_str());
        d->reopen('a');
        tgStringProp::create(d, tgString("note"), tgString("unsaved"));
        std::printf("edited: note %s\n", propText(d, "note").c_str());
        d->revert();
        std::printf("reverted: note %s\n", propText(d, "note").c_str());
        d->close();
    } catch (const tgException& e) {
        std::printf("error %u: %s\n", e.getMsgId(), e.getMsg().getData());
        return 1;
    }
    return 0;
}
