// Names and paths: native names of cells and views become directory names
// in the library's name space; every path starts at the library path as it
// was given.
#include "tgDMFileSysComp.h"

#include "tgDMFileSysError.h"
#include "tgDMFileSysPvt.h"
#include "tgFSDisk.h"
#include "tgLibFileNames.h"
#include "tgPlugInError.h"
#include "tgViewFileNames.h"

namespace tgDMFileSys {

using tgCommon::SPtr;

namespace {

std::string mapName(tgPlugIn::IDMAccess* access, uint32_t from, const std::string& name, uint32_t to)
{
    if (!access)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cFail, "The library has no access object.");
    tgCommon::IString* out = nullptr;
    access->getMappedName(from, name.c_str(), to, out);
    SPtr<tgCommon::IString> held(out);
    if (out)
        out->release();
    return tgTextOf(held);
}

}  // namespace

std::string tgDMFileSysComp::getFileName(const std::string& name) const
{
    std::string file = mapName(m_access.get(), tgPlugIn::IDMAccess::cNativeNS, name, m_nameSpace);
    // The name spaces never give more than one path component; a directory
    // name that would leave its parent is refused all the same.
    tgLibFileNames::checkComponent(file);
    return file;
}

std::string tgDMFileSysComp::getContainerName(const std::string& entry) const
{
    return mapName(m_access.get(), m_nameSpace, entry, tgPlugIn::IDMAccess::cNativeNS);
}

bool tgDMFileSysComp::isLegalContainerName(const std::string& entry) const
{
    if (!tgLibFileNames::isComponent(entry))
        return false;
    try {
        getContainerName(entry);
        return true;
    } catch (const Tesselgrid_4::tgException&) {
        return false;
    }
}

std::string tgDMFileSysComp::getPath(tgPlugIn::ICell* cell) const
{
    return getFileName(tgTextOf(cell->getName()));
}

std::string tgDMFileSysComp::getPath(tgPlugIn::ICellView* cellView) const
{
    return getFileName(tgTextOf(cellView->getCellName())) + "/" + getFileName(tgTextOf(cellView->getViewName()));
}

std::string tgDMFileSysComp::getPath(tgPlugIn::IDMObject* object) const
{
    if (object->isLib())
        return std::string();
    if (object->isCell())
        return getPath(tgAsKind<tgPlugIn::ICell>(object).get());
    if (object->isView())
        return std::string();
    if (object->isCellView())
        return getPath(tgAsKind<tgPlugIn::ICellView>(object).get());
    SPtr<tgPlugIn::IDMFile> file = tgAsKind<tgPlugIn::IDMFile>(object);
    SPtr<tgPlugIn::IDMObject> parent = tgParentOf(file.get());
    // Views own no files on this back end.
    if (parent->isView())
        return std::string();
    std::string physical = getPhysicalName(parent.get(), tgTextOf(file->getName()));
    std::string parentPath = getPath(parent.get());
    return parentPath.empty() ? physical : parentPath + "/" + physical;
}

std::string tgDMFileSysComp::getFullPath(tgPlugIn::IDMObject* object) const
{
    std::string relative = getPath(object);
    return relative.empty() ? m_libPath : m_libPath + "/" + relative;
}

std::string tgDMFileSysComp::getCellPath(const std::string& cellName) const
{
    return m_libPath + "/" + getFileName(cellName);
}

std::string tgDMFileSysComp::getCellViewPath(const std::string& cellName, const std::string& viewName) const
{
    return m_libPath + "/" + getFileName(cellName) + "/" + getFileName(viewName);
}

bool tgDMFileSysComp::cellDirExists(const std::string& cellName) const
{
    return tgFSDisk::isDir(getCellPath(cellName));
}

std::string tgDMFileSysComp::getPhysicalName(tgPlugIn::IDMObject* owner, const std::string& logicalName) const
{
    return tgViewFileNames::getPhysicalName(owner && owner->isCellView(), logicalName);
}

bool tgDMFileSysComp::getLogicalName(std::string& name, bool inCellView) const
{
    return tgViewFileNames::getLogicalName(name, inCellView);
}

}  // namespace tgDMFileSys
