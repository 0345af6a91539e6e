// Typed application definitions: thin templates over tgAppDef for the
// objects of one carrying class T, one per kind (tgIntAppDef<T> ...
// tgBooleanAppDef<T>). The keys under which T's definitions are kept come
// from tgAppDefKeys<T>, which the layer that defines T provides:
//
//   template <> struct tgAppDefKeys<MyClass> {
//       static constexpr tgUInt4 dbType = ...;    // database type, all ones: any
//       static constexpr tgUInt4 dataType = ...;  // data table, all ones: the database object
//       static constexpr tgDomainEnum domain = ...;
//   };
//
// For application objects, whose definitions are bound to an application
// object definition, the forms that take the definition are used.
//
// get makes a new definition (base error 59 when the key exists already);
// find answers an existing one of the kind, null otherwise. A handle of a
// typed definition is the handle of its tgAppDef.
#pragma once

#include "tgAppDef.h"
#include "tgAppDefTbl.h"
#include "tgException.h"

namespace Tesselgrid_4 {

template <class T>
struct tgAppDefKeys;

// The keys and the look-ups of kind N (object type) shared by the kinds; D
// is the typed class.
template <class D, class T, tgUInt4 N>
class tgTypedAppDefBase : public tgAppDef {
public:
    static D* find(const tgString& name)
    {
        return typed(tgAppDef::find(name, Keys::dbType, Keys::dataType, tgDomain(Keys::domain)));
    }
    static D* find(const tgString& name, const tgAppObjectDef* appObjectDef)
    {
        if (!appObjectDef)
            return nullptr;
        return typed(tgAppDef::find(name, tgNullIndex, tgAppDefTbl::appObjectDataType, tgDomain(tgcNoDomain),
                                    appObjectDef));
    }

protected:
    typedef tgAppDefKeys<T> Keys;

    static D* typed(tgAppDef* d) { return d && d->getTypeNumber() == N ? static_cast<D*>(d) : nullptr; }
    static D* make(const tgString& name, int persistent, int undoable, tgUInt4 size, const void* defaultValue)
    {
        return static_cast<D*>(getAppDef<N>(name, Keys::dbType, Keys::dataType, tgDomain(Keys::domain), 1, persistent,
                                            undoable, size, defaultValue, nullptr));
    }
    // Base error 60 with "null" for a missing application object definition.
    static D* makeBound(const tgString& name, const tgAppObjectDef* appObjectDef, int persistent, int undoable,
                        tgUInt4 size, const void* defaultValue)
    {
        if (!appObjectDef)
            throw tgError(tgcInvalidAppObjectDef, "null");
        return static_cast<D*>(getAppDef<N>(name, tgNullIndex, tgAppDefTbl::appObjectDataType, tgDomain(tgcNoDomain),
                                            1, persistent, undoable, size, defaultValue, appObjectDef));
    }
};

// The kinds of one value held by value: integer, float, time, double and
// boolean.
#define TG_SCALAR_APPDEF(Class, N, V, SetFn, GetFn, DefaultFn)                                                     \
    template <class T>                                                                                             \
    class Class : public tgTypedAppDefBase<Class<T>, T, N> {                                                       \
        typedef tgTypedAppDefBase<Class<T>, T, N> Base;                                                            \
                                                                                                                   \
    public:                                                                                                        \
        static Class* get(const tgString& name, int persistent = 1, V defaultValue = V(), int undoable = 1)        \
        {                                                                                                          \
            return Base::make(name, persistent, undoable, 0, &defaultValue);                                       \
        }                                                                                                          \
        static Class* get(const tgString& name, const tgAppObjectDef* appObjectDef, int persistent = 1,            \
                          V defaultValue = V(), int undoable = 1)                                                  \
        {                                                                                                          \
            return Base::makeBound(name, appObjectDef, persistent, undoable, 0, &defaultValue);                    \
        }                                                                                                          \
        V get(const T* object) const { return tgAppDef::GetFn(object); }                                           \
        void set(T* object, V value) { tgAppDef::SetFn(object, value); }                                           \
        V getDefault() const { return tgAppDef::DefaultFn(); }                                                     \
    };

TG_SCALAR_APPDEF(tgIntAppDef, 237, int, setInt, getInt, getIntDefault)
TG_SCALAR_APPDEF(tgFloatAppDef, 238, float, setFloat, getFloat, getFloatDefault)
TG_SCALAR_APPDEF(tgTimeAppDef, 244, long, setTime, getTime, getTimeDefault)
TG_SCALAR_APPDEF(tgDoubleAppDef, 245, double, setDouble, getDouble, getDoubleDefault)
TG_SCALAR_APPDEF(tgBooleanAppDef, 247, int, setBoolean, getBoolean, getBooleanDefault)
#undef TG_SCALAR_APPDEF

template <class T>
class tgStringAppDef : public tgTypedAppDefBase<tgStringAppDef<T>, T, 239> {
    typedef tgTypedAppDefBase<tgStringAppDef<T>, T, 239> Base;

public:
    static tgStringAppDef* get(const tgString& name, int persistent = 1, const tgString& defaultValue = tgString(""),
                               int undoable = 1)
    {
        return Base::make(name, persistent, undoable, 0, &defaultValue);
    }
    static tgStringAppDef* get(const tgString& name, const tgAppObjectDef* appObjectDef, int persistent = 1,
                               const tgString& defaultValue = tgString(""), int undoable = 1)
    {
        return Base::makeBound(name, appObjectDef, persistent, undoable, 0, &defaultValue);
    }
    void get(const T* object, tgString& value) const { tgAppDef::getString(object, value); }
    void set(T* object, const tgString& value) { tgAppDef::setString(object, value); }
    void getDefault(tgString& value) const { tgAppDef::getStringDefault(value); }
};

// The two pointer kinds: an intra-pointer reaches an object of the carrier's
// own table, so it answers a T.
template <class T>
class tgIntraPointerAppDef : public tgTypedAppDefBase<tgIntraPointerAppDef<T>, T, 240> {
    typedef tgTypedAppDefBase<tgIntraPointerAppDef<T>, T, 240> Base;

public:
    static tgIntraPointerAppDef* get(const tgString& name, int persistent = 1, int undoable = 1)
    {
        return Base::make(name, persistent, undoable, 0, nullptr);
    }
    static tgIntraPointerAppDef* get(const tgString& name, const tgAppObjectDef* appObjectDef, int persistent = 1,
                                     int undoable = 1)
    {
        return Base::makeBound(name, appObjectDef, persistent, undoable, 0, nullptr);
    }
    T* get(const T* object) const { return static_cast<T*>(tgAppDef::getIntra(object)); }
    void set(T* object, const T* target) { tgAppDef::setIntra(object, target); }
};

template <class T>
class tgInterPointerAppDef : public tgTypedAppDefBase<tgInterPointerAppDef<T>, T, 241> {
    typedef tgTypedAppDefBase<tgInterPointerAppDef<T>, T, 241> Base;

public:
    static tgInterPointerAppDef* get(const tgString& name, int persistent = 1, int undoable = 1)
    {
        return Base::make(name, persistent, undoable, 0, nullptr);
    }
    static tgInterPointerAppDef* get(const tgString& name, const tgAppObjectDef* appObjectDef, int persistent = 1,
                                     int undoable = 1)
    {
        return Base::makeBound(name, appObjectDef, persistent, undoable, 0, nullptr);
    }
    tgObject* get(const T* object) const { return tgAppDef::getInter(object); }
    void set(T* object, const tgObject* target) { tgAppDef::setInter(object, target); }
};

template <class T>
class tgDataAppDef : public tgTypedAppDefBase<tgDataAppDef<T>, T, 242> {
    typedef tgTypedAppDefBase<tgDataAppDef<T>, T, 242> Base;

public:
    static tgDataAppDef* get(const tgString& name, tgUInt4 size, const unsigned char* defaultValue,
                             int persistent = 1, int undoable = 1)
    {
        return Base::make(name, persistent, undoable, size, defaultValue);
    }
    static tgDataAppDef* get(const tgString& name, const tgAppObjectDef* appObjectDef, tgUInt4 size,
                             const unsigned char* defaultValue, int persistent = 1, int undoable = 1)
    {
        return Base::makeBound(name, appObjectDef, persistent, undoable, size, defaultValue);
    }
    // getSize() bytes.
    void get(const T* object, unsigned char* buffer) const { tgAppDef::getData(object, buffer); }
    void set(T* object, const unsigned char* bytes) { tgAppDef::setData(object, bytes); }
    void getDefault(unsigned char* buffer) const { tgAppDef::getDataDefault(buffer); }
    tgUInt4 getSize() const { return tgAppDef::getDataSize(); }
};

template <class T>
class tgVarDataAppDef : public tgTypedAppDefBase<tgVarDataAppDef<T>, T, 243> {
    typedef tgTypedAppDefBase<tgVarDataAppDef<T>, T, 243> Base;

public:
    static tgVarDataAppDef* get(const tgString& name, tgUInt4 size, const unsigned char* defaultValue,
                                int persistent = 1, int undoable = 1)
    {
        return Base::make(name, persistent, undoable, size, defaultValue);
    }
    static tgVarDataAppDef* get(const tgString& name, const tgAppObjectDef* appObjectDef, tgUInt4 size,
                                const unsigned char* defaultValue, int persistent = 1, int undoable = 1)
    {
        return Base::makeBound(name, appObjectDef, persistent, undoable, size, defaultValue);
    }
    // getSize(object) bytes.
    void get(const T* object, unsigned char* buffer) const { tgAppDef::getVarData(object, buffer); }
    unsigned getSize(const T* object) const { return tgAppDef::getVarDataSize(object); }
    void set(T* object, unsigned size, const unsigned char* bytes) { tgAppDef::setVarData(object, size, bytes); }
    void getDefault(unsigned char* buffer) const { tgAppDef::getVarDataDefault(buffer); }
    tgUInt4 getDefaultSize() const { return tgAppDef::getVarDataSizeDefault(); }
};

// Never saved.
template <class T>
class tgVoidPointerAppDef : public tgTypedAppDefBase<tgVoidPointerAppDef<T>, T, 246> {
    typedef tgTypedAppDefBase<tgVoidPointerAppDef<T>, T, 246> Base;

public:
    static tgVoidPointerAppDef* get(const tgString& name, int undoable = 1)
    {
        return Base::make(name, 0, undoable, 0, nullptr);
    }
    static tgVoidPointerAppDef* get(const tgString& name, const tgAppObjectDef* appObjectDef, int undoable = 1)
    {
        return Base::makeBound(name, appObjectDef, 0, undoable, 0, nullptr);
    }
    void* get(const T* object) const { return tgAppDef::getVoid(object); }
    void set(T* object, const void* value) { tgAppDef::setVoid(object, value); }
};

}  // namespace Tesselgrid_4
