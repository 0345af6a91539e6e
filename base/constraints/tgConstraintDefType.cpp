#include "tgConstraintDefType.h"

#include "tgException.h"
#include "tgEnumNames.h"
#include "tgString.h"
#include "tgType.h"

namespace Tesselgrid_4 {

#define TG_CONSTRAINT_TYPE_TEXT(stem, name) name,
const char* const tgSimpleConstraintTypeTraits::texts[numValues] = {
    TG_SIMPLE_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_TEXT)};
const char* const tgLayerConstraintTypeTraits::texts[numValues] = {
    TG_LAYER_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_TEXT)};
const char* const tgLayerPairConstraintTypeTraits::texts[numValues] = {
    TG_LAYER_PAIR_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_TEXT)};
const char* const tgLayerArrayConstraintTypeTraits::texts[numValues] = {
    TG_LAYER_ARRAY_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_TEXT)};
#undef TG_CONSTRAINT_TYPE_TEXT

// The lists and the sizes are kept apart; a list that gains or loses a row
// must not compile until its size follows.
#define TG_CONSTRAINT_TYPE_COUNT(stem, name) +1
static_assert(0 TG_SIMPLE_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_COUNT) == tgSimpleConstraintTypeTraits::numValues);
static_assert(0 TG_LAYER_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_COUNT) == tgLayerConstraintTypeTraits::numValues);
static_assert(0 TG_LAYER_PAIR_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_COUNT) ==
              tgLayerPairConstraintTypeTraits::numValues);
static_assert(0 TG_LAYER_ARRAY_CONSTRAINT_TYPE_LIST(TG_CONSTRAINT_TYPE_COUNT) ==
              tgLayerArrayConstraintTypeTraits::numValues);
#undef TG_CONSTRAINT_TYPE_COUNT

template <class Traits>
const tgString* tgConstraintTypeWrapper<Traits>::initNames()
{
    static const tgString* const names = [] {
        tgString* n = new tgString[Traits::numValues];
        for (tgUInt4 i = 0; i < Traits::numValues; i++)
            n[i] = Traits::texts[i];
        return n;
    }();
    return names;
}

template <class Traits>
tgConstraintTypeWrapper<Traits>::tgConstraintTypeWrapper(const tgString& name)
{
    const tgUInt4 i = tgFindEnumName(initNames(), Traits::numValues, name);
    if (i == Traits::numValues)
        throw tgError(Traits::nameError, name.getData());
    value = static_cast<Enum>(i);
}

template <class Traits>
void tgConstraintTypeWrapper<Traits>::validate(Enum v)
{
    if (static_cast<tgUInt4>(v) >= Traits::numValues)
        throw tgError(Traits::rangeError, static_cast<int>(v));
}

#define TG_CONSTRAINT_TYPE_INSTANCE(Kind, size, nameErr, rangeErr) \
    template class tgConstraintTypeWrapper<tg##Kind##ConstraintTypeTraits>;
TG_CONSTRAINT_TYPE_WRAPPER_LIST(TG_CONSTRAINT_TYPE_INSTANCE)
#undef TG_CONSTRAINT_TYPE_INSTANCE

// ---------------------------------------------------------------- sub-types

const tgUInt4* tgConstraintDefSubType::initTypes()
{
    static const tgUInt4 t[numValues] = {tgcSimpleConstraintDefType, tgcLayerConstraintDefType,
                                         tgcLayerPairConstraintDefType, tgcLayerArrayConstraintDefType};
    return t;
}

const tgUInt4* tgConstraintDefSubType::initValidTypes()
{
    static const tgUInt4* const v = [] {
        tgUInt4* f = new tgUInt4[tgType::numTypes]();
        const tgUInt4* t = initTypes();
        for (tgUInt4 k = 0; k < numValues; k++)
            f[t[k]] = 1;
        return f;
    }();
    return v;
}

const tgUInt4* const tgConstraintDefSubType::types = tgConstraintDefSubType::initTypes();
const tgUInt4* const tgConstraintDefSubType::validTypes = tgConstraintDefSubType::initValidTypes();

}  // namespace Tesselgrid_4
