#include "tgType.h"

#include "tgException.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

// Position of the first entry equal to name (exact, case-sensitive), or count
// when there is none. Name lookups serve user input and file reading only, so
// a linear scan is enough.
tgUInt4 findName(const tgString* table, tgUInt4 count, const tgString& name)
{
    for (tgUInt4 i = 0; i < count; ++i) {
        if (table[i] == name) {
            return i;
        }
    }
    return count;
}

// The tables are built on first use (guarded, so concurrent first callers see
// one complete table) and live until process exit.
#define TG_NAME_ENTRY(stem) tgString(#stem),
#define TG_NAME_ENTRY_N(stem, text) tgString(text),

const tgString* objectTypeNames()
{
    static const tgString names[] = {TG_OBJECT_TYPE_LIST(TG_NAME_ENTRY, TG_NAME_ENTRY_N)};
    static_assert(sizeof names / sizeof names[0] == tgType::numTypes);
    return names;
}

const tgString* abstractTypeNames()
{
    static const tgString names[] = {TG_ABSTRACT_TYPE_LIST(TG_NAME_ENTRY, TG_NAME_ENTRY_N)};
    static_assert(sizeof names / sizeof names[0] == tgAbstractType::numTypes);
    return names;
}

constexpr tgUInt4 numDBTypes = 6;
constexpr tgUInt4 numSpecialDBTypes = 2;

const tgString* dbTypeNames()
{
    static const tgString names[] = {"Design", "Tech", "Lib", "Wafer", "Session", "DMData"};
    static_assert(sizeof names / sizeof names[0] == numDBTypes);
    return names;
}

// Indexed by the complement of the value: -1 gives entry 0, -2 entry 1.
const tgString* specialDBTypeNames()
{
    static const tgString names[] = {"Base", "Future"};
    static_assert(sizeof names / sizeof names[0] == numSpecialDBTypes);
    return names;
}

constexpr tgUInt4 numCategories = 18;

const tgString* categoryNames()
{
    static const tgString names[] = {TG_CATEGORY_LIST(TG_NAME_ENTRY)};
    static_assert(sizeof names / sizeof names[0] == numCategories);
    return names;
}

constexpr tgUInt4 numDataModelModTypes = 4;

const tgString* dataModelModTypeNames()
{
    static const tgString names[] = {TG_DATA_MODEL_MOD_TYPE_LIST(TG_NAME_ENTRY)};
    static_assert(sizeof names / sizeof names[0] == numDataModelModTypes);
    return names;
}

#undef TG_NAME_ENTRY
#undef TG_NAME_ENTRY_N

// The entry of a value, or an internal error for a value outside the table
// (such a value can only come from an unchecked conversion).
const tgString& entryOf(const tgString* table, tgUInt4 count, tgUInt4 index, int line)
{
    if (index >= count) {
        throw tgError(tgcInternalError, "value within its name table", "tgType", line);
    }
    return table[index];
}

// The value of a name, or tgError msgId when it is not in the table.
tgUInt4 valueOf(const tgString* table, tgUInt4 count, const tgString& name, unsigned int msgId)
{
    tgUInt4 index = findName(table, count, name);
    if (index == count) {
        throw tgError(msgId);
    }
    return index;
}

}  // namespace

tgUInt4 tgAbstractValidatorBase::descendants[tgAbstractType::numTypes * tgType::numTypes];

// tgType

tgType::tgType(const tgString& name)
    : value(static_cast<tgTypeEnum>(
          valueOf(objectTypeNames(), numTypes, name, tgcInvalidObjectTypeName)))
{
}

const tgString& tgType::getName() const
{
    return entryOf(objectTypeNames(), numTypes, static_cast<tgUInt4>(value), __LINE__);
}

// tgAbstractType

tgAbstractType::tgAbstractType(const tgString& name)
    : value(static_cast<tgAbstractTypeEnum>(
          valueOf(abstractTypeNames(), numTypes, name, tgcInvalidObjectTypeName)))
{
}

const tgString& tgAbstractType::getName() const
{
    return entryOf(abstractTypeNames(), numTypes, static_cast<tgUInt4>(value), __LINE__);
}

// tgManagedType

tgManagedType::tgManagedType(const tgString& name)
{
    tgUInt4 index = findName(objectTypeNames(), tgType::numTypes, name);
    if (index != tgType::numTypes) {
        value = index;
        return;
    }
    value = abstractBit |
            valueOf(abstractTypeNames(), tgAbstractType::numTypes, name, tgcInvalidObjectTypeName);
}

const tgString& tgManagedType::getName() const
{
    if (isConcrete()) {
        return tgType(static_cast<tgTypeEnum>(value)).getName();
    }
    return tgAbstractType(static_cast<tgAbstractTypeEnum>(value & ~abstractBit)).getName();
}

tgType tgManagedType::getConcreteType() const
{
    if (!isConcrete()) {
        throw tgError(tgcInvalidConcreteType);
    }
    return tgType(static_cast<tgTypeEnum>(value));
}

tgAbstractType tgManagedType::getAbstractType() const
{
    if (isConcrete()) {
        throw tgError(tgcInvalidAbstractType);
    }
    return tgAbstractType(static_cast<tgAbstractTypeEnum>(value & ~abstractBit));
}

bool tgManagedType::isValid(tgType t) const
{
    tgUInt4 type = static_cast<tgTypeEnum>(t);
    if (isConcrete()) {
        return type == value;
    }
    if (type >= tgType::numTypes) {
        return false;
    }
    tgUInt4 abstractIndex = value & ~abstractBit;
    if (abstractIndex == tgcObjectType) {
        // Every object type except Unknown is an object.
        return type != tgcUnknownType;
    }
    if (abstractIndex >= tgAbstractType::numTypes) {
        return false;
    }
    return tgAbstractValidatorBase::descendants[abstractIndex * tgType::numTypes + type] != 0;
}

// tgDBType

tgDBType::tgDBType(const tgString& name)
{
    tgUInt4 index = findName(dbTypeNames(), numDBTypes, name);
    if (index != numDBTypes) {
        value = static_cast<tgDBTypeEnum>(index);
        return;
    }
    index = valueOf(specialDBTypeNames(), numSpecialDBTypes, name, tgcInvalidDBTypeName);
    value = static_cast<tgDBTypeEnum>(~static_cast<tgInt4>(index));
}

const tgString& tgDBType::getName() const
{
    tgInt4 v = value;
    if (v < 0) {
        return entryOf(specialDBTypeNames(), numSpecialDBTypes, static_cast<tgUInt4>(~v), __LINE__);
    }
    return entryOf(dbTypeNames(), numDBTypes, static_cast<tgUInt4>(v), __LINE__);
}

// tgCategory

tgCategory::tgCategory(const tgString& name)
    : value(static_cast<tgCategoryEnum>(
          valueOf(categoryNames(), numCategories, name, tgcInvalidCategoryName)))
{
}

const tgString& tgCategory::getName() const
{
    return entryOf(categoryNames(), numCategories, static_cast<tgUInt4>(value), __LINE__);
}

// tgDataModelModType

tgDataModelModType::tgDataModelModType(const tgString& name)
    : value(static_cast<tgDataModelModTypeEnum>(valueOf(
          dataModelModTypeNames(), numDataModelModTypes, name, tgcInvalidDataModelModTypeName)))
{
}

const tgString& tgDataModelModType::getName() const
{
    return entryOf(dataModelModTypeNames(), numDataModelModTypes, static_cast<tgUInt4>(value),
                   __LINE__);
}

}  // namespace Tesselgrid_4
