#include "tgDMTurboObjectNames.h"

#include "IDMObject.h"
#include "tgDMTurboComponents.h"

namespace tgDMTurbo {


void describeObject(tgPlugIn::IDMObject* object, ObjectNames& out)
{
    out = ObjectNames();
    if (!object || object->isLib()) {
        out.kind = ObjectNames::cLib;
    } else if (object->isCell()) {
        out.kind = ObjectNames::cCell;
        out.names[0] = textOf(queryOrFail<tgPlugIn::ICell>(object, tgPlugIn::IID_ICell)->getName());
    } else if (object->isView()) {
        auto view = queryOrFail<tgPlugIn::IView>(object, tgPlugIn::IID_IView);
        out.kind = ObjectNames::cView;
        out.names[0] = textOf(view->getName());
        out.names[1] = textOf(view->getViewType());
    } else if (object->isCellView()) {
        auto cellView = queryOrFail<tgPlugIn::ICellView>(object, tgPlugIn::IID_ICellView);
        out.kind = ObjectNames::cCellView;
        out.names[0] = textOf(cellView->getCellName());
        out.names[1] = textOf(cellView->getViewName());
        out.names[2] = textOf(cellView->getViewType());
    } else {
        out.kind = ObjectNames::cFile;
    }
}

void describeFile(tgPlugIn::IDMFile* file, std::string& name, ObjectNames& owner)
{
    name = textOf(file->getName());
    tgPlugIn::IDMObject* parent = nullptr;
    file->getParent(parent);
    tgCommon::SPtr<tgPlugIn::IDMObject> held = adopt(parent);
    // A follower reports its leader's owner as its own.
    while (held && held->isDMFile()) {
        tgPlugIn::IDMObject* next = nullptr;
        queryOrFail<tgPlugIn::IDMFile>(held.get(), tgPlugIn::IID_IDMFile)->getParent(next);
        held = adopt(next);
    }
    describeObject(held.get(), owner);
    if (owner.kind == ObjectNames::cFile)
        owner = ObjectNames();
}

void describeFile(tgPlugIn::IDMObject* object, std::string& name, ObjectNames& owner)
{
    auto file = queryOrFail<tgPlugIn::IDMFile>(object, tgPlugIn::IID_IDMFile);
    describeFile(file.get(), name, owner);
}

}  // namespace tgDMTurbo
