// What the application data tables read of the session's application
// definitions, in one place: a definition row's kind, domain, flags, map
// index, name and default, its record in a database file, and its handle.
// Every function that reaches the session first throws base error 228
// before the base library is initialised.
#pragma once

#include "tgAppDefTbl.h"
#include "tgDomain.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDataTbl;
class tgDatabase;
class tgLongMapMemoryLoc;
class tgObject;

struct tgAppDataDefInfo {
    tgUInt4 kind;      // tgAppDefKindEnum
    tgDomain domain;
    bool persistent;
    bool undoable;
    tgUInt4 mapIndex;  // dense per data table; the key of the definition map
    tgUInt4 dbType;
    tgUInt4 dataType;  // the row of the application object definition when bound
    tgUInt4 kindWord;  // kind, domain << 4, bound bit 0x40
};

// A definition's default value in the form of its kind. bytes stays valid
// until the session's definition table changes.
struct tgAppDataDefault {
    tgInt4 intValue = 0;
    float floatValue = 0.0f;
    double doubleValue = 0.0;
    tgUInt4 timeValue = 0;
    int bit = 0;
    tgString text;
    tgUInt4 size = 0;
    const unsigned char* bytes = nullptr;
};

namespace tgAppDataDefs {

// False when the session has no definition of that row.
bool getInfo(tgUInt4 row, tgAppDataDefInfo& info);
void getName(tgUInt4 row, tgString& name);
void getDefault(tgUInt4 row, tgUInt4 kind, tgAppDataDefault& value);
// The definition record of a database file (written, read, its size); the
// read answers the row, or 0xFFFFFFFF when the record's values are to be
// skipped; end: where the record area ends (all ones: not known).
void writeAppDef(tgUInt4 row, tgDatabase* db, tgLongMapMemoryLoc& loc);
tgUInt4 readAppDef(tgDatabase* db, tgLongMapMemoryLoc& loc, tgUInt8 end);
tgUInt8 calcDiskSizeAppDef(tgUInt4 row);
// The row of a key, or 0xFFFFFFFF.
tgUInt4 find(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgUInt4 appObjectDefRow);
// The definition's handle (a session object).
tgObject* getHandle(tgUInt4 row);
// Observers of a definition's values on an object, around a change that
// undo or redo makes.
void notifyPreModify(tgObject* object, tgObject* def);
void notifyPostModify(tgObject* object, tgObject* def);

}  // namespace tgAppDataDefs

}  // namespace Tesselgrid_4
