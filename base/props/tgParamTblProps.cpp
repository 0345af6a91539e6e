// Parameter chains turned into properties of an owner and back, and chains
// matched by name.
#include <vector>

#include "tgDatabase.h"
#include "tgParamNameMap.h"
#include "tgParamTbl.h"
#include "tgPropTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

std::vector<tgUInt4> propsOf(tgPropTbl* props, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain)
{
    std::vector<tgUInt4> v;
    for (tgUInt4 p = props->findFirst(owner, ownerTbl, domain); p != tgNullIndex; p = props->getNext(p))
        v.push_back(p);
    return v;
}

// The array emptied, with storage for exactly n elements.
void rebuild(tgParamArray& params, tgUInt4 n)
{
    params.setNumElements(0);
    params.resize(0);
    params.resize(n);
}

// The next element to fill, growing the array when a caller gave too little
// room.
tgParam& slot(tgParamArray& params, tgUInt4 k)
{
    if (k >= params.getSize())
        params.resize(k + 1);
    params.setNumElements(k + 1);
    return params[k];
}

}  // namespace

int tgParamTbl::hasMatchingType(tgUInt4 i, tgPropTbl* props, tgUInt4 p) const
{
    return tgPropTbl::getParamSubType(getKind(i)) == props->getSubType(p) ? 1 : 0;
}

void tgParamTbl::getParamFromProp(tgPropTbl* props, tgUInt4 p, tgParam& param)
{
    props->getPropSubTbl(props->getSubType(p))->getParam(p, param);
    param.setName(props->getStrings()->getText(props->getName(p)));
}

tgUInt4 tgParamTbl::updateProp(tgUInt4 i, tgPropTbl* props, tgUInt4 p, int flag)
{
    if (!hasMatchingType(i, props, p)) {
        props->destroy(p, flag);
        return tgNullIndex;
    }
    tgParam param;
    getParam(i, param);
    props->getPropSubTbl(props->getSubType(p))->updateFromParam(p, param, flag);
    return p;
}

void tgParamTbl::convertToProps(tgUInt4 first, tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, int flag)
{
    tgPropTbl* props = tgPropTbl::get(database);
    for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i)) {
        if (!isGiven(i))
            continue;
        tgUInt4 p = props->find(owner, ownerType, domain, getName(i), 0);
        if (p != tgNullIndex && updateProp(i, props, p, flag) != tgNullIndex)
            continue;
        tgParam param;
        getParam(i, param);
        props->getPropSubTbl(tgPropTbl::getParamSubType(getKind(i)))
            ->createFromParam(owner, ownerType, domain, param, flag);
    }
}

void tgParamTbl::convertFromProps(tgUInt4 owner, tgUInt4 ownerType, tgDatabase* db, tgDomain domain, tgUInt4 first,
                                  tgParamArray& params, int flag)
{
    tgPropTbl* props = tgPropTbl::get(db);
    std::vector<tgUInt4> list = propsOf(props, owner, ownerType, domain);
    rebuild(params, static_cast<tgUInt4>(list.size()));
    tgUInt4 k = 0;
    for (tgUInt4 p : list) {
        tgUInt8 name = getStrings()->find(props->getStrings()->getText(props->getName(p)));
        tgUInt4 i = find(first, name);
        if (i == tgNullIndex)
            continue;
        if (hasMatchingType(i, props, p))
            getParamFromProp(props, p, slot(params, k++));
        props->destroy(p, flag);
    }
    params.setNumElements(k);
}

void tgParamTbl::convertFromProps(tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, const tgParamNameMap& map,
                                  tgParamArray& params)
{
    tgPropTbl* props = tgPropTbl::get(database);
    tgUInt4 k = 0;
    for (tgUInt4 p : propsOf(props, owner, ownerType, domain)) {
        tgUInt4 i = map.find(props->getName(p));
        if (i != tgNullIndex && hasMatchingType(i, props, p))
            getParamFromProp(props, p, slot(params, k++));
    }
    params.setNumElements(k);
}

void tgParamTbl::destroyProps(tgUInt4 owner, tgUInt4 ownerType, tgDomain domain, const tgParamNameMap& map, int flag)
{
    tgPropTbl* props = tgPropTbl::get(database);
    for (tgUInt4 p : propsOf(props, owner, ownerType, domain))
        if (map.contains(props->getName(p)))
            props->destroy(p, flag);
}

void tgParamTbl::buildParamMap(tgUInt4 first, int all, tgParamNameMap& map) const
{
    for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i))
        if (all || isGiven(i))
            map.insert(getName(i), i);
}

void tgParamTbl::matchParams(tgUInt4 first, const tgParamNameMap& map, tgParamNameMap& missing) const
{
    for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i))
        if (isGiven(i) && !map.contains(getName(i)))
            missing.insert(getName(i), i);
}

void tgParamTbl::matchParams(tgUInt4 first, const tgParamNameMap& map, tgParamNameMap& missing,
                             tgParamNameMap& remaining, tgParamArray& params) const
{
    remaining = map;
    tgUInt4 k = 0;
    params.setNumElements(0);
    for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i)) {
        if (!isGiven(i))
            continue;
        tgUInt4 e = remaining.find(getName(i));
        if (e != tgNullIndex && getKind(e) == getKind(i)) {
            getParam(i, slot(params, k++));
            remaining.remove(getName(i));
        } else {
            missing.insert(getName(i), i);
        }
    }
    params.setNumElements(k);
}

void tgParamTbl::getParams(const tgParamNameMap* map, tgParamArray& params) const
{
    rebuild(params, map->getCount());
    params.setNumElements(map->getCount());
    tgUInt4 k = 0;
    tgUInt8 name;
    tgUInt4 entry;
    for (tgParamNameMap::Iter it = map->begin(); it.getNext(name, entry);)
        getParam(entry, params[k++]);
}

}  // namespace Tesselgrid_4
