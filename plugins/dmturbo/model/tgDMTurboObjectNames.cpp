#include "tgDMTurboObjectNames.h"

#include "IDMObject.h"
#include "tgPlugInError.h"

namespace tgDMTurbo {

namespace {

template <class I>
tgCommon::SPtr<I> require(tgPlugIn::IDMObject* object, const tgCommon::Guid& iid)
{
    void* out = nullptr;
    if (object->queryInterface(iid, &out) != tgCommon::IBase::cOK || !out)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    I* typed = static_cast<I*>(out);
    tgCommon::SPtr<I> held(typed);
    typed->release();
    return held;
}

std::string text(const tgPlugIn::StringResult& s)
{
    const char* str = s ? s->str() : nullptr;
    return str ? str : "";
}

}  // namespace

void describeObject(tgPlugIn::IDMObject* object, ObjectNames& out)
{
    out = ObjectNames();
    if (!object || object->isLib()) {
        out.kind = ObjectNames::cLib;
    } else if (object->isCell()) {
        out.kind = ObjectNames::cCell;
        out.names[0] = text(require<tgPlugIn::ICell>(object, tgPlugIn::IID_ICell)->getName());
    } else if (object->isView()) {
        auto view = require<tgPlugIn::IView>(object, tgPlugIn::IID_IView);
        out.kind = ObjectNames::cView;
        out.names[0] = text(view->getName());
        out.names[1] = text(view->getViewType());
    } else if (object->isCellView()) {
        auto cellView = require<tgPlugIn::ICellView>(object, tgPlugIn::IID_ICellView);
        out.kind = ObjectNames::cCellView;
        out.names[0] = text(cellView->getCellName());
        out.names[1] = text(cellView->getViewName());
        out.names[2] = text(cellView->getViewType());
    } else {
        out.kind = ObjectNames::cFile;
    }
}

void describeFile(tgPlugIn::IDMFile* file, std::string& name, ObjectNames& owner)
{
    name = text(file->getName());
    tgPlugIn::IDMObject* parent = nullptr;
    file->getParent(parent);
    tgCommon::SPtr<tgPlugIn::IDMObject> held(parent);
    if (parent)
        parent->release();
    // A follower reports its leader's owner as its own.
    while (parent && parent->isDMFile()) {
        auto leader = require<tgPlugIn::IDMFile>(parent, tgPlugIn::IID_IDMFile);
        tgPlugIn::IDMObject* next = nullptr;
        leader->getParent(next);
        held = next;
        if (next)
            next->release();
        parent = next;
    }
    describeObject(parent, owner);
    if (owner.kind == ObjectNames::cFile)
        owner = ObjectNames();
}

void describeFile(tgPlugIn::IDMObject* object, std::string& name, ObjectNames& owner)
{
    auto file = require<tgPlugIn::IDMFile>(object, tgPlugIn::IID_IDMFile);
    describeFile(file.get(), name, owner);
}

}  // namespace tgDMTurbo
