#include "tgPhysicalLayerTbl.h"

#include <algorithm>

#include "tgFeatureTbl.h"
#include "tgLayerTbl.h"
#include "tgLongMapMemoryLoc.h"
#include "tgStringTbl.h"
#include "tgTechData.h"
#include "tgTechError.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt4 passivationCut = 13;
constexpr tgUInt4 newMaterialFeature = 4;

}  // namespace

tgPhysicalLayerTbl::tgPhysicalLayerTbl(tgDatabase* db)
    : tgSubDataTbl(static_cast<tgIndexBaseMemTbl*>(&masks), 6, tgLayerTbl::firstSubID + tgcPhysicalLayerSubType),
      excluded(db), routingFlags(1)
{
    addMemTbl(masks, maskID, tgColumn::stored);
    addMemTbl(grids, gridID, tgColumn::stored);
    addMemTbl(materials, materialID, tgColumn::stored);
    addMemTbl(layers, layerID, tgColumn::stored);
    addMemTbl(excluded, excludedID, tgColumn::stored);
    routingFlags.setDataTbl(this);
    routingFlags.addFlagsMemTbl(routing, routingID, 1);
    routing.defineFlags(routingFieldID, 0, 3);
}

tgPhysicalLayerTbl::~tgPhysicalLayerTbl() {}

tgLayerTbl* tgPhysicalLayerTbl::getLayerTbl() const { return static_cast<tgLayerTbl*>(getOwner()); }

tgUInt4 tgPhysicalLayerTbl::subOf(tgUInt4 i) const { return getLayerTbl()->getSubIndexMemTbl().get(i); }

tgUInt4 tgPhysicalLayerTbl::create(tgUInt4 number, tgStringRef name, tgUInt4 material, tgUInt4 maskNumber)
{
    tgLayerTbl* lt = getLayerTbl();
    const tgUInt4 i = lt->preCreate(tgcPhysicalLayerSubType, number, name);
    const tgUInt4 s = alloc();
    lt->getSubIndexMemTbl().set(i, s);
    masks.set(s, maskNumber);
    grids.set(s, tgNullIndex);
    materials[s] = static_cast<tgUInt1>(material);
    routing.setField(s, 0, 0);
    layers.set(s, i);
    excluded.set(s, nullptr, 0);
    maskOrderBuilt = false;
    lt->postCreate(i);
    return i;
}

// ---------------------------------------------------------------- setters

void tgPhysicalLayerTbl::setMaterial(tgUInt4 i, tgUInt4 material)
{
    tgLayerTbl* lt = getLayerTbl();
    lt->preModify(i, tgcMaterialLayerModType);
    materials[subOf(i)] = static_cast<tgUInt1>(material);
    lt->postModify(i, tgcMaterialLayerModType);
}

void tgPhysicalLayerTbl::setPrefRoutingDir(tgUInt4 i, tgUInt4 dir)
{
    tgLayerTbl* lt = getLayerTbl();
    lt->preModify(i, tgcPrefRoutingDirLayerModType);
    routing.setField(subOf(i), 0, dir);
    lt->postModify(i, tgcPrefRoutingDirLayerModType);
}

void tgPhysicalLayerTbl::setMaskNumber(tgUInt4 i, tgUInt4 mask)
{
    tgLayerTbl* lt = getLayerTbl();
    lt->preModify(i, tgcMaskNumberLayerModType);
    maskOrderBuilt = false;
    masks.set(subOf(i), mask);
    lt->postModify(i, tgcMaskNumberLayerModType);
}

void tgPhysicalLayerTbl::setManufacturingGrid(tgUInt4 i, tgUInt4 grid)
{
    tgLayerTbl* lt = getLayerTbl();
    lt->preModify(i, tgcManufacturingGridLayerModType);
    grids.set(subOf(i), grid);
    lt->postModify(i, tgcManufacturingGridLayerModType);
}

// ---------------------------------------------------------------- excluded layers

void tgPhysicalLayerTbl::getExcludedRefs(tgUInt4 i, tgArray<tgStringRef>& refs) const
{
    excluded.get(subOf(i), refs);
}

bool tgPhysicalLayerTbl::hasValidExcluded(tgUInt4 s, const tgStringTbl& strings) const
{
    tgArray<tgStringRef> refs;
    excluded.get(s, refs);
    for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
        if (!strings.validateRef(refs[k].getValue()))
            return false;
    return true;
}

bool tgPhysicalLayerTbl::hasExcludedLayers(tgUInt4 i) const { return excluded.getCount(subOf(i)) != 0; }

void tgPhysicalLayerTbl::validateExcludedLayers(tgUInt4 i, const tgArray<tgString>& names,
                                                tgArray<tgStringRef>& refs) const
{
    tgLayerTbl* lt = getLayerTbl();
    tgTechData* tech = lt->getTechData();
    // The tops of the graphs that would see the exclusion.
    auto check = [&](tgTechData* top) {
        if (top->getUsedInList().getTechDataList().getNumElements() != 0)
            return;
        tgLayerTbl* t = static_cast<tgLayerTbl*>(top->getFirstTblInGraph(tgLayerTbl::dataType));
        if (!t)
            return;
        const tgLayerCacheTbl& c = t->getLayerCacheTbl();
        for (tgUInt4 k = 0; k < names.getNumElements(); k++)
            if (c.find(names[k]) != tgNullIndex)
                throw tgTechError(tgcExcludedLayerAlreadyExists, names[k].getData());
    };
    check(tech);
    const tgTechDataArray users(tech->getUsedInList().getTechDataList());
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        check(users[k]);
    (void)i;
    refs.setNumElements(0);
    refs.resize(names.getNumElements());
    tgStringTbl* strings = tech->createStringTbl();
    for (tgUInt4 k = 0; k < names.getNumElements(); k++)
        refs.append(strings->add(names[k]));
}

void tgPhysicalLayerTbl::setExcludedRaw(tgUInt4 i, const tgArray<tgStringRef>& refs)
{
    tgLayerTbl* lt = getLayerTbl();
    tgLayerCacheMgr& cache = lt->getLayerCacheMgr();
    const tgStringTbl* strings = lt->getNameCol().getStringTbl();
    tgArray<tgStringRef> old;
    getExcludedRefs(i, old);
    auto holds = [](const tgArray<tgStringRef>& a, tgStringRef r) {
        for (tgUInt4 k = 0; k < a.getNumElements(); k++)
            if (a[k].getValue() == r.getValue())
                return true;
        return false;
    };
    for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
        if (!holds(old, refs[k]))
            cache.addExcluded(i, strings->getText(refs[k].getValue()));
    for (tgUInt4 k = 0; k < old.getNumElements(); k++)
        if (!holds(refs, old[k]))
            cache.removeExcluded(i, strings->getText(old[k].getValue()));
    excluded.set(subOf(i), refs.getElements(), refs.getNumElements());
}

void tgPhysicalLayerTbl::setExcludedLayers(tgUInt4 i, const tgArray<tgStringRef>& refs)
{
    tgLayerTbl* lt = getLayerTbl();
    lt->preModify(i, tgcSetExcludedLayersModType);
    setExcludedRaw(i, refs);
    lt->postModify(i, tgcSetExcludedLayersModType);
}

void tgPhysicalLayerTbl::unsetExcludedLayers(tgUInt4 i)
{
    tgLayerTbl* lt = getLayerTbl();
    lt->preModify(i, tgcUnsetExcludedLayersModType);
    setExcludedRaw(i, tgArray<tgStringRef>());
    lt->postModify(i, tgcUnsetExcludedLayersModType);
}

// ---------------------------------------------------------------- mask-number order

void tgPhysicalLayerTbl::buildMaskOrder()
{
    maskOrder.clear();
    placeInOrder.assign(numUsed, tgNullIndex);
    for (tgUInt4 s = 0; s < numUsed; s++)
        if (layers.get(s) != tgNullIndex && masks.get(s) != tgNullIndex)
            maskOrder.push_back(s);
    // A strict order: by mask number, then by entry, so that layers of one
    // mask number keep the order they were made in.
    std::sort(maskOrder.begin(), maskOrder.end(), [&](tgUInt4 a, tgUInt4 b) {
        const tgUInt4 ma = masks.get(a), mb = masks.get(b);
        return ma != mb ? ma < mb : a < b;
    });
    for (tgUInt4 k = 0; k < maskOrder.size(); k++)
        placeInOrder[maskOrder[k]] = k;
    maskOrderBuilt = true;
}

tgUInt4 tgPhysicalLayerTbl::nearest(tgUInt4 i, tgUInt4 material, bool above)
{
    const tgUInt4 s = subOf(i);
    const tgUInt4 mask = masks.get(s);
    if (mask == tgNullIndex)
        return tgNullIndex;
    if (!maskOrderBuilt)
        buildMaskOrder();
    const tgUInt4 place = placeInOrder[s];
    const tgUInt4 n = static_cast<tgUInt4>(maskOrder.size());
    for (tgUInt4 k = above ? place + 1 : place; above ? k < n : k-- > 0; above ? k++ : k) {
        const tgUInt4 t = maskOrder[k];
        const tgUInt4 m = masks.get(t);
        if (above ? m <= mask : m >= mask)
            continue;
        if (materials[t] == material)
            return layers.get(t);
    }
    return tgNullIndex;
}

tgUInt4 tgPhysicalLayerTbl::getLayerAbove(tgUInt4 i, tgUInt4 material) { return nearest(i, material, true); }

tgUInt4 tgPhysicalLayerTbl::getLayerBelow(tgUInt4 i, tgUInt4 material) { return nearest(i, material, false); }

// ---------------------------------------------------------------- destruction, features

void tgPhysicalLayerTbl::destroy(tgUInt4 i)
{
    maskOrderBuilt = false;
    // The exclusions leave every cache with the layer.
    if (hasExcludedLayers(i))
        setExcludedRaw(i, tgArray<tgStringRef>());
    layers.set(subOf(i), tgNullIndex);
    tgSubDataTbl::destroy(i);
}

void tgPhysicalLayerTbl::detectFeatures()
{
    tgLayerTbl* lt = getLayerTbl();
    for (tgUInt4 s = 0; s < numUsed; s++) {
        const tgUInt4 i = layers.get(s);
        if (i != tgNullIndex && lt->isLive(i) && materials[s] == passivationCut) {
            tgFeatureDBTbl::recordFeature(lt->getTechData(), newMaterialFeature);
            return;
        }
    }
}

// ---------------------------------------------------------------- undo

void tgPhysicalLayerTbl::saveUndo(tgUInt4 i, tgUInt4 kind, tgUndoData* data)
{
    const tgUInt4 s = subOf(i);
    auto addExcluded = [&] {
        tgArray<tgStringRef> refs;
        getExcludedRefs(i, refs);
        data->addUInt4(refs.getNumElements());
        for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
            data->addUInt8(refs[k].getValue());
    };
    switch (kind) {
    case tgcDestroyLayerModType: {
        tgLayerTbl* lt = getLayerTbl();
        lt->saveUndoData(i, data);
        data->addUInt4(materials[s]);
        data->addUInt4(routing.getField(s, 0));
        data->addUInt4(masks.get(s));
        data->addUInt4(grids.get(s));
        addExcluded();
        break;
    }
    case tgcMaterialLayerModType:
        data->addUInt4(materials[s]);
        break;
    case tgcPrefRoutingDirLayerModType:
        data->addUInt4(routing.getField(s, 0));
        break;
    case tgcMaskNumberLayerModType:
        data->addUInt4(masks.get(s));
        break;
    case tgcManufacturingGridLayerModType:
        data->addUInt4(grids.get(s));
        break;
    case tgcSetExcludedLayersModType:
    case tgcUnsetExcludedLayersModType:
        addExcluded();
        break;
    default:
        break;
    }
}

void tgPhysicalLayerTbl::restoreUndo(tgUInt4 i, tgUInt4 kind, tgUndoMgr* mgr)
{
    tgUndoStack* st = mgr->getRestoreStack();
    auto readExcluded = [&] {
        const tgUInt4 n = st->readUInt4();
        tgArray<tgStringRef> refs(n);
        for (tgUInt4 k = 0; k < n; k++)
            refs.append(tgStringRef(st->readUInt8()));
        return refs;
    };
    switch (kind) {
    case tgcDestroyLayerModType: {
        tgLayerTbl* lt = getLayerTbl();
        // The free lists give the layer its entries back.
        const tgUInt4 layer = lt->preCreateForUndo(tgcPhysicalLayerSubType, mgr);
        const tgUInt4 material = st->readUInt4();
        const tgUInt4 dir = st->readUInt4();
        const tgUInt4 mask = st->readUInt4();
        const tgUInt4 grid = st->readUInt4();
        const tgArray<tgStringRef> refs = readExcluded();
        const tgUInt4 s = alloc();
        lt->getSubIndexMemTbl().set(layer, s);
        masks.set(s, mask);
        grids.set(s, grid);
        materials[s] = static_cast<tgUInt1>(material);
        routing.setField(s, 0, dir);
        layers.set(s, layer);
        excluded.set(s, nullptr, 0);
        maskOrderBuilt = false;
        setExcludedRaw(layer, refs);
        lt->postCreate(layer);
        break;
    }
    case tgcMaterialLayerModType:
        setMaterial(i, st->readUInt4());
        break;
    case tgcPrefRoutingDirLayerModType:
        setPrefRoutingDir(i, st->readUInt4());
        break;
    case tgcMaskNumberLayerModType:
        setMaskNumber(i, st->readUInt4());
        break;
    case tgcManufacturingGridLayerModType:
        setManufacturingGrid(i, st->readUInt4());
        break;
    case tgcSetExcludedLayersModType:
    case tgcUnsetExcludedLayersModType: {
        const tgArray<tgStringRef> refs = readExcluded();
        if (refs.getNumElements() == 0)
            unsetExcludedLayers(i);
        else
            setExcludedLayers(i, refs);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- the routing flags table

void tgPhysicalLayerTbl::resize(tgUInt4 n)
{
    tgSubDataTbl::resize(n);
    routingFlags.setSize(getSize());
}

void tgPhysicalLayerTbl::moveDown(tgUInt4 from, tgUInt4 to)
{
    tgSubDataTbl::moveDown(from, to);
    routingFlags.moveDown(from, to);
}

void tgPhysicalLayerTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgSubDataTbl::readData(toc, loc);
    routingFlags.setSize(getSize());
    const tgUInt4 pos = toc.find(routingFlagsItemID);
    if (pos == tgNullIndex || toc.getOffset(pos) == tgNullIndex8)
        return;
    tgLongMapMemoryLoc at(loc.window, loc.level, loc.offset + toc.getOffset(pos));
    validateOffset(at);
    const tgUInt8 size = toc.getSize(pos);
    routingFlags.readSection(at, size > tgNullIndex8 - at.offset ? tgNullIndex8 : at.offset + size);
}

void tgPhysicalLayerTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    tgSubDataTbl::writeData(loc, toc, s);
    toc.startData(routingFlagsItemID, loc.offset - s);
    routingFlags.write(loc);
    toc.endData(routingFlagsItemID, loc.offset - s);
}

tgUInt8 tgPhysicalLayerTbl::calcDiskSize() const
{
    // The flags item may start 8-aligned.
    return tgSubDataTbl::calcDiskSize() + routingFlags.calcDiskSize() + 8;
}

tgUInt8 tgPhysicalLayerTbl::calcVMSize() const { return tgSubDataTbl::calcVMSize() + routingFlags.calcVMSize(); }

}  // namespace Tesselgrid_4
