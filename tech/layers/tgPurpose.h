// Purposes of a technology: a name and a 32-bit number, both unique in
// every graph that can see them. Twelve reserved purposes are in every
// technology (number = the complement of the type: "drawing" 0xFFFFFFFF to
// "tgCustomFill" 0xFFFFFFF4); they can be neither changed nor destroyed.
// User purposes take numbers 0 to 0xFFFF0000.
#pragma once
#include "tgTechEnums.h"
#include "tgTechTbl.h"

namespace Tesselgrid_4 {

class tgString;
class tgTech;

enum tgPurposeTypeEnum : tgUInt4 {
    tgcDrawingPurposeType = 0,
    tgcFillPurposeType = 1,
    tgcSlotPurposeType = 2,
    tgcOPCSerifPurposeType = 3,
    tgcOPCAntiSerifPurposeType = 4,
    tgcAnnotationPurposeType = 5,
    tgcGapFillPurposeType = 6,
    tgcRedundantPurposeType = 7,
    tgcAnyPurposeType = 8,
    tgcNoPurposeType = 9,
    tgcFillOPCPurposeType = 10,
    tgcCustomFillPurposeType = 11
};

constexpr tgUInt4 tgvPurposeNumberDrawing = 0xFFFFFFFFu;
constexpr tgUInt4 tgvPurposeNumberFill = 0xFFFFFFFEu;
constexpr tgUInt4 tgvPurposeNumberAny = 0xFFFFFFF7u;
constexpr tgUInt4 tgvPurposeNumberNo = 0xFFFFFFF6u;
constexpr tgUInt4 tgvPurposeNumberFillOPC = 0xFFFFFFF5u;
// The highest number a user purpose may take.
constexpr tgUInt4 tgvPurposeNumberMaxUser = 0xFFFF0000u;

struct tgPurposeTypeNames {
    static constexpr const char* texts[] = {"drawing", "fill",       "slot",    "OPCSerif",
                                            "OPCAntiSerif", "annotation", "gapFill", "redundant",
                                            "tgAny",   "tgNo",       "tgFillOPC", "tgCustomFill"};
    static constexpr tgUInt4 errorId = tgcInvalidPurposeTypeName;
};

class tgPurposeType : public tgTechNamedEnum<tgPurposeTypeEnum, tgPurposeTypeNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class __attribute__((visibility("default"))) tgPurpose : public tgTechObject {
public:
    // 2054 for a database that is no technology, 2120 for a number in the
    // reserved range, 2023 / 2024 for a number / name some technology that
    // would see the purpose already shows.
    static tgPurpose* create(tgTech* tech, const tgString& name, tgUInt4 number);
    // The first purpose of that name or number in the technology's graph
    // (local: in the technology itself), or null.
    static tgPurpose* find(const tgTech* tech, const tgString& name, bool local = false);
    static tgPurpose* find(const tgTech* tech, tgUInt4 number, bool local = false);
    // The reserved purpose of a type in the technology's own table.
    static tgPurpose* get(const tgTech* tech, tgPurposeType type);

    tgUInt4 getNumber() const;
    void getName(tgString& name) const;
    // The type of a reserved purpose; 0 for a user purpose.
    tgPurposeType getPurposeType() const;
    bool isReserved() const;

    // 2022 for a handle that is no live purpose; 2026 for a reserved
    // purpose; 2024 / 2023 (2120) as for create.
    void setName(const tgString& name);
    void setNumber(tgUInt4 number);
    // 2027 for a reserved purpose.
    void destroy();
};

}  // namespace Tesselgrid_4
