// Application definitions: named, typed values that applications attach to
// the objects of one data type of one kind of database, to the application
// objects of one application object definition, or to databases themselves.
// A definition is a row of the session's application definition table; its
// handle is a session object of type 237 plus its kind. Definitions are
// never destroyed, and their key, kind, domain, flags and default never
// change.
#pragma once

#include "tgDomain.h"
#include "tgObject.h"
#include "tgSession.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgAppDefTbl;
class tgAppObjectDef;

// Names of the definition object types used by callers.
constexpr tgTypeEnum tgcIntAppDefType = tgcAppIntDefType;
constexpr tgTypeEnum tgcFloatAppDefType = tgcAppFloatDefType;
constexpr tgTypeEnum tgcStringAppDefType = tgcAppStringDefType;
constexpr tgTypeEnum tgcInterPointerAppDefType = tgcAppInterPointerDefType;
constexpr tgTypeEnum tgcDataAppDefType = tgcAppDataDefType;
constexpr tgTypeEnum tgcVarDataAppDefType = tgcAppVarDataDefType;
constexpr tgTypeEnum tgcTimeAppDefType = tgcAppTimeDefType;
constexpr tgTypeEnum tgcDoubleAppDefType = tgcAppDoubleDefType;

class tgAppDef : public tgSessionObject {
public:
    // Find-or-create for object type N (237 to 247). defaultValue points to
    // the default in the kind's form: int (integer, boolean), float,
    // tgString, dataSize bytes (data kinds), long (time), double; null for
    // the pointer kinds. Base errors: 251 persistent and non-undoable
    // (checked first), 60 appObjectDef not an application object
    // definition, 59 an existing definition of the key when newOnly is set
    // or when kind, flags, default or domain differ, 228 before start-up.
    template <tgUInt4 N>
    static tgAppDef* getAppDef(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                               int newOnly, int persistent, int undoable, tgUInt4 dataSize,
                               const void* defaultValue, const tgAppObjectDef* appObjectDef);

    // The plain forms: newOnly 0, undoable 1.
    static tgAppDef* getInt(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                            int persistent, int defaultValue, const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getFloat(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                              int persistent, float defaultValue, const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getString(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                               int persistent, const tgString& defaultValue,
                               const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getIntra(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                              int persistent, const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getInter(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                              int persistent, const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getData(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                             int persistent, tgUInt4 size, const unsigned char* defaultValue,
                             const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getVarData(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                                int persistent, tgUInt4 size, const unsigned char* defaultValue,
                                const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getTime(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                             int persistent, long defaultValue, const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getDouble(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                               int persistent, double defaultValue, const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getVoid(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                             const tgAppObjectDef* appObjectDef = nullptr);
    static tgAppDef* getBoolean(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                                int persistent, int defaultValue, const tgAppObjectDef* appObjectDef = nullptr);

    // The definition of the key in domain, of any kind; null when none.
    static tgAppDef* find(const tgString& name, tgUInt4 dbType, tgUInt4 dataType, tgDomain domain,
                          const tgAppObjectDef* appObjectDef = nullptr);

    // ---- attributes
    void getName(tgString& name) const;
    bool isPersistent() const;
    bool isUndoable() const;
    int getIntDefault() const;
    float getFloatDefault() const;
    void getStringDefault(tgString& text) const;
    void getDataDefault(unsigned char* buffer) const;
    void getVarDataDefault(unsigned char* buffer) const;
    tgUInt4 getVarDataSizeDefault() const;
    long getTimeDefault() const;
    double getDoubleDefault() const;
    int getBooleanDefault() const;
    tgUInt4 getDataSize() const;

    // Whether the database holds values of this definition (base errors 137
    // for a non-database object, 12 for a deleted database).
    bool isUsedIn(const tgObject* database) const;
    // Removes every value of this definition from the database (58 for a
    // handle that is not a definition, then as isUsedIn).
    void remove(tgObject* database);

    // ---- values on objects
    // Setters and destroy check the definition handle (base error 58), then
    // the object (168) and whether the definition applies to the object's
    // table (55); the getters start at the object check. Calling an
    // operation of another kind than the definition's is refused with 58.
    // A value equal to the default removes the object's value.
    void setInt(tgObject* object, int value);
    void setFloat(tgObject* object, float value);
    void setString(tgObject* object, const tgString& value);
    // A target of the object's own table (55 for another table, 57 when the
    // table may page); null removes the pointer.
    void setIntra(tgObject* object, const tgObject* target);
    // A target of another table of the object's database (56 otherwise);
    // null removes the pointer.
    void setInter(tgObject* object, const tgObject* target);
    // getDataSize() bytes; null removes the value.
    void setData(tgObject* object, const unsigned char* bytes);
    // size 0 removes the value: an empty value cannot be stored.
    void setVarData(tgObject* object, unsigned size, const unsigned char* bytes);
    void setTime(tgObject* object, long value);
    void setDouble(tgObject* object, double value);
    // Kept in memory only, never saved.
    void setVoid(tgObject* object, const void* value);
    void setBoolean(tgObject* object, int value);

    int getInt(const tgObject* object) const;
    float getFloat(const tgObject* object) const;
    void getString(const tgObject* object, tgString& value) const;
    // Null for none, and for a pointer whose target is no longer there.
    tgObject* getIntra(const tgObject* object) const;
    tgObject* getInter(const tgObject* object) const;
    // Copies getDataSize() bytes.
    void getData(const tgObject* object, unsigned char* buffer) const;
    // Copies getVarDataSize(object) bytes.
    void getVarData(const tgObject* object, unsigned char* buffer) const;
    unsigned getVarDataSize(const tgObject* object) const;
    long getTime(const tgObject* object) const;
    double getDouble(const tgObject* object) const;
    void* getVoid(const tgObject* object) const;
    int getBoolean(const tgObject* object) const;

    // Removes the object's value: it reports the default again.
    void destroy(tgObject* object);

    // ---- for the tables and value operations
    // The definition's row in the session table.
    tgUInt4 getRow() const { return getIndex(); }
    tgUInt4 getKind() const;
    tgDomain getDefDomain() const;
    static tgAppDefTbl* getTbl();
    // The handle of a definition row.
    static tgAppDef* getFromRow(tgUInt4 row);
    // Whether the handle is a live application definition.
    static bool isAppDef(const tgObject* obj);
    // Base error 58 with "invalid Tesselgrid" unless isAppDef.
    static void validate(const tgObject* obj);
};

// Behaviour objects of the eleven kinds: session objects whose type is 237
// plus the kind.
class tgAppDefV : public tgSessionObjectV {
public:
    virtual bool isAppDef() const { return true; }
};

template <tgUInt4 N>
class tgAppDefKindV : public tgAppDefV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(N)); }
};

typedef tgAppDefKindV<237> tgIntAppDefV;
typedef tgAppDefKindV<238> tgFloatAppDefV;
typedef tgAppDefKindV<239> tgStringAppDefV;
typedef tgAppDefKindV<240> tgIntraPointerAppDefV;
typedef tgAppDefKindV<241> tgInterPointerAppDefV;
typedef tgAppDefKindV<242> tgDataAppDefV;
typedef tgAppDefKindV<243> tgVarDataAppDefV;
typedef tgAppDefKindV<244> tgTimeAppDefV;
typedef tgAppDefKindV<245> tgDoubleAppDefV;
typedef tgAppDefKindV<246> tgVoidPointerAppDefV;
typedef tgAppDefKindV<247> tgBooleanAppDefV;

}  // namespace Tesselgrid_4
