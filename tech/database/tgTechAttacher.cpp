#include "tgTechAttacher.h"

#include <unordered_set>

#include "tgDMDataDB.h"
#include "tgLibData.h"
#include "tgNativeNS.h"
#include "tgProp.h"
#include "tgTechData.h"

namespace Tesselgrid_4 {

const char* const tgTechAttacher::propName = "techLibName";

bool tgTechAttacher::hasAttachment() const
{
    tgScalarName name;
    return readAttachment(name);
}

void tgTechAttacher::getAttachmentValue(tgScalarName& name) const { readAttachment(name); }

tgLibData* tgTechAttacher::getNextAttachedLib() const
{
    tgScalarName name;
    if (!readAttachment(name))
        return nullptr;
    tgLibData* next = tgLibData::find(name);
    return next == lib ? nullptr : next;
}

tgLibData* tgTechAttacher::getAttachedLib() const
{
    if (tgTechData::getLocalTechFileIndex(lib) != tgNullIndex || !hasAttachment())
        return nullptr;
    std::unordered_set<tgLibData*> passed{lib};
    for (tgLibData* l = getNextAttachedLib(); l; l = tgTechAttacher(l).getNextAttachedLib()) {
        if (!passed.insert(l).second)
            return nullptr;
        if (tgTechData::getLocalTechFileIndex(l) != tgNullIndex)
            return l;
        if (!tgTechAttacher(l).hasAttachment())
            return l;
    }
    return nullptr;
}

}  // namespace Tesselgrid_4

namespace Tesselgrid_4 {

bool tgTechAttacher::readAttachment(tgScalarName& name) const
{
    // The property of the library's management data, read without keeping
    // that database open: an open of our own is given back on every path.
    const tgUInt4 index = lib->getRegistryIndex();
    if (!tgDMDataDB::exists(nullptr, index, false, tgSaveRecoverType(tgcAutoSaveType)))
        return false;
    tgDMDataDB* db = tgDMDataDB::open(nullptr, index, 'r', false, tgSaveRecoverType(tgcAutoSaveType));
    if (!db)
        return false;
    bool found = false;
    tgString text;
    try {
        if (db->getDataTbl(0) || db->isOnDisk(0)) {
            const tgProp* prop = tgProp::find(db->getObject(), tgString(propName), 0);
            found = prop && prop->getSubType() == tgcStringPropSubType;
            if (found)
                prop->getValue(text);
        }
    } catch (...) {
        db->close();
        throw;
    }
    db->close();
    if (found)
        name = tgScalarName(nameSpace(), text.getData());
    return found;
}

const tgNativeNS& tgTechAttacher::nameSpace()
{
    static const tgNativeNS ns;
    return ns;
}

}  // namespace Tesselgrid_4
