// The attributes of a technology database: clearance measure, default
// manufacturing grid, gate grounding, process family, and for each design
// view type the database units per user unit and the user unit.
//
// Each technology keeps two sets: the values it sets itself (local, with a
// set flag per attribute) and the values it presents (the cache): for each
// attribute, the value of the first technology of its reference list that
// sets it, else the default. The cache is rebuilt on the first read after
// a change of any technology of the graph invalidated it.
//
// Design view types are addressed by their index among the reserved view
// types: 0 to 3 ("maskLayout", "schematic", "schematicSymbol", "netlist")
// and 10 ("tgHierDesign").
#pragma once
#include "tgBaseCompression.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDiskTOC;
class tgLongMapMemoryLoc;
class tgString;
class tgTechData;

class __attribute__((visibility("default"))) tgTechAttrBase {
public:
    static constexpr tgUInt4 numViewTypeSlots = 11;
    // The highest design view type index: 10 after start-up, 0xFFFFFFFF
    // before.
    static tgUInt4 maxDesignViewType;
    // Set bits.
    static constexpr tgUInt4 clearanceMeasureSetBit = 0x1;
    static constexpr tgUInt4 defaultManufacturingGridSetBit = 0x2;
    static constexpr tgUInt4 gateGroundedSetBit = 0x4;
    static constexpr tgUInt4 allSetBits = 0x7;

    explicit tgTechAttrBase(tgTechData* owner);
    virtual ~tgTechAttrBase();
    tgTechAttrBase(const tgTechAttrBase&) = delete;
    tgTechAttrBase& operator=(const tgTechAttrBase&) = delete;

    // Every value to its default, nothing set, no process family.
    void setDefaults();
    // The default unit tables (once per process, by the start-up).
    static void initStaticValues();
    // Whether index is a design view type (0 to 3, 10).
    static bool isDesignViewType(tgUInt4 index);
    static tgUInt4 getDefaultDBUPerUU(tgUInt4 index);
    static tgUInt4 getDefaultUserUnits(tgUInt4 index);

    tgUInt4 getDBUPerUU(tgUInt4 index) const { return dbuPerUU[index]; }
    tgUInt4 getUserUnits(tgUInt4 index) const { return userUnits[index]; }
    bool isDBUPerUUSet(tgUInt4 index) const { return dbuSet[index] != 0; }
    bool isUserUnitsSet(tgUInt4 index) const { return uuSet[index] != 0; }
    tgUInt4 getDefaultManufacturingGrid() const { return manufacturingGrid; }
    tgUInt4 getClearanceMeasure() const { return clearanceMeasure; }
    tgInt4 isGateGrounded() const { return gateGrounded; }
    tgUInt4 getSetBits() const { return setBits; }
    bool isSet(tgUInt4 bit) const { return (setBits & bit) != 0; }
    // The process family's text (empty when none).
    bool hasProcessFamily() const;
    void getProcessFamily(tgString& text) const;
    tgStringRefAccessor& getProcessFamilyRef() { return processFamily; }
    tgUInt4 getState() const { return state; }

protected:
    tgTechData* owner;
    tgUInt4 dbuPerUU[numViewTypeSlots];
    tgUInt4 userUnits[numViewTypeSlots];
    tgUInt4 dbuSet[numViewTypeSlots];
    tgUInt4 uuSet[numViewTypeSlots];
    tgUInt4 manufacturingGrid;
    tgUInt4 clearanceMeasure;
    tgInt4 gateGrounded;
    tgUInt4 setBits;
    tgStringRefAccessor processFamily;
    tgUInt4 state;
};

// The values a technology sets itself; its state word is 0 only for a
// database read from a file that predates the set flags.
class __attribute__((visibility("default"))) tgTechAttrLocal : public tgTechAttrBase {
public:
    explicit tgTechAttrLocal(tgTechData* owner);

    // ---- changes (the caller checks, validates and notifies)
    void setDBUPerUU(tgUInt4 index, tgUInt4 value, bool set);
    void setUserUnits(tgUInt4 index, tgUInt4 value, bool set);
    void setDefaultManufacturingGrid(tgUInt4 value, bool set);
    void setClearanceMeasure(tgUInt4 value, bool set);
    void setGateGrounded(tgInt4 value, bool set);
    // An empty text stores none.
    void setProcessFamily(const tgString& text);

    // ---- validation of a new local value of the owner: 1 when it agrees
    // with every graph that holds the owner (a graph already in conflict
    // does not refuse it).
    int validateClearanceMeasure(tgUInt4 value) const;
    int validateDefaultManufacturingGrid(tgUInt4 value) const;
    int validateGateGrounded(tgInt4 value) const;
    int validateDBUPerUU(tgUInt4 index, tgUInt4 value) const;
    int validateUserUnits(tgUInt4 index, tgUInt4 value) const;
    int validateProcessFamily(const tgString& text) const;

    // ---- the items of the technology file
    void write(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 base);
    // Base error 131 for an item too short for its fields or naming a
    // view type twice.
    void read(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc);
    // A file without set flags: everything it gave counts as set.
    void postRead();
    // The bytes the items take at most.
    static tgUInt8 calcDiskSize();
    // Copies the clearance measure into bit 1 of the flag word when it is
    // set here.
    void preWriteAttributes();
    // A file whose flag word has bit 1 and that sets no clearance measure
    // says maxXY.
    void postReadAttributes();
};

// The values a technology presents.
class __attribute__((visibility("default"))) tgTechAttrCache : public tgTechAttrBase {
public:
    explicit tgTechAttrCache(tgTechData* owner);

    void build();
    // propagate: the caches of every technology that uses the owner too.
    void invalidate(int propagate);
    // Built, not invalidated since, and no binding of the process changed.
    bool isValid() const;

private:
    tgUInt8 builtAt = 0;
};

}  // namespace Tesselgrid_4
