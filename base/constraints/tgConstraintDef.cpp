#include "tgConstraintDef.h"

#include <string>

#include "tgBaseMsgs.h"
#include "tgConstraintDefDBTbl.h"
#include "tgConstraintDefTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgString.h"
#include "tgStringTbl.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

namespace {

// The built-in definition of a type, null when the application's data-model
// revision did not register it.
template <class H, class W>
H* getBuiltInDef(tgConstraintDefSubTypeEnum subType, W type)
{
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    W::validate(type);
    const tgUInt4 i = st->getBuiltIn(subType, static_cast<tgUInt4>(static_cast<typename W::Enum>(type)));
    return i == tgNullIndex ? nullptr : static_cast<H*>(st->getObject(i));
}

// An application definition of the sub-type in the session.
template <class H>
H* createDef(tgConstraintDefSubTypeEnum subType, const tgString& name, const tgSubset<tgType>& valueTypes,
             const tgSubset<tgType>& objectTypes, const tgSubset<tgDBType>& dbTypes, tgUInt4 attr)
{
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    if (st->find(name) != tgNullIndex)
        throw tgError(tgcConstraintDefExists);
    for (tgUInt4 k = 0; k < valueTypes.getNumElements(); k++) {
        const tgUInt4 t = static_cast<tgUInt4>(static_cast<tgTypeEnum>(valueTypes[k]));
        if (t < tgType::numTypes && tgValueSubType::validTypes[t])
            continue;
        // Numbers beyond the type table have no name: the number stands in.
        if (t >= tgType::numTypes)
            throw tgError(tgcInvalidValue, std::to_string(t).c_str());
        throw tgError(tgcInvalidValue, tgType(static_cast<tgTypeEnum>(t)).getName().getData());
    }
    const tgStringRef ref = st->getDatabase()->createStringTbl()->add(name);
    const tgUInt4 i = st->subTbl(subType)->createInSession(ref, valueTypes, objectTypes, dbTypes, attr);
    return static_cast<H*>(st->getObject(i));
}

}  // namespace

tgConstraintDef* tgConstraintDef::find(const tgString& name)
{
    tgConstraintDefTbl* st = tgConstraintDefTbl::get();
    const tgUInt4 i = st->find(name);
    return i == tgNullIndex ? nullptr : static_cast<tgConstraintDef*>(st->getObject(i));
}

tgBaseConstraintDefTbl* tgConstraintDef::getDefTbl() const
{
    return static_cast<tgBaseConstraintDefTbl*>(getDataTbl());
}

void tgConstraintDef::checkHandle() const
{
    const tgUInt4 t = getTypeNumber();
    if (t >= tgType::numTypes || !tgConstraintDefSubType::validTypes[t])
        throw tgError(tgcInvalidConstraintDef, "invalid Tesselgrid");
}

void tgConstraintDef::getName(tgString& name) const { getDefTbl()->getName(getIndex(), name); }

void tgConstraintDef::getValueTypes(tgSubset<tgType>& types) const { getDefTbl()->getValues(getIndex(), types); }

void tgConstraintDef::getObjectTypes(tgSubset<tgType>& types) const { getDefTbl()->getObjects(getIndex(), types); }

void tgConstraintDef::getDatabaseTypes(tgSubset<tgDBType>& types) const
{
    getDefTbl()->getDBs(getIndex(), types);
}

void tgConstraintDef::addObjectTypes(tgSubset<tgType>& types) { getDefTbl()->addObjects(getIndex(), types); }

void tgConstraintDef::addDBTypes(tgSubset<tgDBType>& types) { getDefTbl()->addDBs(getIndex(), types); }

bool tgConstraintDef::isBuiltIn() const { return getDefTbl()->isBuiltIn(getIndex()); }

void tgConstraintDef::destroy()
{
    checkHandle();
    tgBaseConstraintDefTbl* t = getDefTbl();
    const tgUInt4 i = getIndex();
    if (t->isBuiltIn(i))
        throw tgError(tgcUnableToDestroyBuiltInType);
    if (t->getRefCount(i))
        throw tgError(tgcConstraintDefHasReference);
    if (tgDatabase::hasOpenDatabaseWithUndo())
        throw tgError(tgcCannotDestroyDefUndo);
    t->destroy(i);
}

void tgConstraintDef::remove(tgObject* object)
{
    checkHandle();
    tgConstraintDefDBTbl* t = tgConstraintDefDBTbl::get(object->getPageDatabase(), 0);
    if (!t)
        return;
    const tgUInt4 j = t->findDefIndex(getIndex());
    if (j == tgNullIndex)
        return;
    if (t->getRefCount(j))
        throw tgError(tgcConstraintDefHasReference);
    t->destroy(j);
}

// ---------------------------------------------------------------- kinds

tgSimpleConstraintDef* tgSimpleConstraintDef::get(tgSimpleConstraintType type)
{
    return getBuiltInDef<tgSimpleConstraintDef>(tgcSimpleConstraintDefSubType, type);
}

tgSimpleConstraintDef* tgSimpleConstraintDef::create(const tgString& name, const tgSubset<tgType>& valueTypes,
                                                     const tgSubset<tgType>& objectTypes,
                                                     const tgSubset<tgDBType>& dbTypes)
{
    return createDef<tgSimpleConstraintDef>(tgcSimpleConstraintDefSubType, name, valueTypes, objectTypes, dbTypes, 0);
}

tgLayerConstraintDef* tgLayerConstraintDef::get(tgLayerConstraintType type)
{
    return getBuiltInDef<tgLayerConstraintDef>(tgcLayerConstraintDefSubType, type);
}

tgLayerConstraintDef* tgLayerConstraintDef::create(const tgString& name, const tgSubset<tgType>& valueTypes,
                                                   const tgSubset<tgType>& objectTypes,
                                                   const tgSubset<tgDBType>& dbTypes)
{
    return createDef<tgLayerConstraintDef>(tgcLayerConstraintDefSubType, name, valueTypes, objectTypes, dbTypes, 0);
}

tgLayerPairConstraintDef* tgLayerPairConstraintDef::get(tgLayerPairConstraintType type)
{
    return getBuiltInDef<tgLayerPairConstraintDef>(tgcLayerPairConstraintDefSubType, type);
}

tgLayerPairConstraintDef* tgLayerPairConstraintDef::create(const tgString& name, const tgSubset<tgType>& valueTypes,
                                                           const tgSubset<tgType>& objectTypes,
                                                           const tgSubset<tgDBType>& dbTypes, int symmetric)
{
    return createDef<tgLayerPairConstraintDef>(tgcLayerPairConstraintDefSubType, name, valueTypes, objectTypes,
                                               dbTypes, symmetric ? 1 : 0);
}

bool tgLayerPairConstraintDef::isSymmetric() const
{
    const auto* s = static_cast<tgLayerPairConstraintDefTbl*>(getDefTbl()->subTbl(tgcLayerPairConstraintDefSubType));
    return s->isSymmetric(getIndex()) != 0;
}

tgLayerArrayConstraintDef* tgLayerArrayConstraintDef::get(tgLayerArrayConstraintType type)
{
    return getBuiltInDef<tgLayerArrayConstraintDef>(tgcLayerArrayConstraintDefSubType, type);
}

tgLayerArrayConstraintDef* tgLayerArrayConstraintDef::create(const tgString& name,
                                                             const tgSubset<tgType>& valueTypes,
                                                             const tgSubset<tgType>& objectTypes,
                                                             const tgSubset<tgDBType>& dbTypes, unsigned int numLayers)
{
    return createDef<tgLayerArrayConstraintDef>(tgcLayerArrayConstraintDefSubType, name, valueTypes, objectTypes,
                                                dbTypes, numLayers);
}

unsigned int tgLayerArrayConstraintDef::getNumLayers() const
{
    const auto* s =
        static_cast<tgLayerArrayConstraintDefTbl*>(getDefTbl()->subTbl(tgcLayerArrayConstraintDefSubType));
    return s->getNumLayers(getIndex());
}

}  // namespace Tesselgrid_4
