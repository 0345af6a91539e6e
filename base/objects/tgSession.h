// The session: the one process-wide database that is never stored. It holds
// the definitions every database of the process shares, answers for the
// process's memory, and keeps the thread-use model. It is made on first use
// once the base library is started (base error 228 before).
#pragma once

#include "tgCollection.h"
#include "tgDatabase.h"
#include "tgObject.h"
#include "tgThreadUseModel.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppDef;
class tgAppObjectDef;
class tgConstraintDef;
class tgConstraintGroupDef;
class tgConstraintParamDef;
class tgDerivedLayerDef;
class tgDerivedLayerParamDef;
class tgGroupDef;
class tgSession;
class tgString;
// The application-definition collections walk the session's tables their
// own way (tgAppDefCollection.h, tgAppObjectDef.h).
template <>
class tgCollection<tgAppDef, tgSession>;
template <>
class tgCollection<tgAppObjectDef, tgSession>;

// The session handle.
class tgSession : public tgObject {
public:
    static tgSession* get();
    static tgThreadUseModel getThreadUseModel();
    static void setThreadUseModel(tgThreadUseModel model);
    // The memory of the libraries, and the release of spare memory.
    static tgUInt8 calcVMSize();
    static void minimizeVM();

    // The definitions every database of the process shares, each walked in
    // its table's order. The derived-layer collections are empty unless a
    // library that knows derived layers fills their slots. The application
    // definition collections come with those definitions
    // (tgAppDefCollection.h, tgAppObjectDef.h).
    tgCollection<tgConstraintParamDef, tgSession> getConstraintParamDefs() const;
    tgCollection<tgConstraintDef, tgSession> getConstraintDefs() const;
    tgCollection<tgDerivedLayerParamDef, tgSession> getDerivedLayerParamDefs() const;
    tgCollection<tgDerivedLayerDef, tgSession> getDerivedLayerDefs() const;
    tgCollection<tgGroupDef, tgSession> getGroupDefs() const;
    tgCollection<tgConstraintGroupDef, tgSession> getConstraintGroupDefs() const;
    tgCollection<tgAppDef, tgSession> getAppDefs() const;
    tgCollection<tgAppObjectDef, tgSession> getAppObjectDefs() const;

    // For a process that is ending, normally or not: closes the files that
    // partially loaded databases keep open, ignoring failures.
    static void cleanUpOnExit();
    static void cleanUpOnAbort();
};

// Objects that live in the session (the shared definitions).
class tgSessionObject : public tgObject {
public:
    // The session handle of the object's database.
    tgSession* getSession() const { return static_cast<tgSession*>(getPageDatabase()->getObject()); }
};

class tgSessionObjectV : public tgObjectV {
public:
    bool isSession() const override { return true; }
};

class tgSessionV : public tgObjectV {
public:
    tgType getType() const override { return tgType(tgcSessionType); }
    bool isSession() const override { return true; }
};

class tgSessionData : public tgDatabase {
public:
    static constexpr tgUInt4 numBuiltInSlots = 23;
    static constexpr tgUInt4 numListedApart = 6;
    // Slots of the shared definition tables.
    static constexpr tgUInt4 constraintParamDefSlot = 5;
    static constexpr tgUInt4 constraintDefSlot = 7;
    static constexpr tgUInt4 derivedLayerParamDefSlot = 19;
    static constexpr tgUInt4 derivedLayerDefSlot = 20;
    static constexpr tgUInt4 groupDefSlot = 21;
    static constexpr tgUInt4 constraintGroupDefSlot = 22;
    static const tgUInt8 builtInIDs[numBuiltInSlots];

    // The session database, null until first needed.
    static tgSessionData* sData;
    static tgThreadUseModelEnum threadUseModel;

    // The session database, made when missing; base error 228 before the
    // base library is started.
    static tgSessionData* get();
    // Whether the base start-up has recorded the session's slots.
    static bool isInitialized();
    // Whether the base start-up has completed (set by it at its end).
    static bool isBaseStarted() { return baseStarted; }
    static void setBaseStarted() { baseStarted = true; }

    tgUInt2 getSchemaRev() const override { return 0; }
    // The table a maker registered for the slot (key equal to the slot),
    // the database table (key all ones); base error 120 for other keys.
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override;
    // The session's definition tables come with the layers that define
    // them: each registers the maker of its table for its slot at start-up,
    // before the session is made.
    typedef tgDataTbl* (*TblMaker)(tgSessionData* session, tgUInt4 slot);
    static void setTblMaker(tgUInt4 slot, TblMaker make);

    // Base error 242 unless the model in force is single.
    static void validateSingleThread(const tgString& databaseKind, const tgString& operation);
    static void setThreadUseModel(tgThreadUseModelEnum model);
    // Prepares every open database for a multi-threaded model.
    static void initDatabases();
    static tgUInt8 calcTotalVMSize();
    // Minimises the databases, tells the observers of the libraries' static
    // memory (when there are any), then minimises the session's own memory.
    static void minimizeTotalVM();
    // Set by the first observer of the libraries' static memory.
    typedef void (*NotifyFn)();
    static void setStaticVMObserversHook(NotifyFn notify) { notifyStaticVMObservers = notify; }
    static void minimizeDBVM();
    static void minimizeSessionVM();
    // Records the session's slots in its row of the data-table index map.
    static void initBaseDataTbls();

private:
    tgSessionData();

    static inline bool baseStarted = false;
    static inline TblMaker tblMakers[numBuiltInSlots] = {};
    static inline NotifyFn notifyStaticVMObservers = nullptr;
};

}  // namespace Tesselgrid_4
