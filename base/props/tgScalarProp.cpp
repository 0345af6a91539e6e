#include "tgScalarProp.h"

#include "tgBitMemTbl.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgParam.h"
#include "tgPropTbl.h"
#include "tgPropValueOps.h"
#include "tgStringMemTbl.h"
#include "tgStringTbl.h"
#include "tgUndoStack.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

namespace {

// How each kind stores, shows and records its value. Column is the value
// member (identifier 768); reuseRows tells whether it doubles as the free-row
// member, so that the row freed last is handed out first.
template <class K>
struct Storage;

// The numeric kinds: the value column and its operations from the shared
// number operations.
template <class T, tgUInt8 ID>
struct NumberStorage : tgPropNumberOps<T> {
    static constexpr bool reuseRows = false;
    static constexpr tgUInt8 id = ID;
    static T toValue(tgPropTbl*, T v) { return v; }
    static T copyValue(T v, tgPropTbl*, tgPropTbl*) { return v; }
    static void text(T v, tgPropTbl*, tgString& s) { tgPropNumberOps<T>::text(v, s); }
};

template <>
struct Storage<tgIntPropKind> : NumberStorage<int, 774> {};
template <>
struct Storage<tgFloatPropKind> : NumberStorage<float, 776> {};
template <>
struct Storage<tgDoublePropKind> : NumberStorage<double, 778> {};
template <>
struct Storage<tgTimePropKind> : NumberStorage<long, 784> {};

template <>
struct Storage<tgBooleanPropKind> {
    typedef tgBitMemTbl Column;
    static constexpr bool reuseRows = false;
    static constexpr tgUInt8 id = 783;
    // A row without bit storage reads as false.
    static int get(const Column& c, tgUInt4 row) { return row / 8 < c.getLength() && c.get(row) ? 1 : 0; }
    static void set(Column& c, tgUInt4 row, int v) { c.set(row, v != 0); }
    static int copyValue(int v, tgPropTbl*, tgPropTbl*) { return v; }
    static int toValue(tgPropTbl*, int v) { return v ? 1 : 0; }
    static void text(int v, tgPropTbl*, tgString& s) { s = v ? "true" : "false"; }
    static void save(tgUndoData* d, int v) { d->addUInt4(v ? 1 : 0); }
    static int read(tgUndoStack* s) { return s->readUInt4() ? 1 : 0; }
};

// The string column is built with its database and holds string references.
struct StringColumn : tgInternalStringMemTbl {
    explicit StringColumn(tgDatabase* db) : tgInternalStringMemTbl(db) { setStringTbl(db->createStringTbl()); }
};

template <>
struct Storage<tgStringPropKind> {
    typedef StringColumn Column;
    static constexpr bool reuseRows = true;
    static constexpr tgUInt8 id = 780;
    static tgUInt8 get(const Column& c, tgUInt4 row) { return c.get(row); }
    static void set(Column& c, tgUInt4 row, tgUInt8 v) { c.set(row, v); }
    static tgUInt8 toValue(tgPropTbl* t, const tgString& v) { return t->getStrings()->add(v); }
    static void text(tgUInt8 v, tgPropTbl* t, tgString& s) { s = t->getStrings()->getText(v); }
    // Into another database the text travels, not the reference.
    static tgUInt8 copyValue(tgUInt8 v, tgPropTbl* from, tgPropTbl* to)
    {
        if (from == to || from->getDatabase() == to->getDatabase())
            return v;
        tgString text = from->getStrings()->getText(v);
        return to->getStrings()->add(text);
    }
    static void save(tgUndoData* d, tgUInt8 v) { d->addUInt8(v); }
    static tgUInt8 read(tgUndoStack* s) { return s->readUInt8(); }
};

template <class C>
struct ColumnOf : C {
    explicit ColumnOf(tgDatabase*) {}
};
template <>
struct ColumnOf<StringColumn> : StringColumn {
    explicit ColumnOf(tgDatabase* db) : StringColumn(db) {}
};

template <class C>
tgIndexBaseMemTbl* freeRowsOf(C*, std::false_type)
{
    return nullptr;
}
template <class C>
tgLongIndexBaseMemTbl* freeRowsOf(C* c, std::true_type)
{
    return c;
}

}  // namespace

template <class K>
class tgScalarPropTbl : public tgPropSubTbl {
public:
    typedef Storage<K> S;
    typedef typename K::Value Value;

    explicit tgScalarPropTbl(tgDatabase* db)
        : tgPropSubTbl(S::id, freeRowsOf(&column, std::bool_constant<S::reuseRows>()), 1), column(db)
    {
        addMemTbl(column, 768, tgColumn::stored);
    }

    Value getValue(tgUInt4 prop) const { return S::get(column, getRow(prop)); }

    tgUInt4 create(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name, Value value, int undo)
    {
        tgPropTbl* pt = getPropTbl();
        tgUInt4 ts = pt->beginCreate(owner, ownerTbl);
        tgUInt4 prop = pt->preCreate(owner, ownerTbl, domain, name, K::subtype);
        tgUInt4 row = alloc();
        pt->setRow(prop, row);
        S::set(column, row, value);
        pt->postCreate(prop, undo);
        pt->endCreate(prop, ts);
        return prop;
    }

    void setValue(tgUInt4 prop, Value value, int undo)
    {
        tgPropTbl* pt = getPropTbl();
        pt->preModify(prop, tgcSetValuePropModType, undo);
        S::set(column, getRow(prop), value);
        pt->postModify(prop, tgcSetValuePropModType);
    }

    void getValue(tgUInt4 prop, tgString& text) const override { S::text(getValue(prop), getPropTbl(), text); }

    // The parameter's value in this kind's stored form (texts entered into
    // the string table).
    static Value paramValue(const tgParam& p, tgPropTbl* pt)
    {
        if constexpr (K::subtype == tgcIntPropSubType)
            return p.getIntVal();
        else if constexpr (K::subtype == tgcFloatPropSubType)
            return p.getFloatVal();
        else if constexpr (K::subtype == tgcDoublePropSubType)
            return p.getDoubleVal();
        else if constexpr (K::subtype == tgcBooleanPropSubType)
            return p.getBooleanVal();
        else if constexpr (K::subtype == tgcTimePropSubType)
            return static_cast<long>(p.getTimeVal());
        else {
            tgString text;
            p.getStringVal(text);
            return pt->getStrings()->add(text);
        }
    }

    tgUInt4 createFromParam(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgParam& p, int undo) override
    {
        tgPropTbl* pt = getPropTbl();
        Value v = paramValue(p, pt);
        return create(owner, ownerTbl, domain, pt->getStrings()->add(p.getName()), v, undo);
    }

    void getParam(tgUInt4 prop, tgParam& p) const override
    {
        Value v = getValue(prop);
        if constexpr (K::subtype == tgcIntPropSubType)
            p.setIntVal(v);
        else if constexpr (K::subtype == tgcFloatPropSubType)
            p.setFloatVal(v);
        else if constexpr (K::subtype == tgcDoublePropSubType)
            p.setDoubleVal(v);
        else if constexpr (K::subtype == tgcBooleanPropSubType)
            p.setBooleanVal(v);
        else if constexpr (K::subtype == tgcTimePropSubType)
            p.setTimeVal(v);
        else
            p.setStringVal(getPropTbl()->getStrings()->getText(v));
    }

    // Exact comparison: a NaN on either side always stores.
    void updateFromParam(tgUInt4 prop, const tgParam& p, int undo) override
    {
        Value v = paramValue(p, getPropTbl());
        if (!(getValue(prop) == v))
            setValue(prop, v, undo);
    }

    tgUInt4 copyTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name,
                   tgPropTbl* target) override
    {
        Value v = S::copyValue(getValue(prop), getPropTbl(), target);
        auto* t = static_cast<tgScalarPropTbl*>(target->getPropSubTbl(K::subtype));
        return t->create(owner, ownerTbl, domain, name, v, 1);
    }

    void saveUndo(tgUInt4 prop, tgUInt4 modType, tgUndoData* data) override
    {
        if (modType == tgcSetValuePropModType || modType == tgcDestroyPropModType)
            S::save(data, getValue(prop));
    }

    void restoreUndo(tgUInt4 prop, tgUInt4 modType, tgUndoMgr* mgr) override
    {
        if (modType == tgcSetValuePropModType) {
            setValue(prop, S::read(mgr->getRestoreStack()), 1);
        } else if (modType == tgcDestroyPropModType) {
            tgPropUndoCommon c = tgPropUndoCommon::read(mgr);
            Value v = S::read(mgr->getRestoreStack());
            create(c.owner, c.ownerTbl, c.domain, c.name, v, 1);
        }
    }

private:
    ColumnOf<typename S::Column> column;
};

// ---------------------------------------------------------------- handles

template <class K>
tgScalarProp<K>* tgScalarProp<K>::create(tgObject* owner, const tgString& name, typename K::Arg value)
{
    tgUInt4 ownerIndex, ownerTbl;
    tgDomain domain;
    tgPropTbl* pt = checkOwner(owner, ownerIndex, ownerTbl, domain);
    tgUInt8 nameRef = pt->validate(ownerIndex, ownerTbl, domain, name);
    typename K::Value v = Storage<K>::toValue(pt, value);
    auto* t = static_cast<tgScalarPropTbl<K>*>(pt->getPropSubTbl(K::subtype));
    tgUInt4 prop = t->create(ownerIndex, ownerTbl, domain, nameRef, v, 1);
    return static_cast<tgScalarProp*>(pt->getObject(prop));
}

template <class K>
typename K::Value tgScalarProp<K>::getValue() const
    requires(!K::isText)
{
    tgPropTbl* pt = getPropTbl();
    return static_cast<tgScalarPropTbl<K>*>(pt->getPropSubTbl(K::subtype))->getValue(getIndex());
}

template <class K>
void tgScalarProp<K>::setValue(typename K::Arg value)
{
    checkProp(objectType);
    tgPropTbl* pt = getPropTbl();
    typename K::Value v = Storage<K>::toValue(pt, value);
    static_cast<tgScalarPropTbl<K>*>(pt->getPropSubTbl(K::subtype))->setValue(getIndex(), v, 1);
}

template class tgScalarProp<tgIntPropKind>;
template class tgScalarProp<tgFloatPropKind>;
template class tgScalarProp<tgStringPropKind>;
template class tgScalarProp<tgDoublePropKind>;
template class tgScalarProp<tgBooleanPropKind>;
template class tgScalarProp<tgTimePropKind>;

tgPropSubTbl* tgMakeScalarPropSubTbl(tgUInt4 subtype, tgDatabase* db)
{
    switch (subtype) {
        case tgcIntPropSubType:
            return new tgIntPropTbl(db);
        case tgcFloatPropSubType:
            return new tgFloatPropTbl(db);
        case tgcStringPropSubType:
            return new tgStringPropTbl(db);
        case tgcDoublePropSubType:
            return new tgDoublePropTbl(db);
        case tgcBooleanPropSubType:
            return new tgBooleanPropTbl(db);
        case tgcTimePropSubType:
            return new tgTimePropTbl(db);
        default:
            return nullptr;
    }
}

}  // namespace Tesselgrid_4
