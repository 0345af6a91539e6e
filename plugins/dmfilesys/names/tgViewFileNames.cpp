#include "tgViewFileNames.h"

#include "tgDMFileSysError.h"
#include "tgLibFileNames.h"

namespace tgDMFileSys {

namespace {

struct ViewFileRow {
    const char* viewType;
    const char* file;
};

const ViewFileRow viewFileRows[] = {
#define TG_VIEW_FILE_ROW(viewType, file) {viewType, file},
    TG_VIEW_FILE_NAME_TABLE(TG_VIEW_FILE_ROW)
#undef TG_VIEW_FILE_ROW
};

// The table's rows as view type -> file (physical) or file -> view type.
tgViewFileNames::Map rowsAsMap(bool byFile)
{
    tgViewFileNames::Map map;
    for (const ViewFileRow& row : viewFileRows)
        map.emplace(byFile ? row.file : row.viewType, byFile ? row.viewType : row.file);
    return map;
}

}  // namespace

const tgViewFileNames::Map& tgViewFileNames::getPhysicalMap()
{
    static const Map map = [] {
        Map m = rowsAsMap(false);
        m.emplace(techDBName, techDBstr);
        m.emplace(dmDataName, dataDMstr);
        return m;
    }();
    return map;
}

const tgViewFileNames::Map& tgViewFileNames::getLogicalMap()
{
    static const Map map = rowsAsMap(true);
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
