// A design, through its handle: the one row of the design database's own
// table (object type 4). Callers never make or free a handle; a handle of
// a purged design is dead (1000 "invalid Tesselgrid" from every operation
// that checks it).
//
// Modes: 'r' read; 'a' and 'A' read the file (when it has content) and
// edit; 'w' a new, empty design that replaces the file when saved. In 'a',
// 'A' and 'w' the design holds the edit lock of its file, so that another
// process opening it for editing is refused (1453) while reading it works
// and sees the last saved state. 'A' also refuses to take a lost lock back
// when the file was rewritten meanwhile (tgDMError 3122).
//
// Opening, closing, purging, reverting, destroying and reopening into 'w'
// need the single thread-use model (base error 242).
#pragma once
#include <ctime>

#include "tgCollection.h"
#include "tgDMEnums.h"
#include "tgDesignCollection.h"
#include "tgDesignEnums.h"
#include "tgDesignObject.h"
#include "tgFeatureArray.h"
#include "tgObject.h"

namespace Tesselgrid_4 {

class tgConstraintGroup;
class tgDatabaseCollection;
class tgLib;
class tgNameSpace;
class tgScalarName;
class tgString;
class tgTech;
class tgViewType;


class __attribute__((visibility("default"))) tgDesign : public tgDesignObject {
public:
    // ---- opening and finding
    // An open design of these names is returned with one more reference
    // (reopened in mode unless mode is 'r'); otherwise its file is opened.
    // 1004 for another mode character, 1025 for a library that is not
    // open, 1014 for a view type that is no design view type, 1015 when the
    // design is open with another view type, 1005 / 1006 / 1007 for 'r' of
    // a missing cell view, empty primary file or missing follower file,
    // 1453 when the edit lock is refused.
    static tgDesign* open(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                          const tgViewType* viewType, char mode);
    // The view type is the one of the cell view's view.
    static tgDesign* open(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view, char mode);
    static tgDesign* find(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static tgDesign* findScratch(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    // 1 for an open design or a cell view whose primary file has content.
    static int exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    // Whether the save/recover copy of kind exists (tgDMError 3003 for a
    // library that is not open).
    static int exists(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                      tgSaveRecoverType kind);
    // Deletes the design's file and its copies (1017 while open, 1018
    // without a cell view) / one copy (tgDMError 3112 when missing).
    static void destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    static void destroy(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view,
                        tgSaveRecoverType kind);
    // The open designs of the selection flags (1647 when no flag is set);
    // without flags regular designs, sub and via masters.
    static tgDesignCollection getOpenDesigns();
    static tgDesignCollection getOpenDesigns(unsigned flags);
    // The schema revision of design files, 99.
    static unsigned getRevNumber();

    // ---- the open design
    // 1002 in mode 'r' (before any other check), 1003 for scratch designs,
    // 1661 when the file changed under a lazy read, 3122 in mode 'A' when
    // the file was rewritten since it was read. A failed save leaves the
    // file as it was and the design modified.
    void save();
    void save(tgSaveRecoverType kind);
    // A copy into another cell view (created when missing; 1572 when it has
    // another design view type; 1453 when the target is locked by another
    // process, or edited in this one); the design keeps its names, mode
    // and lock.
    void saveAs(const tgScalarName& lib, const tgScalarName& cell, const tgScalarName& view);
    // One reference less; the last purges the design (1659 while purged).
    void close();
    // Whatever its reference count (1013 while purged; base 261 while its
    // observers are being told).
    void purge();
    // One reference more.
    void reopen();
    // Another mode (1009 for 'S' and 's', 1004 for others).
    void reopen(char mode);
    // Reads the file again, dropping unsaved edits.
    void revert();

    // ---- attributes
    // The cell type (no handle check); a new design has "none".
    tgCellType getCellType() const;
    // Marks the design modified and tells a pre- and a post-modify of kind
    // 0, even for the same value (1199 on a sub master).
    void setCellType(tgCellType type);
    bool hasDefaultConstraintGroup() const;
    // The default constraint group, made once when missing.
    tgConstraintGroup* getDefaultConstraintGroup();
    // The data-model revision and the features the design's data needs.
    void getFeatures(unsigned& dataModelRev, tgFeatureArray& features);
    // The design's time stamp: advanced by each change while time stamps
    // are on (the default), left as it is while they are off.
    unsigned getTimeStamp() const;
    void enableTimeStamps(bool on);

    // The technology of the design's library (opened for reading and held
    // while the design is open), null when the library has none.
    tgTech* getTech();

    // ---- reading (no handle check)
    tgLib* getLib() const;
    void getLibName(tgScalarName& name) const;
    void getCellName(tgScalarName& name) const;
    void getViewName(tgScalarName& name) const;
    void getLibName(const tgNameSpace& ns, tgString& name) const;
    void getCellName(const tgNameSpace& ns, tgString& name) const;
    void getViewName(const tgNameSpace& ns, tgString& name) const;
    tgViewType* getViewType() const;
    char getMode() const;
    unsigned getRefCount() const;
    bool isModified() const;
    bool isRecovered() const;
    time_t getCreateTime() const;
    time_t getReadInTime() const;
    time_t getLastSavedTime() const;
};

class __attribute__((visibility("default"))) tgDesignV : public tgDesignObjectV {
public:
    tgType getType() const override { return tgType(tgcDesignType); }
};

}  // namespace Tesselgrid_4
