#include "tgRangeProp.h"

#include "tgDatabase.h"
#include "tgException.h"
#include "tgPropTbl.h"
#include "tgPropValueOps.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt8 rangeTblIDs[tgcNumPropSubTypes] = {0, 775, 0, 777, 0, 0, 0, 779, 0, 0, 0, 785, 0};

}  // namespace

template <class K>
class tgRangePropTbl : public tgPropSubTbl {
public:
    typedef typename K::Value Value;
    typedef tgPropNumberOps<Value> Ops;

    tgRangePropTbl() : tgPropSubTbl(rangeTblIDs[K::subtype], static_cast<tgIndexBaseMemTbl*>(nullptr), 3)
    {
        addMemTbl(value, 768, tgColumn::stored);
        addMemTbl(lower, 769, tgColumn::stored);
        addMemTbl(upper, 770, tgColumn::stored);
    }

    Value getValue(tgUInt4 prop) const { return Ops::get(value, getRow(prop)); }
    Value getLower(tgUInt4 prop) const { return Ops::get(lower, getRow(prop)); }
    Value getUpper(tgUInt4 prop) const { return Ops::get(upper, getRow(prop)); }

    tgUInt4 create(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name, Value lo, Value v, Value hi)
    {
        tgPropTbl* pt = getPropTbl();
        tgUInt4 ts = pt->beginCreate(owner, ownerTbl);
        tgUInt4 prop = pt->preCreate(owner, ownerTbl, domain, name, K::subtype);
        tgUInt4 row = alloc();
        pt->setRow(prop, row);
        store(row, lo, v, hi);
        pt->postCreate(prop, 1);
        pt->endCreate(prop, ts);
        return prop;
    }

    void setValue(tgUInt4 prop, Value v)
    {
        tgPropTbl* pt = getPropTbl();
        pt->preModify(prop, tgcSetValuePropModType, 1);
        Ops::set(value, getRow(prop), v);
        pt->postModify(prop, tgcSetValuePropModType);
    }

    void set(tgUInt4 prop, Value lo, Value v, Value hi)
    {
        tgPropTbl* pt = getPropTbl();
        pt->preModify(prop, tgcSetRangePropModType, 1);
        store(getRow(prop), lo, v, hi);
        pt->postModify(prop, tgcSetRangePropModType);
    }

    void getValue(tgUInt4 prop, tgString& text) const override { Ops::text(getValue(prop), text); }

    tgUInt4 copyTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name,
                   tgPropTbl* target) override
    {
        auto* t = static_cast<tgRangePropTbl*>(target->getPropSubTbl(K::subtype));
        return t->create(owner, ownerTbl, domain, name, getLower(prop), getValue(prop), getUpper(prop));
    }

    void saveUndo(tgUInt4 prop, tgUInt4 modType, tgUndoData* data) override
    {
        if (modType == tgcSetValuePropModType) {
            Ops::save(data, getValue(prop));
        } else if (modType == tgcSetRangePropModType || modType == tgcDestroyPropModType) {
            Ops::save(data, getLower(prop));
            Ops::save(data, getUpper(prop));
            Ops::save(data, getValue(prop));
        }
    }

    void restoreUndo(tgUInt4 prop, tgUInt4 modType, tgUndoMgr* mgr) override
    {
        tgUndoStack* s = mgr->getRestoreStack();
        if (modType == tgcSetValuePropModType) {
            setValue(prop, Ops::read(s));
        } else if (modType == tgcSetRangePropModType) {
            Value lo = Ops::read(s);
            Value hi = Ops::read(s);
            set(prop, lo, Ops::read(s), hi);
        } else if (modType == tgcDestroyPropModType) {
            tgPropUndoCommon c = tgPropUndoCommon::read(mgr);
            Value lo = Ops::read(s);
            Value hi = Ops::read(s);
            create(c.owner, c.ownerTbl, c.domain, c.name, lo, Ops::read(s), hi);
        }
    }

private:
    void store(tgUInt4 row, Value lo, Value v, Value hi)
    {
        Ops::set(lower, row, lo);
        Ops::set(value, row, v);
        Ops::set(upper, row, hi);
    }

    typename Ops::Column value;
    typename Ops::Column lower;
    typename Ops::Column upper;
};

// ---------------------------------------------------------------- handles

namespace {

template <class K>
tgRangePropTbl<K>* subTblOf(tgPropTbl* pt)
{
    return static_cast<tgRangePropTbl<K>*>(pt->getPropSubTbl(K::subtype));
}

// Base error 36 or 37 unless lo <= v <= hi; name is the property's name.
template <class T>
void checkRange(T lo, T v, T hi, const char* name)
{
    if (!tgPropNumberOps<T>::inRange(lo, v, hi))
        tgPropNumberOps<T>::throwRange(v, name, lo, hi);
}

}  // namespace

template <class K>
tgRangeProp<K>* tgRangeProp<K>::create(tgObject* owner, const tgString& name, Value lo, Value v, Value hi)
{
    checkRange(lo, v, hi, name.getData());
    tgUInt4 ownerIndex, ownerTbl;
    tgDomain domain;
    tgPropTbl* pt = checkOwner(owner, ownerIndex, ownerTbl, domain);
    tgUInt8 nameRef = pt->validate(ownerIndex, ownerTbl, domain, name);
    tgUInt4 prop = subTblOf<K>(pt)->create(ownerIndex, ownerTbl, domain, nameRef, lo, v, hi);
    return static_cast<tgRangeProp*>(pt->getObject(prop));
}

template <class K>
typename K::Value tgRangeProp<K>::getValue() const
{
    return subTblOf<K>(getPropTbl())->getValue(getIndex());
}

template <class K>
typename K::Value tgRangeProp<K>::getLowerBound() const
{
    return subTblOf<K>(getPropTbl())->getLower(getIndex());
}

template <class K>
typename K::Value tgRangeProp<K>::getUpperBound() const
{
    return subTblOf<K>(getPropTbl())->getUpper(getIndex());
}

template <class K>
void tgRangeProp<K>::setValue(Value v)
{
    checkProp(objectType);
    tgPropTbl* pt = getPropTbl();
    tgRangePropTbl<K>* t = subTblOf<K>(pt);
    const tgUInt4 p = getIndex();
    checkRange(t->getLower(p), v, t->getUpper(p), pt->getStrings()->getText(pt->getName(p)));
    t->setValue(p, v);
}

template <class K>
void tgRangeProp<K>::set(Value lo, Value v, Value hi)
{
    checkProp(objectType);
    tgPropTbl* pt = getPropTbl();
    const tgUInt4 p = getIndex();
    checkRange(lo, v, hi, pt->getStrings()->getText(pt->getName(p)));
    subTblOf<K>(pt)->set(p, lo, v, hi);
}

template class tgRangeProp<tgIntRangePropKind>;
template class tgRangeProp<tgFloatRangePropKind>;
template class tgRangeProp<tgDoubleRangePropKind>;
template class tgRangeProp<tgTimeRangePropKind>;

tgPropSubTbl* tgMakeRangePropSubTbl(tgUInt4 subtype)
{
    switch (subtype) {
        case tgcIntRangePropSubType:
            return new tgIntRangePropTbl;
        case tgcFloatRangePropSubType:
            return new tgFloatRangePropTbl;
        case tgcDoubleRangePropSubType:
            return new tgDoubleRangePropTbl;
        case tgcTimeRangePropSubType:
            return new tgTimeRangePropTbl;
        default:
            return nullptr;
    }
}

}  // namespace Tesselgrid_4
