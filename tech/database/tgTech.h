// The technology database of a library, through its handle: the single row
// of the database's technology table (object type 3). Callers never make or
// free a handle.
//
// Opening, creating, recovering, closing, purging, reverting, truncating
// (reopen 'w') and destroying need the single thread-use model (base error
// 242). Every operation that takes a tgTech checks the handle (2000) unless
// its comment says otherwise; a tgLib that is no library is tgDMError 3000.
//
// Modes: 'r' read; 'a' and 'A' read the file (when it has content) and
// edit; 'w' a new, empty database that replaces the file when saved. In
// 'a', 'A' and 'w' the technology holds the edit lock of its file.
#pragma once
#include <ctime>

#include "tgAppDefCollection.h"
#include "tgAppObject.h"
#include "tgAppObjectDef.h"
#include "tgCollection.h"
#include "tgDMEnums.h"
#include "tgFeatureArray.h"
#include "tgGroupCollection.h"
#include "tgObject.h"
#include "tgTechDataType.h"
#include "tgTechEnums.h"
#include "tgTechGraphList.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

class tgAppDef;
class tgAppObjectDef;
class tgConstraintGroup;
class tgDatabaseCollection;
class tgGroupDef;
class tgLib;
class tgNameSpace;
class tgScalarName;
class tgString;
class tgTechHeader;
class tgViewType;

class __attribute__((visibility("default"))) tgTech : public tgObject {
public:
    // ---- opening and finding
    // An open technology of the library (or of the library it is attached
    // to) is returned with one more reference, reopened in mode unless mode
    // is 'r'; otherwise its file is opened. 2142 for another mode character,
    // 2002 for a library that is not open, 2006 without a technology, 2057
    // for 'r' of an empty file, 2011 when the edit lock is refused, 2005
    // while it is being purged. Writing modes are refused (2006) for a
    // library that reaches its technology only through its attachment: open
    // the library that holds the file to edit it.
    static tgTech* open(const tgScalarName& libName, char mode);
    static tgTech* open(tgLib* lib, char mode);
    // A new, empty technology in mode 'w' (2004 when the library has one,
    // 2055 when it is attached to another library's).
    static tgTech* create(const tgScalarName& libName);
    static tgTech* create(tgLib* lib);
    // The open technology of the library (following its attachment), or
    // null; opens nothing.
    static tgTech* find(const tgScalarName& libName);
    static tgTech* find(const tgLib* lib);
    // Whether the library has a technology (followAttachment: its own or
    // one reached through its attachment).
    static bool exists(const tgScalarName& libName, int followAttachment = 1);
    static bool exists(tgLib* lib, int followAttachment = 1);
    // Whether its recovery copy of that kind exists.
    static bool exists(const tgScalarName& libName, tgSaveRecoverType type);
    static bool exists(tgLib* lib, tgSaveRecoverType type);
    // The kinds of copy by their constants (which would otherwise be taken
    // for the attachment flag).
    static bool exists(const tgScalarName& libName, tgSaveRecoverTypeEnum type)
    {
        return exists(libName, tgSaveRecoverType(type));
    }
    static bool exists(tgLib* lib, tgSaveRecoverTypeEnum type) { return exists(lib, tgSaveRecoverType(type)); }
    // The recovery copy, open in mode 'r' (2143 while the technology is
    // open, 2144 without the copy).
    static tgTech* recover(const tgScalarName& libName, tgSaveRecoverType type);
    static tgDatabaseCollection getOpenTechs();
    // The schema revision of technology files, 59.
    static unsigned getRevNumber();
    // Deletes the technology file (2059 while open, 2112 for a library with
    // an attachment, 2006 without a file) / one recovery copy (tgDMError
    // 3112 when it is missing).
    static void destroy(tgLib* lib);
    static void destroy(const tgScalarName& libName);
    static void destroy(const tgScalarName& libName, tgSaveRecoverType type);

    // ---- attachment: a library without a technology file of its own uses
    // the technology of the library it is attached to. None of these
    // checks the thread-use model.
    // Replaces the library's attachment (3000 for a handle that is no
    // library, 2104 when it holds a technology file); the library, and
    // every unbound library whose chain ends at it, is bound at once to the
    // technology the named library is bound to, when there is one.
    static void attach(tgLib* lib, const tgScalarName& techLibName);
    // Removes it (2105 without one); the libraries that reached a
    // technology through it are unbound.
    static void detach(tgLib* lib);
    static bool hasAttachment(const tgLib* lib);
    // 2106 without one.
    static void getAttachment(const tgLib* lib, tgScalarName& techLibName);

    // ---- the open technology
    // Another mode ('w' empties it: base error 261 while it notifies).
    void reopen(char mode);
    // 2003 in mode 'r'; 2152 when its file changed under a lazy read; 3122
    // when the file on disk was rewritten since it was read.
    void save();
    void save(tgSaveRecoverType type);
    // Into the technology file of another open library; refused (2011)
    // while that library's technology is open for editing in this process.
    void saveAs(const tgScalarName& libName);
    // One reference less (the last purges it); 2094 while it is purged.
    void close();
    // Whatever its reference count (2095 while it is purged; 261 while it
    // notifies).
    void purge();
    // Reads the file again.
    void revert();
    // Whether the graph is free of conflicts.
    bool validate() const;

    // ---- undo of the technology's changes to checkpoints (the handle is
    // checked; 2147 when undo is not enabled properly: no undo manager,
    // disabled, or after an overflow of a stack)
    // model: tgcUndoModelPostCheckpoint or tgcUndoModelPreCheckpoint (2151
    // for another when enabling; 2148 for another model than the one of
    // undo enabled properly).
    void enableUndo(int enable, tgUndoModelEnum model);
    // 2150 in the post-checkpoint model without a checkpoint on top.
    void undo();
    void redo();
    void setCp(unsigned cpId);
    // 2149 when changes were recorded after the last checkpoint.
    void unsetCp();
    // Not checked.
    bool isUndoEnabled() const;
    bool isInUndo() const;
    // The records after the last checkpoint (0 unless enabled).
    unsigned getNumUndoCpRecs() const;
    // The records the next undo would reverse (0 unless enabled).
    unsigned getNumUndoRecsOnCp() const;
    // The topmost checkpoint's identifier; 0xFFFFFFFF without one or
    // unless enabled.
    unsigned getCpID() const;
    // tgcUndoModelNotSpecified (0xFFFFFFFF) without an undo manager or
    // while undo is off.
    tgUndoModelEnum getUndoModel() const;

    // ---- reading (no handle check)
    // The library that holds the file (not the one it was reached through).
    tgLib* getLib() const;
    void getLibName(tgScalarName& name) const;
    void getLibName(const tgNameSpace& ns, tgString& name) const;
    char getMode() const;
    unsigned getRefCount() const;
    bool isModified() const;
    bool isRecovered() const;
    time_t getCreateTime() const;
    time_t getReadInTime() const;
    time_t getLastSavedTime() const;
    // The database's time stamp (0xFFFFFFFF) or that of a table slot (0 for
    // a table that is not there or holds nothing); 2138 for slots 29, 32
    // and values outside the slots.
    tgUInt4 getTimeStamp(tgTechDataType type) const;
    // The time stamp of the technology's table of objects of def (base error
    // 60 for another object), 0 when it has none.
    tgUInt4 getTimeStamp(const tgAppObjectDef* def) const;
    tgUInt8 calcVMSize() const;
    void enableTimeStamps(int on);
    void minimizeVM();
    void getFeatures(unsigned& dataModelRev, tgFeatureArray& features) const;

    // ---- attributes: with local set, the technology's own value; else the
    // value presented through its graph
    tgClearanceMeasure getClearanceMeasure(int local = 0) const;
    void setClearanceMeasure(tgClearanceMeasure measure);
    void unsetClearanceMeasure();
    bool isClearanceMeasureSet() const;
    static tgClearanceMeasure getDefaultClearanceMeasure();
    unsigned getDefaultManufacturingGrid(int local = 0) const;
    void setDefaultManufacturingGrid(unsigned grid);
    void unsetDefaultManufacturingGrid();
    bool isDefaultManufacturingGridSet() const;
    static unsigned getDefaultDefaultManufacturingGrid();
    int isGateGrounded(int local = 0) const;
    void setGateGrounded(int grounded);
    void unsetGateGrounded();
    bool isGateGroundedSet() const;
    static int getDefaultIsGateGrounded();
    void getProcessFamily(tgString& name, int local = 0) const;
    bool hasProcessFamily(int local = 0) const;
    // An empty name removes the process family.
    void setProcessFamily(const tgString& name);
    void unsetProcessFamily();
    // Per design view type ("maskLayout", "schematic", "schematicSymbol",
    // "netlist", "tgHierDesign"; 2010 for any other).
    unsigned getDBUPerUU(const tgViewType* viewType, int local = 0) const;
    void setDBUPerUU(const tgViewType* viewType, unsigned dbuPerUU);
    void unsetDBUPerUU(const tgViewType* viewType);
    bool isDBUPerUUSet(const tgViewType* viewType) const;
    static unsigned getDefaultDBUPerUU(const tgViewType* viewType);
    tgUserUnitsType getUserUnits(const tgViewType* viewType, int local = 0) const;
    void setUserUnits(const tgViewType* viewType, tgUserUnitsType units);
    void unsetUserUnits(const tgViewType* viewType);
    bool isUserUnitsSet(const tgViewType* viewType) const;
    static tgUserUnitsType getDefaultUserUnits(const tgViewType* viewType);
    // Conversions with the presented database units per user unit, rounded
    // half away from zero; a value whose result does not fit (or that is not
    // a number, or a negative distance or area) is tgTechError 2009.
    int uuToDBU(const tgViewType* viewType, double uu) const;
    unsigned uuToDBUDistance(const tgViewType* viewType, double uu) const;
    tgUInt8 uuToDBUArea(const tgViewType* viewType, double uu) const;
    double dbuToUU(const tgViewType* viewType, int dbu) const;
    double dbuToUUDistance(const tgViewType* viewType, unsigned dbu) const;
    double dbuToUUArea(const tgViewType* viewType, tgUInt8 dbu) const;
    // The default and foundry constraint groups, made when missing.
    bool hasDefaultConstraintGroup() const;
    tgConstraintGroup* getDefaultConstraintGroup() const;
    tgConstraintGroup* getFoundryRules() const;

    // ---- references
    // The direct references become techs, in that order (2139 while the
    // technology is being opened, 2065 for a repeated technology, 2067 when
    // a graph cannot be opened, 2113 for a cycle, 2066 for conflicts).
    void setRefs(const tgTechArray& techs);
    // Appends a reference (2157, 2153, 2155, 2156, 2158).
    void addRef(tgTech* tech);
    // Removes the reference held by header (2159 for another technology's
    // header, 2154 while the referenced one is being opened).
    void removeRef(tgTechHeader* header);
    void unsetRefs();
    // direct: the technology's own headers in reference order (the header
    // table is made when missing); else every header of the graph.
    void getTechHeaders(tgTechHeaderArray& headers, int direct) const;
    bool hasUnboundRefs() const;

    // ---- collections
    // The headers of other technologies bound to this one, the last bound
    // first.
    tgCollection<tgTechHeader, tgTech> getUsedIn() const;
    tgGroupCollection getGroups() const;
    tgGroupCollection getGroups(const tgGroupDef* def) const;
    tgGroupCollection getGroupsByName(const tgString& name) const;
    tgCollection<tgAppDef, tgObject> getAppDefsByDataType(tgTechDataType type) const;
    tgAppObjectDefCollection getAppObjectDefs() const;
    tgAppObjectCollection getAppObjects(const tgAppObjectDef* def) const;
};

class tgTechV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcTechType); }
    bool isTech() const override { return true; }
};

}  // namespace Tesselgrid_4
