#include "tgDMTurboDBOut.h"

#include "tgDMTurboDB.h"
#include "tgDMTurboStream.h"

namespace tgDMTurbo {

namespace {

void writeFile(Stream& s, const DBOut& out, const DBFile* file)
{
    s << file->getName() << file->getNumber();
    out.doFiles(s, file);
}

}  // namespace

void DBOut::doLib(Stream& s) const
{
    doFiles(s, m_lib);
    doViews(s);
    doCells(s);
}

void DBOut::doFiles(Stream& s, const DBObject* object) const
{
    const DBObject::FileMap& files = object->getFiles();
    s << static_cast<uint32_t>(files.size());
    const DBFile* primary = nullptr;
    if (object->isCellView()) {
        primary = static_cast<const DBCellView*>(object)->getPrimaryFile();
        // Only a direct file can stand first for the cell view.
        if (primary && primary->getDirectParent() != object)
            primary = nullptr;
        if (primary)
            writeFile(s, *this, primary);
    }
    for (const auto& entry : files)
        if (entry.second != primary)
            writeFile(s, *this, entry.second);
}

void DBOut::doViews(Stream& s) const
{
    s << static_cast<uint32_t>(m_lib->getViews().size());
    for (const DBView* view : m_lib->getViews()) {
        s << view->getName() << view->getViewType();
        doFiles(s, view);
    }
}

void DBOut::doCells(Stream& s) const
{
    s << static_cast<uint32_t>(m_lib->getCells().size());
    for (const auto& cellEntry : m_lib->getCells()) {
        const DBCell* cell = cellEntry.second;
        s << cell->getName();
        doFiles(s, cell);
        s << static_cast<uint32_t>(cell->getCellViews().size());
        for (const auto& entry : cell->getCellViews()) {
            const DBCellView* cellView = entry.second;
            s << cellView->getView()->getName() << cellView->getView()->getViewType();
            doFiles(s, cellView);
        }
    }
}

}  // namespace tgDMTurbo
