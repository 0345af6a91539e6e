#include "tgViewFileNames.h"

#include "tgDMFileSysError.h"
#include "tgLibFileNames.h"

namespace tgDMFileSys {

const tgViewFileNames::Map& tgViewFileNames::getPhysicalMap()
{
    static const Map map = [] {
        Map m;
#define TG_VIEW_FILE_PHYSICAL(viewType, file) m.emplace(viewType, file);
        TG_VIEW_FILE_NAME_TABLE(TG_VIEW_FILE_PHYSICAL)
#undef TG_VIEW_FILE_PHYSICAL
        m.emplace(techDBName, techDBstr);
        m.emplace(dmDataName, dataDMstr);
        return m;
    }();
    return map;
}

const tgViewFileNames::Map& tgViewFileNames::getLogicalMap()
{
    static const Map map = [] {
        Map m;
#define TG_VIEW_FILE_LOGICAL(viewType, file) m.emplace(file, viewType);
        TG_VIEW_FILE_NAME_TABLE(TG_VIEW_FILE_LOGICAL)
#undef TG_VIEW_FILE_LOGICAL
        return m;
    }();
    return map;
}

std::string tgViewFileNames::getPhysicalName(bool inCellView, const std::string& logicalName)
{
    tgLibFileNames::checkComponent(logicalName);
    if (inCellView) {
        const Map& physical = getPhysicalMap();
        auto found = physical.find(logicalName);
        if (found != physical.end())
            return found->second;
        if (getLogicalMap().count(logicalName))
            throw Error(tgcReservedDMFileName, logicalName.c_str());
    } else if (logicalName == dmDataName) {
        return dataDMstr;
    } else if (logicalName == techDBName) {
        return techDBstr;
    }
    if (logicalName.find('.') == std::string::npos)
        return logicalName + fileExt;
    return logicalName;
}

bool tgViewFileNames::getLogicalName(std::string& name, bool inCellView)
{
    size_t firstDot = name.find('.');
    if (firstDot == std::string::npos)
        return false;
    if (inCellView) {
        auto found = getLogicalMap().find(name);
        if (found != getLogicalMap().end()) {
            name = found->second;
            return true;
        }
    }
    if (name == dataDMstr) {
        name = dmDataName;
        return true;
    }
    if (name == techDBstr) {
        name = techDBName;
        return true;
    }
    static const std::string ext = fileExt;
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0 &&
        firstDot == name.size() - ext.size()) {
        std::string stem = name.substr(0, firstDot);
        // A view type or reserved name with the suffix stays as it is in a
        // cell view, so that it is never taken for the primary or a
        // reserved file.
        if (!(inCellView && getPhysicalMap().count(stem)))
            name = stem;
    }
    return true;
}

}  // namespace tgDMFileSys
