#include "tgLayer.h"

#include "tgDatabase.h"
#include "tgLayerTbl.h"
#include "tgException.h"
#include "tgValueTbl.h"
#include "tgValue.h"
#include "tgPhysicalLayerTbl.h"
#include "tgStringTbl.h"
#include "tgTech.h"
#include "tgTechData.h"
#include "tgTechError.h"

namespace Tesselgrid_4 {

namespace {

// The technology database behind a handle (base errors 10 / 12; 2054 for
// another kind of database), null for a null handle.
tgTechData* techOf(const tgTech* tech)
{
    if (!tech)
        return nullptr;
    tgDatabase* db = tgDatabase::ofDatabaseHandle(tech);
    if (db->getType() != tgcTechDBType)
        throw tgTechError(tgcInvalidTechObject);
    return static_cast<tgTechData*>(db);
}

bool isLayerType(tgUInt4 t) { return t >= tgcPhysicalLayerType && t <= tgcSizedLayerType; }

// The table of a live layer handle (2012 otherwise; physical: exactly a
// physical layer).
tgLayerTbl* tableOf(const tgLayer* l, bool physical = false)
{
    const tgObject* o = l;
    if (!o || !o->isValid() ||
        (physical ? o->getTypeNumber() != tgcPhysicalLayerType : !isLayerType(o->getTypeNumber())))
        throw tgTechError(tgcInvalidLayer, "invalid Tesselgrid");
    return static_cast<tgLayerTbl*>(o->getDataTbl());
}

// The getters read the handle's table without a check.
tgLayerTbl* tableOfUnchecked(const tgLayer* l) { return static_cast<tgLayerTbl*>(l->getDataTbl()); }

tgLayer* handleOf(tgLayerTbl* tbl, tgUInt4 i)
{
    return tbl && i != tgNullIndex ? static_cast<tgLayer*>(tbl->getObject(i)) : nullptr;
}

tgPhysicalLayer* physicalOf(tgLayer* l)
{
    const tgObject* o = l;
    return o && o->getTypeNumber() == tgcPhysicalLayerType ? static_cast<tgPhysicalLayer*>(l) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- look-ups

tgLayer* tgLayer::find(const tgTech* tech, const tgString& name, int local)
{
    tgTechData* t = techOf(tech);
    if (!t)
        return nullptr;
    tgLayerTbl* tbl = local ? tgLayerTbl::find(t) : static_cast<tgLayerTbl*>(t->getFirstTblInGraph(tgLayerTbl::dataType));
    if (!tbl)
        return nullptr;
    const tgLayerCacheTbl& c = tbl->getLayerCacheTbl();
    const tgUInt4 e = c.find(name);
    if (e == tgNullIndex || (local && c.getObjectTbl(e) != tbl))
        return nullptr;
    return handleOf(const_cast<tgLayerTbl*>(static_cast<const tgLayerTbl*>(c.getObjectTbl(e))), c.getObjectIndex(e));
}

tgLayer* tgLayer::find(const tgTech* tech, unsigned number, int local)
{
    tgTechData* t = techOf(tech);
    if (!t)
        return nullptr;
    tgUInt4 index = tgNullIndex;
    tgLayerTbl* tbl = nullptr;
    int conflict = 0;
    tgLayerTbl::find(t, number, index, tbl, conflict, local);
    return handleOf(tbl, index);
}

tgPhysicalLayer* tgPhysicalLayer::find(const tgTech* tech, const tgString& name, int local)
{
    return physicalOf(tgLayer::find(tech, name, local));
}

tgPhysicalLayer* tgPhysicalLayer::find(const tgTech* tech, unsigned number, int local)
{
    return physicalOf(tgLayer::find(tech, number, local));
}

// ---------------------------------------------------------------- layers

unsigned tgLayer::getNumber() const { return tableOfUnchecked(this)->getNumber(getIndex()); }

void tgLayer::getName(tgString& name) const { tableOfUnchecked(this)->getName(getIndex(), name); }

namespace {

enum DensityEnum : tgUInt4 { peakAC = 0, avgAC = 1, rmsAC = 2, avgDC = 3 };

tgValue* densityOf(const tgLayer* l, DensityEnum k)
{
    tgLayerTbl* tbl = tableOfUnchecked(l);
    const tgUInt4 v = tbl->getDensity(l->getIndex(), k);
    return v == tgNullIndex ? nullptr : tgValueTbl::get(tbl->getTechData())->getValue(v);
}

void setDensityOf(tgLayer* l, DensityEnum k, tgValue* value)
{
    tgLayerTbl* tbl = tableOf(l);
    tgUInt4 index = tgNullIndex;
    if (value) {
        if (!tgValue::isValueHandle(value))
            throw tgError(tgcInvalidValue, "invalid Tesselgrid");
        if (value->getValueTbl()->getDatabase() != tbl->getTechData())
            throw tgError(tgcValueNotInSameDatabase);
        if (value->isOwned())
            throw tgError(tgcValueAlreadyOwned);
        const tgUInt4 sub = value->getSubType();
        if (k == avgDC ? sub != tgcFltValueSubType && sub != tgcIntFltTblValueSubType
                       : sub != tgcFltValueSubType && sub != tgcFlt1DTblValueSubType && sub != tgcFltIntFltTblValueSubType)
            throw tgTechError(k == avgDC ? tgcInvalidDCCurrentDensityValue : tgcInvalidACCurrentDensityValue);
        index = value->getIndex();
    }
    tbl->setDensity(l->getIndex(), k, index);
}

}  // namespace

tgValue* tgLayer::getPeakACCurrentDensity() const { return densityOf(this, peakAC); }
tgValue* tgLayer::getAvgACCurrentDensity() const { return densityOf(this, avgAC); }
tgValue* tgLayer::getRmsACCurrentDensity() const { return densityOf(this, rmsAC); }
tgValue* tgLayer::getAvgDCCurrentDensity() const { return densityOf(this, avgDC); }
void tgLayer::setPeakACCurrentDensity(tgValue* value) { setDensityOf(this, peakAC, value); }
void tgLayer::setAvgACCurrentDensity(tgValue* value) { setDensityOf(this, avgAC, value); }
void tgLayer::setRmsACCurrentDensity(tgValue* value) { setDensityOf(this, rmsAC, value); }
void tgLayer::setAvgDCCurrentDensity(tgValue* value) { setDensityOf(this, avgDC, value); }

void tgLayer::setNumber(unsigned number)
{
    tgLayerTbl* tbl = tableOf(this);
    if (!tbl->validateNumber(number))
        throw tgTechError(tgcLayerNumberExists, static_cast<int>(number));
    tbl->setNumber(getIndex(), number);
}

void tgLayer::setName(const tgString& name)
{
    tgLayerTbl* tbl = tableOf(this);
    tbl->setName(getIndex(), tbl->validateName(name));
}

void tgLayer::destroy() { tableOf(this)->destroy(getIndex()); }

// ---------------------------------------------------------------- physical layers

tgPhysicalLayer* tgPhysicalLayer::create(tgTech* tech, const tgString& name, unsigned number, tgMaterial material,
                                         unsigned maskNumber)
{
    tgTechData* t = techOf(tech);
    if (!t)
        throw tgTechError(tgcInvalidTechObject);
    tgLayerTbl* tbl = static_cast<tgLayerTbl*>(t->createDataTbl(tgLayerTbl::dataType));
    if (!tbl->validateNumber(number))
        throw tgTechError(tgcLayerNumberExists, static_cast<int>(number));
    const tgStringRef ref = tbl->validateName(name);
    const tgUInt4 i = tbl->getPhysicalTbl()->create(number, ref, material, maskNumber);
    return static_cast<tgPhysicalLayer*>(handleOf(tbl, i));
}

tgMaterial tgPhysicalLayer::getMaterial() const
{
    return tgMaterial(static_cast<tgMaterialEnum>(tableOfUnchecked(this)->getPhysicalTbl()->getMaterial(getIndex())));
}

tgPrefRoutingDir tgPhysicalLayer::getPrefRoutingDir() const
{
    return tgPrefRoutingDir(
        static_cast<tgPrefRoutingDirEnum>(tableOfUnchecked(this)->getPhysicalTbl()->getPrefRoutingDir(getIndex())));
}

unsigned tgPhysicalLayer::getMaskNumber() const
{
    return tableOfUnchecked(this)->getPhysicalTbl()->getMaskNumber(getIndex());
}

unsigned tgPhysicalLayer::getManufacturingGrid() const
{
    tgLayerTbl* tbl = tableOfUnchecked(this);
    const tgUInt4 grid = tbl->getPhysicalTbl()->getManufacturingGrid(getIndex());
    return grid != tgNullIndex ? grid : tbl->getTechData()->getDefaultManufacturingGrid(0);
}

tgPhysicalLayer* tgPhysicalLayer::getLayerAbove(tgMaterial material) const
{
    tgLayerTbl* tbl = tableOfUnchecked(this);
    return static_cast<tgPhysicalLayer*>(handleOf(tbl, tbl->getPhysicalTbl()->getLayerAbove(getIndex(), material)));
}

tgPhysicalLayer* tgPhysicalLayer::getLayerBelow(tgMaterial material) const
{
    tgLayerTbl* tbl = tableOfUnchecked(this);
    return static_cast<tgPhysicalLayer*>(handleOf(tbl, tbl->getPhysicalTbl()->getLayerBelow(getIndex(), material)));
}

namespace {

tgCollection<tgPhysicalLayer, tgPhysicalLayer> nearestLayers(const tgPhysicalLayer* layer, const tgTech* tech,
                                                             tgMaterial material, int local, tgUInt4 kind)
{
    tableOf(layer, true);
    techOf(tech);
    tgString name;
    layer->getName(name);
    if (!tgPhysicalLayer::find(tech, name))
        throw tgTechError(tgcLayerNotInReferencedTech, name.getData());
    return tgCollection<tgPhysicalLayer, tgPhysicalLayer>(layer, tgLayerTbl::dataType, layer->getDomain(),
                                                          tgcOwnerCollType, kind | (local ? 1 : 0),
                                                          tgUInt4(tgMaterialEnum(material)), tech);
}

}  // namespace

tgCollection<tgPhysicalLayer, tgPhysicalLayer> tgPhysicalLayer::getLayerAbove(const tgTech* tech, tgMaterial material,
                                                                              int local) const
{
    return nearestLayers(this, tech, material, local, tgLayerTbl::aboveIterKind);
}

tgCollection<tgPhysicalLayer, tgPhysicalLayer> tgPhysicalLayer::getLayerBelow(const tgTech* tech, tgMaterial material,
                                                                              int local) const
{
    return nearestLayers(this, tech, material, local, tgLayerTbl::belowIterKind);
}

void tgPhysicalLayer::getExcludedLayers(tgLayerNameArray& names) const
{
    tgLayerTbl* tbl = tableOf(this, true);
    tgArray<tgStringRef> refs;
    tbl->getPhysicalTbl()->getExcludedRefs(getIndex(), refs);
    const tgStringTbl* strings = tbl->getNameCol().getStringTbl();
    names.setNumElements(0);
    names.resize(refs.getNumElements());
    for (tgUInt4 k = 0; k < refs.getNumElements(); k++)
        names.append(tgString(strings->getText(refs[k].getValue())));
}

bool tgPhysicalLayer::hasExcludedLayers() const
{
    return tableOfUnchecked(this)->getPhysicalTbl()->hasExcludedLayers(getIndex());
}

void tgPhysicalLayer::setMaterial(tgMaterial material)
{
    tableOf(this, true)->getPhysicalTbl()->setMaterial(getIndex(), material);
}

void tgPhysicalLayer::setPrefRoutingDir(tgPrefRoutingDir dir)
{
    tableOf(this, true)->getPhysicalTbl()->setPrefRoutingDir(getIndex(), dir);
}

void tgPhysicalLayer::setMaskNumber(unsigned maskNumber)
{
    tableOf(this, true)->getPhysicalTbl()->setMaskNumber(getIndex(), maskNumber);
}

void tgPhysicalLayer::setManufacturingGrid(unsigned grid)
{
    tableOf(this, true)->getPhysicalTbl()->setManufacturingGrid(getIndex(), grid);
}

void tgPhysicalLayer::resetManufacturingGrid()
{
    tableOf(this, true)->getPhysicalTbl()->setManufacturingGrid(getIndex(), tgNullIndex);
}

void tgPhysicalLayer::setExcludedLayers(const tgLayerNameArray& names)
{
    for (tgUInt4 k = 0; k < names.getNumElements(); k++)
        for (tgUInt4 j = 0; j < k; j++)
            if (names[j] == names[k])
                throw tgTechError(tgcRepeatedNameInExcludedLayersList, names[k].getData());
    tgPhysicalLayerTbl* phys = tableOf(this, true)->getPhysicalTbl();
    tgArray<tgStringRef> refs;
    phys->validateExcludedLayers(getIndex(), names, refs);
    phys->setExcludedLayers(getIndex(), refs);
}

void tgPhysicalLayer::unsetExcludedLayers() { tableOf(this, true)->getPhysicalTbl()->unsetExcludedLayers(getIndex()); }

}  // namespace Tesselgrid_4
