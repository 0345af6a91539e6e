#include "tgEnumProp.h"

#include <cstring>

#include "tgArray.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgPropTbl.h"
#include "tgStringMemTbl.h"
#include "tgStringTbl.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt8 enumTblID = 781;

// The value column doubles as the free-row member.
struct EnumValueColumn : tgInternalStringMemTbl {
    explicit EnumValueColumn(tgDatabase* db) : tgInternalStringMemTbl(db) { setStringTbl(db->createStringTbl()); }
};

}  // namespace

class tgEnumPropTbl : public tgPropSubTbl {
public:
    explicit tgEnumPropTbl(tgDatabase* db) : tgPropSubTbl(enumTblID, &value, 2), value(db), enums(db)
    {
        addMemTbl(value, 768, tgColumn::stored);
        addMemTbl(enums, 769, tgColumn::stored);
    }

    tgUInt8 getValueRef(tgUInt4 prop) const { return value.get(getRow(prop)); }
    tgUInt4 getCount(tgUInt4 prop) const { return enums.getCount(getRow(prop)); }
    // The i-th allowed reference, looked up afresh.
    tgUInt8 getEnum(tgUInt4 prop, tgUInt4 i) const
    {
        const unsigned char* b = enums.getBytes().get(getRow(prop));
        tgStringRef r;
        std::memcpy(static_cast<void*>(&r), b + 8 * tgUInt8(i), 8);
        return r.getValue();
    }
    void getList(tgUInt4 prop, tgArray<tgStringRef>& out) const { enums.get(getRow(prop), out); }

    tgUInt4 create(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name, tgUInt8 v, tgUInt4 count,
                   const tgStringRef* list)
    {
        tgPropTbl* pt = getPropTbl();
        tgUInt4 ts = pt->beginCreate(owner, ownerTbl);
        tgUInt4 prop = pt->preCreate(owner, ownerTbl, domain, name, tgcEnumPropSubType);
        tgUInt4 row = alloc();
        pt->setRow(prop, row);
        value.set(row, v);
        enums.set(row, list, count);
        pt->postCreate(prop, 1);
        pt->endCreate(prop, ts);
        return prop;
    }

    void setValue(tgUInt4 prop, tgUInt8 v)
    {
        tgPropTbl* pt = getPropTbl();
        pt->preModify(prop, tgcSetValuePropModType, 1);
        value.set(getRow(prop), v);
        pt->postModify(prop, tgcSetValuePropModType);
    }

    void getValue(tgUInt4 prop, tgString& text) const override
    {
        text = getPropTbl()->getStrings()->getText(getValueRef(prop));
    }

    tgUInt4 copyTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name,
                   tgPropTbl* target) override
    {
        tgArray<tgStringRef> list;
        getList(prop, list);
        tgUInt8 v = getValueRef(prop);
        auto* t = static_cast<tgEnumPropTbl*>(target->getPropSubTbl(tgcEnumPropSubType));
        tgPropTbl* pt = getPropTbl();
        if (target->getDatabase() != pt->getDatabase()) {
            tgStringTbl* from = pt->getStrings();
            tgStringTbl* to = target->getStrings();
            v = to->add(tgString(from->getText(v)));
            for (tgUInt4 i = 0; i < list.getNumElements(); i++)
                list[i] = to->add(tgString(from->getText(list[i])));
        }
        return t->create(owner, ownerTbl, domain, name, v, list.getNumElements(), list.getElements());
    }

    void saveUndo(tgUInt4 prop, tgUInt4 modType, tgUndoData* data) override
    {
        if (modType == tgcSetValuePropModType) {
            data->addUInt8(getValueRef(prop));
        } else if (modType == tgcDestroyPropModType) {
            tgUInt4 row = getRow(prop);
            const tgUInt4 n = enums.getCount(row);
            data->addByteArray(n * 8, n ? enums.getBytes().get(row) : nullptr);
            data->addUInt8(getValueRef(prop));
        }
    }

    void restoreUndo(tgUInt4 prop, tgUInt4 modType, tgUndoMgr* mgr) override
    {
        tgUndoStack* s = mgr->getRestoreStack();
        if (modType == tgcSetValuePropModType) {
            setValue(prop, s->readUInt8());
        } else if (modType == tgcDestroyPropModType) {
            tgPropUndoCommon c = tgPropUndoCommon::read(mgr);
            tgUInt4 length = 0;
            const unsigned char* bytes = s->readByteArray(length);
            tgArray<tgStringRef> list(length / 8);
            list.setNumElements(length / 8);
            if (length)
                std::memcpy(static_cast<void*>(list.getElements()), bytes, length / 8 * 8);
            tgUInt8 v = s->readUInt8();
            create(c.owner, c.ownerTbl, c.domain, c.name, v, list.getNumElements(), list.getElements());
        }
    }

    int compress() override { return compressWithBytes(tgcEnumPropSubType, enums.getBytes()); }

private:
    EnumValueColumn value;
    tgVarArrayMemTbl<tgStringRef> enums;
};

tgPropSubTbl* tgMakeEnumPropSubTbl(tgDatabase* db) { return new tgEnumPropTbl(db); }

// ---------------------------------------------------------------- handle

namespace {

tgEnumPropTbl* enumTblOf(tgPropTbl* pt) { return static_cast<tgEnumPropTbl*>(pt->getPropSubTbl(tgcEnumPropSubType)); }

}  // namespace

tgEnumProp* tgEnumProp::create(tgObject* owner, const tgString& name, const tgString& value,
                               const tgStringArray& enums)
{
    tgUInt4 ownerIndex, ownerTbl;
    tgDomain domain;
    // The owner checks come first, then membership, then the name.
    tgPropTbl* pt = checkOwner(owner, ownerIndex, ownerTbl, domain);
    tgEnumPropTbl* t = enumTblOf(pt);
    tgStringTbl* strings = pt->getStrings();
    tgUInt8 v = strings->add(value);
    const tgUInt4 n = enums.getNumElements();
    tgArray<tgStringRef> list(n);
    list.setNumElements(n);
    bool member = false;
    for (tgUInt4 i = 0; i < n; i++) {
        list[i] = strings->add(enums[i]);
        member = member || list[i].getValue() == v;
    }
    if (!member)
        throw tgError(38);
    tgUInt8 nameRef = pt->validate(ownerIndex, ownerTbl, domain, name);
    tgUInt4 prop = t->create(ownerIndex, ownerTbl, domain, nameRef, v, n, list.getElements());
    return static_cast<tgEnumProp*>(pt->getObject(prop));
}

void tgEnumProp::setValue(const tgString& value)
{
    checkProp(objectType);
    tgPropTbl* pt = getPropTbl();
    tgEnumPropTbl* t = enumTblOf(pt);
    tgUInt8 v = pt->getStrings()->find(value);
    const tgUInt4 p = getIndex();
    bool member = false;
    if (v < 0xFFFFFFFFFFFFFFFEull)
        for (tgUInt4 i = 0, n = t->getCount(p); i < n && !member; i++)
            member = t->getEnum(p, i) == v;
    if (!member)
        throw tgError(38);
    t->setValue(p, v);
}

tgEnumCollection tgEnumProp::getEnums() const
{
    return tgEnumCollection(getPageDatabase(), const_cast<tgEnumProp*>(this));
}

tgUInt4 tgEnumCollection::getCount() const
{
    const tgProp* p = static_cast<const tgProp*>(prop);
    return enumTblOf(p->getPropTbl())->getCount(p->getIndex());
}

tgEnumsInPropIterState::tgEnumsInPropIterState(tgDatabase* database, tgObject* prop)
    : database(database), prop(prop), tbl(enumTblOf(static_cast<tgProp*>(prop)->getPropTbl())),
      propIndex(prop->getIndex()), position(0), count(tbl->getCount(propIndex))
{
}

int tgEnumsInPropIterState::getNext(tgString& text)
{
    if (position >= count)
        return 0;
    tgUInt8 ref = tbl->getEnum(propIndex, position);
    position++;
    text = tbl->getPropTbl()->getStrings()->getText(ref);
    return 1;
}

tgEnumIterState* tgEnumsInPropIterState::copy() const { return new tgEnumsInPropIterState(database, prop); }

}  // namespace Tesselgrid_4
