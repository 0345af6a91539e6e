#include "tgConstraintParamType.h"

#include "tgBaseMsgs.h"
#include "tgException.h"

namespace Tesselgrid_4 {

namespace {

#define TG_CONSTRAINT_PARAM_TYPE_NAME(stem, name, kind) name,
const char* const paramTypeNames[] = {TG_CONSTRAINT_PARAM_TYPE_LIST(TG_CONSTRAINT_PARAM_TYPE_NAME)};
#undef TG_CONSTRAINT_PARAM_TYPE_NAME
static_assert(sizeof(paramTypeNames) / sizeof(paramTypeNames[0]) == tgConstraintParamType::numValues);

// The value of text among n names (first match), or none.
tgUInt4 lookUp(const tgString* names, tgUInt4 n, const tgString& text)
{
    for (tgUInt4 v = 0; v < n; v++)
        if (text == names[v])
            return v;
    return tgNullIndex;
}

// A table of n names, built once and kept for the life of the process.
const tgString* makeNames(const char* const* texts, tgUInt4 n)
{
    tgString* t = new tgString[n];
    for (tgUInt4 v = 0; v < n; v++)
        t[v] = texts[v];
    return t;
}

}  // namespace

// ---------------------------------------------------------------- parameter types

tgString tgConstraintParamType::names[numLeadingNames] = {
    paramTypeNames[0], paramTypeNames[1], paramTypeNames[2], paramTypeNames[3], paramTypeNames[4],
    paramTypeNames[5], paramTypeNames[6], paramTypeNames[7], paramTypeNames[8],
};

const tgString* tgConstraintParamType::initNames()
{
    // The later names are private to this table; the leading nine come from
    // names on every call.
    static tgString* all = new tgString[numValues];
    static const bool later = [] {
        for (tgUInt4 v = numLeadingNames; v < numValues; v++)
            all[v] = paramTypeNames[v];
        return true;
    }();
    (void)later;
    for (tgUInt4 v = 0; v < numLeadingNames; v++)
        all[v] = names[v];
    return all;
}

const tgString& tgConstraintParamType::getName() const
{
    static const tgString* all = initNames();
    return all[value];
}

tgConstraintParamType::tgConstraintParamType(const tgString& name)
{
    const tgUInt4 v = lookUp(&tgConstraintParamType(tgcDistanceConstraintParamType).getName(), numValues, name);
    if (v == tgNullIndex)
        throw tgError(tgcInvalidConstraintParamTypeName, name.getData());
    value = static_cast<tgConstraintParamTypeEnum>(v);
}

// ---------------------------------------------------------------- small enumerations

tgString tgConnectivityType::s_directShapesConnecitivtyOldName;

namespace {

// Older spellings a wrapper also accepts: none, except for the connectivity
// types.
template <class W>
tgUInt4 lookUpOldName(const tgString&)
{
    return tgNullIndex;
}
template <>
tgUInt4 lookUpOldName<tgConnectivityType>(const tgString& text)
{
    return text == "directShapesConnecitivtyType" ? tgUInt4(tgcDirectShapesConnectivityType) : tgNullIndex;
}

}  // namespace

#define TG_PARAM_ENUM_NAME(W, stem, name) name,
#define TG_DEFINE_PARAM_ENUM(W, member, err, NAMES, EXTRA)                              \
    const tgString* tg##W::initNames()                                                  \
    {                                                                                   \
        static const char* const texts[] = {NAMES(TG_PARAM_ENUM_NAME, W)};              \
        static const tgString* table = makeNames(texts, numValues);                     \
        return table;                                                                   \
    }                                                                                   \
    const tgString* tg##W::member = tg##W::initNames();                                 \
    tg##W::tg##W(const tgString& name)                                                  \
    {                                                                                   \
        tgUInt4 v = lookUpOldName<tg##W>(name);                                         \
        if (v == tgNullIndex)                                                           \
            v = lookUp(initNames(), numValues, name);                                   \
        if (v == tgNullIndex)                                                           \
            throw tgError(err, name.getData());                                         \
        value = static_cast<tg##W##Enum>(v);                                            \
    }
TG_CONSTRAINT_PARAM_ENUM_LIST(TG_DEFINE_PARAM_ENUM)
#undef TG_DEFINE_PARAM_ENUM
#undef TG_PARAM_ENUM_NAME

namespace {
// Set after the connectivity names, as the other tables are.
const bool oldNameSet = [] {
    tgConnectivityType::s_directShapesConnecitivtyOldName = "directShapesConnecitivtyType";
    return true;
}();
}  // namespace

}  // namespace Tesselgrid_4
