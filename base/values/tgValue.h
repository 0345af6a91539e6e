// Values: small typed data that live in the value table of a technology,
// design or wafer database and are handed to at most one owner. The handle
// classes hold no data; a value's kind (subtype) and owned flag sit in the
// value table's flags word and its content in the sub-table of its kind
// (tgValueTbl.h).
//
// TG_VALUE_SUBTYPE_LIST is the one list of the thirty kinds. Each row is
// X(subtype, Stem, objectType, dataId, Made): the public class is
// tg<Stem>Value, the type name "<Stem>Value", the sub-table class
// tg<Stem>ValueTbl, the sub-table's item identifier in the database file is
// dataId. Made says who makes the kind's sub-table:
//   Base    - the value table itself; the kind's source defines
//             tgMake<Stem>ValueTbl (declared in tgValueTbl.h);
//   Pending - the value table, but the kind is not in this build yet (its
//             sub-table cannot be made; reads of it are skipped);
//   Tech    - only the technology and design value tables.
// Adding a kind: write its sub-table and maker, then turn its row from
// Pending to Base.
#pragma once

#include "tgObject.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgValueTbl;

#define TG_VALUE_SUBTYPE_LIST(X)                      \
    X(0, Boolean, 218, 513, Base)                     \
    X(1, Int, 219, 514, Base)                         \
    X(2, Flt, 220, 515, Base)                         \
    X(3, LayerArray, 221, 769, Tech)                  \
    X(4, Int1DTbl, 222, 516, Base)                    \
    X(5, Flt1DTbl, 223, 517, Base)                    \
    X(6, Int2DTbl, 224, 518, Base)                    \
    X(7, Flt2DTbl, 225, 519, Base)                    \
    X(8, IntFltTbl, 226, 520, Base)                   \
    X(9, FltIntFltTbl, 227, 521, Base)                \
    X(10, DualInt, 228, 522, Base)                    \
    X(11, DualInt1DTbl, 229, 523, Base)               \
    X(12, BoxArray, 230, 524, Base)                   \
    X(13, ValueArray, 231, 525, Base)                 \
    X(14, ViaDefArray, 232, 770, Tech)                \
    X(15, Layer, 233, 768, Tech)                      \
    X(16, AntennaRatio, 234, 771, Tech)               \
    X(17, AntennaRatioArray, 235, 772, Tech)          \
    X(18, ViaDef2DTbl, 236, 773, Tech)                \
    X(19, UInt8, 264, 526, Base)                      \
    X(20, IntDualIntArrayTbl, 265, 527, Base)         \
    X(21, IntRange, 266, 528, Base)                   \
    X(22, UInt8Range, 267, 529, Base)                 \
    X(23, Purpose, 271, 774, Tech)                    \
    X(24, ViaTopologyArray, 277, 775, Tech)           \
    X(25, ViaTopology2DTbl, 278, 776, Tech)           \
    X(26, String, 279, 530, Base)                     \
    X(27, IntRangeArray, 282, 531, Base)              \
    X(28, IntRangeArray1DTbl, 283, 532, Base)         \
    X(29, IntRangeArray2DTbl, 284, 533, Base)

// Selectors on the Made column: TG_VALUE_IF_BUILT_<Made>(...) keeps its argument for the
// kinds whose sub-table this build makes in the base value table;
// TG_VALUE_IF_BASE_MADE_<Made>(x) also for the pending ones.
#define TG_VALUE_IF_BUILT_Base(...) __VA_ARGS__
#define TG_VALUE_IF_BUILT_Pending(...)
#define TG_VALUE_IF_BUILT_Tech(...)
#define TG_VALUE_IF_BASE_MADE_Base(...) __VA_ARGS__
#define TG_VALUE_IF_BASE_MADE_Pending(...) __VA_ARGS__
#define TG_VALUE_IF_BASE_MADE_Tech(...)

#define TG_VALUE_SUBTYPE_ENUMERATOR(n, Stem, type, id, made) tgc##Stem##ValueSubType = n,
enum tgValueSubTypeEnum { TG_VALUE_SUBTYPE_LIST(TG_VALUE_SUBTYPE_ENUMERATOR) };
#undef TG_VALUE_SUBTYPE_ENUMERATOR

constexpr tgUInt4 tgcNumValueSubTypes = 30;

// What a modification of a value changed, for observers and undo records.
enum tgValueModTypeEnum : int {
    // The whole content, or the first part of a dual kind.
    tgcSetValueModType = 2,
    // The second part of a dual kind.
    tgcSetSecondValueModType = 3,
    // The parts of an antenna-ratio value.
    tgcSetSideValueModType = 4,
    tgcSetGateValueModType = 5,
    tgcSetDiodeValueModType = 6
};

// Codes of undo records that are not modifications.
constexpr tgUInt4 tgcCreateValueUndoCode = 0;
constexpr tgUInt4 tgcDestroyValueUndoCode = 1;

// Subtype and object type tables, built when the library loads.
class tgValueSubType {
public:
    // The object type of each subtype.
    static tgUInt4 types[tgcNumValueSubTypes];
    // Per object type (0 to 286): set for the thirty value types.
    static tgUInt1 validTypes[287];
    static void initTypes();
    static void initValidTypes();

    // The item identifier of the subtype's sub-table in the file.
    static tgUInt8 getDataID(tgUInt4 subtype);
    // "<Stem>Value".
    static const char* getName(tgUInt4 subtype);
    // Made by the base value table (built or pending).
    static bool isBaseMade(tgUInt4 subtype);
    // The subtype of a value object type; 0xFFFFFFFF for other types.
    static tgUInt4 fromObjectType(tgUInt4 type);
};

// Behaviour of every value kind.
class tgValueV : public tgObjectV {
public:
    bool isValue() const override { return true; }
};

// The behaviour object of the kind with object type T.
template <tgUInt4 T>
class tgValueKindV : public tgValueV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(T)); }
};

#define TG_VALUE_KIND_V(n, Stem, type, id, made) typedef tgValueKindV<type> tg##Stem##ValueV;
TG_VALUE_SUBTYPE_LIST(TG_VALUE_KIND_V)
#undef TG_VALUE_KIND_V

class tgValue : public tgObject {
public:
    bool isOwned() const;
    // Same kind and equal content; the two may live in different databases.
    // Base error 102 unless other is a value.
    bool isEqual(const tgValue* other) const;
    // A new unowned value of the same kind and content in this database /
    // in the database of object (base errors 102, 106).
    tgValue* copy() const;
    tgValue* copyTo(tgObject* object) const;
    // Destroys an unowned value and the values it owns (base errors 102,
    // 101).
    void destroy();
    // The owner, or null when the value is not owned. With immediate 0 the
    // search climbs through the values that hold this one.
    tgObject* getOwner(int immediate) const;

    tgUInt4 getSubType() const;

    // ---- for the kinds
    tgValueTbl* getValueTbl() const { return reinterpret_cast<tgValueTbl*>(getDataTbl()); }
    // Base error 102 unless the handle is a live value.
    void checkValue() const;
    // Base error 102 unless the handle is a live value of exactly objectType.
    void checkKind(tgUInt4 objectType) const;
    // Whether obj is a live value handle.
    static bool isValueHandle(const tgObject* obj);
    // The value table of the database of a database object (base errors 137
    // when obj is not a database object, 12 when its database is gone).
    static tgValueTbl* getTblOfDatabase(const tgObject* database);
};

}  // namespace Tesselgrid_4
