// A technology, design or wafer database's table of the constraint
// definitions its constraints use (slot 7). Each entry repeats its session
// definition, so that the file is complete by itself, and is linked to it by
// a session index that is not written (member 768) and is set again by
// postRead, which re-links every entry by name: names the session lacks
// become session definitions, equal ones merge their object and database
// types into the session's, and conflicting ones are dropped together with
// the constraints that use them.
#pragma once

#include "tgConstraintDefTbl.h"

namespace Tesselgrid_4 {

class tgDiskTOC;
class tgLongMapMemoryLoc;

class tgConstraintDefDBTbl : public tgBaseConstraintDefTbl {
public:
    static constexpr tgUInt8 sessionIndexID = 768;
    // Data-table slot of the database's constraints.
    static constexpr tgUInt4 constraintSlot = 8;

    explicit tgConstraintDefDBTbl(tgDatabase* database);

    // The database's table: loaded, read from the file when it is there,
    // or (with create) made; null for the session and for databases whose
    // slot 7 holds no such table.
    static tgConstraintDefDBTbl* get(tgDatabase* db, int create);

    // The constraint table destroys the constraints of a dropped entry
    // through this operation, which it installs (none: nothing to destroy).
    static void (*s_destroyConstraintsUsing)(tgDataTbl* constraintTbl, tgUInt4 defIndex);

    // The entry standing for a session definition, copied in when missing
    // (its lists are brought up to date with the session first when the
    // session's lists changed since the last look).
    tgUInt4 getDefIndex(tgUInt4 sessionIndex);
    // The entry standing for a session definition, or 0xFFFFFFFF.
    tgUInt4 findDefIndex(tgUInt4 sessionIndex) const;
    // Copies the session's object and database types into every entry whose
    // counts differ from the session definition's.
    void update();
    tgUInt4 getSessionIndex(tgUInt4 i) const { return sessionIndexCol.get(i); }

    using tgBaseConstraintDefTbl::preCreate;
    // The entry also takes the session index and the session definition's
    // built-in and contributed marks.
    tgUInt4 preCreate(tgConstraintDefSubTypeEnum subType, tgStringRef name, const unsigned int* valueTypes,
                      unsigned int numValueTypes, const unsigned int* objectTypes, unsigned int numObjectTypes,
                      const unsigned int* dbTypes, unsigned int numDBTypes, unsigned int sessionIndex);
    // Records the creation for undo, marks the database modified and counts
    // the entry on its session definition.
    void postCreate(tgUInt4 index);
    // Gives back the session reference and records the destruction.
    void destroy(tgUInt4 index) override;
    // Kind 0 a creation, 1 a coming destruction (with the entry's content).
    void saveUndo(tgUInt4 index, tgUInt4 kind);
    void restoreUndo(tgUInt4 index, tgUInt4 kind, tgUndoMgr* mgr) override;

    // Every entry gives back its session reference before the purge.
    void prePurge() override;
    // Reads, then marks contributed the entries of an older file whose
    // session definitions are contributed (upgrade).
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void upgrade(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc);
    // Files written before database types were stored lack their column.
    bool isOptionalColumn(tgUInt8 key) const override { return key == dbTypesID; }
    void postRead() override;
    // Features 9, 8 and 25 (layer-array definitions in use, built-in types
    // new in the data-model revisions 1 and 4 in use).
    void detectFeatures() override;
    tgUInt8 calcVMSize() const override;

private:
    // Drops entry i, whose definition conflicts with the session's.
    void dropConflicting(tgUInt4 i, const tgString& name);
    // Base error 131 unless entry i's sub-table row exists.
    void checkRow(tgUInt4 i);

    tgIndexMemTbl sessionIndexCol;
    // The session's lists version this table was last updated at.
    tgUInt8 seenListsVersion = 0;
};

}  // namespace Tesselgrid_4
