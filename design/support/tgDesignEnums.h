// The small enumerations of the design container: the kinds of design-level
// change told to the design observers, the cell type of a design (kept in
// the low four bits of its flags) and the design attribute types that
// attribute displays show. Names convert both ways by an exact,
// case-sensitive search in value order; an unknown name is the design
// error of its enumeration (1019, 1020).
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// Design-level changes, told as the kind of the pre- and post-modify
// notifications of a design.
enum tgDesignModTypeEnum : int {
    tgcCellTypeDesignModType = 0,
    tgcTopModuleDesignModType = 1,
    tgcDefaultConstraintGroupDesignModType = 2,
    tgcDefineSuperMasterDesignModType = 4,
    tgcUndefineSuperMasterDesignModType = 5
};

#define TG_CELL_TYPE_LIST(X)                                                                                     \
    X(None, "none") X(Block, "block") X(BlockRing, "blockRing") X(Cover, "cover") X(CoverBump, "coverBump")      \
    X(Pad, "pad") X(PadSpacer, "padSpacer") X(Core, "core") X(CoreSpacer, "coreSpacer")                          \
    X(CoreAntenna, "coreAntenna") X(Corner, "corner") X(SoftMacro, "softMacro") X(Via, "via")                    \
    X(BlockBlackBox, "blockBlackBox") X(PadAreaIO, "padAreaIO") X(CoreWellTap, "coreWellTap")

#define TG_CELL_TYPE_ENUMERATOR(stem, name) tgc##stem##CellType,
enum tgCellTypeEnum : tgUInt4 { TG_CELL_TYPE_LIST(TG_CELL_TYPE_ENUMERATOR) tgcNumCellTypes };
#undef TG_CELL_TYPE_ENUMERATOR

class __attribute__((visibility("default"))) tgCellType {
public:
    tgCellType(tgCellTypeEnum v = tgcNoneCellType) : value(v) {}
    // 1019 "Invalid cellType name." for a name of no cell type.
    explicit tgCellType(const tgString& name);
    operator tgCellTypeEnum() const { return value; }
    const tgString& getName() const;

private:
    tgCellTypeEnum value;
};

#define TG_DESIGN_ATTR_TYPE_LIST(X) \
    X(LibName, "libName") X(CellName, "cellName") X(ViewName, "viewName") X(CellType, "cellType") \
    X(LastSavedTime, "lastSavedTime")

#define TG_DESIGN_ATTR_TYPE_ENUMERATOR(stem, name) tgc##stem##DesignAttrType,
enum tgDesignAttrTypeEnum : tgUInt4 { TG_DESIGN_ATTR_TYPE_LIST(TG_DESIGN_ATTR_TYPE_ENUMERATOR) tgcNumDesignAttrTypes };
#undef TG_DESIGN_ATTR_TYPE_ENUMERATOR

class __attribute__((visibility("default"))) tgDesignAttrType {
public:
    tgDesignAttrType(tgDesignAttrTypeEnum v) : value(v) {}
    // 1020 "Invalid designAttrType name." for a name of no attribute type.
    explicit tgDesignAttrType(const tgString& name);
    operator tgDesignAttrTypeEnum() const { return value; }
    const tgString& getName() const;

private:
    tgDesignAttrTypeEnum value;
};

// The 24-character text of a time as the C library's ctime writes it
// ("Thu Jan  1 00:00:00 1970"), without its line break; local time, made
// re-entrantly. A time the calendar cannot show gives "???".
__attribute__((visibility("default"))) void tgDesignTimeText(long time, tgString& text);

}  // namespace Tesselgrid_4
