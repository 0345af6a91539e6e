// View types: what kind of data the cell views of a view hold. They are
// session-wide (slot 14 of the session database, object type 206) and
// never destroyed; the first sixteen are reserved and exist from start-up.
#pragma once
#include "tgDMNamedEnum.h"
#include "tgDataTbl.h"
#include "tgSession.h"
#include "tgStringMemTbl.h"

namespace Tesselgrid_4 {

class tgString;

enum tgReservedViewTypeEnum : tgUInt4 {
    tgcMaskLayout = 0,
    tgcSchematic = 1,
    tgcSchematicSymbol = 2,
    tgcNetlist = 3,
    tgcWafer = 4,
    tgcVerilogAMSText = 5,
    tgcVHDLAMSText = 6,
    tgcVerilogText = 7,
    tgcVHDLText = 8,
    tgcVerilogAText = 9,
    tgcTgHierDesign = 10,
    tgcSystemVerilogText = 11,
    tgcSPECTREText = 12,
    tgcSPICEText = 13,
    tgcHSPICEText = 14,
    tgcCDLText = 15
};

struct tgReservedViewTypeNames {
    static constexpr const char* texts[] = {"maskLayout",   "schematic",         "schematicSymbol", "netlist",
                                            "wafer",        "verilogAMSText",    "VHDLAMSText",     "verilogText",
                                            "VHDLText",     "verilogAText",      "tgHierDesign",    "systemVerilogText",
                                            "SPECTREText",  "SPICEText",         "HSPICEText",      "CDLText"};
    static constexpr tgUInt4 errorId = 3015;
};

class tgReservedViewType : public tgDMNamedEnum<tgReservedViewTypeEnum, tgReservedViewTypeNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
    static constexpr tgUInt4 numValues = 16;
};

class __attribute__((visibility("default"))) tgViewType : public tgSessionObject {
public:
    // The view type of that name, or null (base error 228 before start-up).
    static tgViewType* find(const tgString& name);
    static tgViewType* get(tgReservedViewType type);
    // A new view type, observers told; 3014 when the name is taken.
    static tgViewType* create(const tgString& name);
    static tgCollection<tgViewType, tgSession> getViewTypes();

    void getName(tgString& name) const;
};

class tgViewTypeV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(tgcViewTypeType); }
};

class __attribute__((visibility("default"))) tgViewTypeTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 sessionSlot = 14;
    static constexpr tgUInt8 tableID = 258;
    static constexpr tgUInt8 nameID = 512;

    // Makes the sixteen reserved view types, observers told.
    explicit tgViewTypeTbl(tgSessionData* session);
    ~tgViewTypeTbl() override;

    // Builds the table in slot 14 of the session database.
    static void initialize();
    // The table of the session (made with the session when needed).
    static tgViewTypeTbl* get();

    // A new view type named by a string of the session's string table; with
    // notify the view-type observers hear of it.
    tgUInt4 create(tgUInt8 nameRef, int notify);
    // The view type of that name, made silently when missing.
    tgUInt4 findCreate(const tgString& name);
    // The view type of that name, or 0xFFFFFFFF; nothing is made.
    tgUInt4 find(const tgString& name) const;
    // The name of view type i (base error 222 for a bad reference).
    void getName(tgUInt4 i, tgString& name) const;

private:
    tgStringMemTbl names;
};

}  // namespace Tesselgrid_4
