#include "tgTechAttacher.h"

#include <unordered_set>

#include "tgLibData.h"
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

bool tgTechAttacher::readAttachment(tgScalarName&) const
{
    // Libraries keep no management data here yet: none is attached.
    return false;
}

}  // namespace Tesselgrid_4
