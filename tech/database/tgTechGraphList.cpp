#include "tgTechGraphList.h"

#include <unordered_set>

#include "tgTechData.h"
#include "tgTechHeader.h"

namespace Tesselgrid_4 {

namespace {

struct HeaderKey {
    size_t operator()(const tgTechHeaderData& h) const
    {
        return std::hash<const void*>()(h.tbl) ^ (size_t(h.index) * 0x9E3779B97F4A7C15ull);
    }
};

// Clears the building mark on every way out.
class Building {
public:
    explicit Building(bool& flag) : flag(flag) { flag = true; }
    ~Building() { flag = false; }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

private:
    bool& flag;
};

}  // namespace

tgUInt8 tgTechGraphList::generation = 1;

tgTechGraphList::~tgTechGraphList() {}

// ---------------------------------------------------------------- references

tgTechRefList::~tgTechRefList() {}

const tgTechDataArray& tgTechRefList::getTechDataList()
{
    if (isStale() && !building)
        buildLists();
    return techDataList;
}

const tgTechHeaderDataArray& tgTechRefList::getTechHeaderList()
{
    if (isStale() && !building)
        buildLists();
    return techHeaderList;
}

bool tgTechRefList::contains(const tgTechData* tech)
{
    const tgTechDataArray& list = getTechDataList();
    for (tgUInt4 i = 0; i < list.getNumElements(); i++)
        if (list[i] == tech)
            return true;
    return false;
}

void tgTechRefList::buildLists()
{
    Building mark(building);
    techHeaderList.setNumElements(0);
    std::unordered_set<tgTechHeaderData, HeaderKey> seen;
    if (tgTechHeaderTbl* tbl = owner->getHeaderTbl(0)) {
        const tgTechHeaderDataArray& direct = tbl->getOrderedList();
        for (tgUInt4 d = 0; d < direct.getNumElements(); d++) {
            const tgTechHeaderData h = direct[d];
            if (seen.insert(h).second)
                add(techHeaderList, h);
            tgTechData* ref = h.tbl->getBoundTech(h.index);
            if (!ref || ref == owner)
                continue;
            // A list being built further up the walk would be a cycle; the
            // binding rules keep graphs free of them, and nothing is taken
            // from such a list.
            tgTechRefList& refs = ref->getRefList();
            if (refs.building)
                continue;
            const tgTechHeaderDataArray& more = refs.getTechHeaderList();
            for (tgUInt4 k = 0; k < more.getNumElements(); k++)
                if (seen.insert(more[k]).second)
                    add(techHeaderList, more[k]);
        }
    }
    techDataList.setNumElements(0);
    add(techDataList, owner);
    std::unordered_set<const tgTechData*> techs{owner};
    for (tgUInt4 k = 0; k < techHeaderList.getNumElements(); k++) {
        const tgTechHeaderData& h = techHeaderList[k];
        tgTechData* bound = h.tbl->getBoundTech(h.index);
        if (bound && techs.insert(bound).second)
            add(techDataList, bound);
    }
    built();
}

// ---------------------------------------------------------------- users

tgTechUsedInList::~tgTechUsedInList() {}

const tgTechDataArray& tgTechUsedInList::getTechDataList()
{
    if (isStale() && !building)
        buildLists();
    return techDataList;
}

const tgTechDataArray& tgTechUsedInList::getLeaves()
{
    if (isStale() && !building)
        buildLists();
    return leaves;
}

void tgTechUsedInList::buildLists()
{
    Building mark(building);
    techDataList.setNumElements(0);
    for (tgTechHeaderData h(owner->getUsedInHeaders().getHeadTbl(), owner->getUsedInHeaders().getHeadIndex());
         !h.isNull(); h = tgTechHeaderList::nextOf(h))
        add(techDataList, h.tbl->getTechData());
    const tgUInt4 direct = techDataList.getNumElements();
    std::unordered_set<const tgTechData*> techs;
    for (tgUInt4 k = 0; k < direct; k++)
        techs.insert(techDataList[k]);
    for (tgUInt4 k = 0; k < direct; k++) {
        tgTechUsedInList& users = techDataList[k]->getUsedInList();
        if (users.building)
            continue;
        const tgTechDataArray& more = users.getTechDataList();
        for (tgUInt4 m = 0; m < more.getNumElements(); m++)
            if (techs.insert(more[m]).second)
                add(techDataList, more[m]);
    }
    leaves.setNumElements(0);
    if (techDataList.getNumElements() == 0) {
        add(leaves, owner);
    } else {
        for (tgUInt4 k = 0; k < techDataList.getNumElements(); k++) {
            tgTechUsedInList& users = techDataList[k]->getUsedInList();
            if (!users.building && users.getTechDataList().getNumElements() == 0)
                add(leaves, techDataList[k]);
        }
    }
    built();
}

}  // namespace Tesselgrid_4
