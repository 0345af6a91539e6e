#include "tgDMTurboDBIn.h"

#include "DMObject.h"
#include "IDMAccess.h"
#include "tgDMTurboDataFiles.h"
#include "tgDMTurboObjectNames.h"
#include "tgDMTurboStream.h"
#include "tgDMTurboStringTbl.h"

namespace tgDMTurbo {

namespace {

// The smallest encodings: a file (name, number, empty follower list), a view
// (name, type, empty file list), a cell (name, empty file list, no cell
// views), a cell view (view, type, empty file list).
constexpr uint32_t cMinFile = 12, cMinView = 12, cMinCell = 12, cMinCellView = 12;

// A view described by the name and view type identifiers that follow.
tgCommon::SPtr<tgPlugIn::IView> readView(Stream& s, const StringTbl& strings)
{
    uint32_t name, type;
    s >> name >> type;
    return new tgPlugIn::View(strings.cStrAt(name), strings.cStrAt(type), nullptr);
}

}  // namespace

void DBIn::doLib(Stream& s)
{
    tgCommon::SPtr<tgPlugIn::IDMLib> lib = m_access->getDMLib();
    tgPlugIn::IDMObject* owner = lib.get();
    doFiles(s, owner, false, nullptr);
    doViews(s);
    doCells(s);
}

void DBIn::doFiles(Stream& s, tgPlugIn::IDMObject* owner, bool cellView, tgPlugIn::IDMObject* leader)
{
    uint32_t count;
    s >> count;
    if (count == 0)
        return;
    s.requireItems(count, cMinFile);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t name, number;
        s >> name >> number;
        const char* fileName = m_strings.cStrAt(name);
        tgCommon::SPtr<tgPlugIn::IDMFile> file(new tgPlugIn::DMFile(
            owner, fileName, static_cast<tgPlugIn::IDMFile*>(leader), cellView && i == 0 && !leader, false, nullptr,
            false, false));
        m_access->add(file.get(), false);
        if (leader)
            m_access->addLeader(file.get());
        std::string ownName;
        ObjectNames ownerNames;
        describeFile(file.get(), ownName, ownerNames);
        m_files.noteNumber(FileNameRec(ownerNames, ownName), number);
        if (leader) {
            uint32_t followers;
            s >> followers;
            if (followers != 0)
                throw StreamDamage("a follower with followers of its own");
        } else {
            doFiles(s, owner, false, file.get());
        }
    }
}

void DBIn::doViews(Stream& s)
{
    uint32_t count;
    s >> count;
    s.requireItems(count, cMinView);
    for (uint32_t i = 0; i < count; ++i) {
        tgCommon::SPtr<tgPlugIn::IView> view = readView(s, m_strings);
        m_access->add(view.get(), false);
        doFiles(s, view.get(), false, nullptr);
    }
}

void DBIn::doCells(Stream& s)
{
    uint32_t count;
    s >> count;
    s.requireItems(count, cMinCell);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t name;
        s >> name;
        const char* cellName = m_strings.cStrAt(name);
        tgCommon::SPtr<tgPlugIn::ICell> cell(new tgPlugIn::Cell(cellName, nullptr));
        m_access->add(cell.get(), false);
        doFiles(s, cell.get(), false, nullptr);
        uint32_t cellViews;
        s >> cellViews;
        s.requireItems(cellViews, cMinCellView);
        for (uint32_t j = 0; j < cellViews; ++j) {
            tgCommon::SPtr<tgPlugIn::IView> viewObject = readView(s, m_strings);
            tgCommon::SPtr<tgPlugIn::ICellView> cellView(new tgPlugIn::CellView(cell.get(), viewObject.get()));
            m_access->add(cellView.get(), false);
            doFiles(s, cellView.get(), true, nullptr);
        }
    }
}

}  // namespace tgDMTurbo
