#include "tgAppProp.h"

#include <cstring>
#include <string>
#include <vector>

#include "tgDatabase.h"
#include "tgException.h"
#include "tgParam.h"
#include "tgPropTbl.h"
#include "tgStringMemTbl.h"
#include "tgStringTbl.h"
#include "tgUndoStack.h"
#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt8 appTblID = 786;

// The application-type column doubles as the free-row member.
struct AppTypeColumn : tgInternalStringMemTbl {
    explicit AppTypeColumn(tgDatabase* db) : tgInternalStringMemTbl(db) { setStringTbl(db->createStringTbl()); }
};

// Base error 260 for n bytes that do not fit the byte storage.
void throwNoSpace(const char* op, const char* name, tgUInt4 n)
{
    tgString what;
    what.format(64 + static_cast<tgUInt4>(std::strlen(name)), "an tgAppProp named '%s'", name);
    throw tgError(260, op, what.getData(), static_cast<int>(n));
}

}  // namespace

class tgAppPropTbl : public tgPropSubTbl {
public:
    explicit tgAppPropTbl(tgDatabase* db) : tgPropSubTbl(appTblID, &appType, 2), appType(db)
    {
        addMemTbl(appType, 768, tgColumn::stored);
        addMemTbl(bytes, 769, tgColumn::stored);
    }

    bool isSpaceAvailable(tgUInt4 n) const { return bytes.getBytes().isSpaceAvailable(n); }
    tgUInt8 getAppType(tgUInt4 prop) const { return appType.get(getRow(prop)); }
    tgUInt4 getSize(tgUInt4 prop) const { return bytes.getCount(getRow(prop)); }
    const unsigned char* getBytes(tgUInt4 prop) const { return bytes.getBytes().get(getRow(prop)); }
    void getValue(tgUInt4 prop, tgByteArray& out) const { bytes.get(getRow(prop), out); }

    tgUInt4 create(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name, tgUInt8 type, tgUInt4 size,
                   const unsigned char* data, int undo)
    {
        tgPropTbl* pt = getPropTbl();
        // Copies and undo restores check too: past the limit the storage's
        // 32-bit offsets would wrap over other values.
        if (!isSpaceAvailable(size))
            throwNoSpace("create", pt->getStrings()->getText(name), size);
        tgUInt4 ts = pt->beginCreate(owner, ownerTbl);
        tgUInt4 prop = pt->preCreate(owner, ownerTbl, domain, name, tgcAppPropSubType);
        tgUInt4 row = alloc();
        pt->setRow(prop, row);
        appType.set(row, type);
        storeBytes(row, size, data);
        pt->postCreate(prop, undo);
        pt->endCreate(prop, ts);
        return prop;
    }

    void setValue(tgUInt4 prop, tgUInt4 size, const unsigned char* data, int undo)
    {
        tgPropTbl* pt = getPropTbl();
        if (!isSpaceAvailable(size))
            throwNoSpace("modify", pt->getStrings()->getText(pt->getName(prop)), size);
        pt->preModify(prop, tgcSetValuePropModType, undo);
        storeBytes(getRow(prop), size, data);
        pt->postModify(prop, tgcSetValuePropModType);
    }

    void setAppType(tgUInt4 prop, tgUInt8 type, int undo)
    {
        tgPropTbl* pt = getPropTbl();
        pt->preModify(prop, tgcSetAppTypePropModType, undo);
        appType.set(getRow(prop), type);
        pt->postModify(prop, tgcSetAppTypePropModType);
    }

    tgUInt4 createFromParam(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgParam& p, int undo) override
    {
        tgPropTbl* pt = getPropTbl();
        tgString type;
        p.getAppType(type);
        std::vector<unsigned char> b(p.getAppValSize());
        p.getAppVal(b.data());
        tgUInt8 name = pt->getStrings()->add(p.getName());
        return create(owner, ownerTbl, domain, name, pt->getStrings()->add(type), static_cast<tgUInt4>(b.size()),
                      b.data(), undo);
    }

    void getParam(tgUInt4 prop, tgParam& p) const override
    {
        p.setAppVal(getSize(prop), getBytes(prop));
        p.setAppType(getPropTbl()->getStrings()->getText(getAppType(prop)));
    }

    void updateFromParam(tgUInt4 prop, const tgParam& p, int undo) override
    {
        tgPropTbl* pt = getPropTbl();
        std::vector<unsigned char> b(p.getAppValSize());
        p.getAppVal(b.data());
        const tgUInt4 n = static_cast<tgUInt4>(b.size());
        if (n != getSize(prop) || (n && std::memcmp(b.data(), getBytes(prop), n) != 0))
            setValue(prop, n, b.data(), undo);
        tgString type;
        p.getAppType(type);
        tgUInt8 ref = pt->getStrings()->add(type);
        if (ref != getAppType(prop))
            setAppType(prop, ref, undo);
    }

    // The bytes read as text: up to the first NUL.
    void getValue(tgUInt4 prop, tgString& text) const override
    {
        const tgUInt4 n = getSize(prop);
        std::string s;
        if (n)
            s.assign(reinterpret_cast<const char*>(getBytes(prop)), n);
        text = s.c_str();
    }

    tgUInt4 copyTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name,
                   tgPropTbl* target) override
    {
        tgByteArray value;
        getValue(prop, value);
        tgUInt8 type = getAppType(prop);
        tgPropTbl* pt = getPropTbl();
        if (target->getDatabase() != pt->getDatabase())
            type = target->getStrings()->add(tgString(pt->getStrings()->getText(type)));
        auto* t = static_cast<tgAppPropTbl*>(target->getPropSubTbl(tgcAppPropSubType));
        return t->create(owner, ownerTbl, domain, name, type, value.getNumElements(), value.getElements(), 1);
    }

    void saveUndo(tgUInt4 prop, tgUInt4 modType, tgUndoData* data) override
    {
        if (modType == tgcSetValuePropModType) {
            data->addByteArray(getSize(prop), getBytes(prop));
        } else if (modType == tgcSetAppTypePropModType) {
            data->addUInt8(getAppType(prop));
        } else if (modType == tgcDestroyPropModType) {
            data->addUInt8(getAppType(prop));
            data->addByteArray(getSize(prop), getBytes(prop));
        }
    }

    void restoreUndo(tgUInt4 prop, tgUInt4 modType, tgUndoMgr* mgr) override
    {
        tgUndoStack* s = mgr->getRestoreStack();
        if (modType == tgcSetValuePropModType) {
            tgUInt4 n = 0;
            const unsigned char* b = s->readByteArray(n);
            tgByteArray copy(b, n);
            setValue(prop, n, copy.getElements(), 1);
        } else if (modType == tgcSetAppTypePropModType) {
            setAppType(prop, s->readUInt8(), 1);
        } else if (modType == tgcDestroyPropModType) {
            tgPropUndoCommon c = tgPropUndoCommon::read(mgr);
            tgUInt8 type = s->readUInt8();
            tgUInt4 n = 0;
            const unsigned char* b = s->readByteArray(n);
            tgByteArray copy(b, n);
            create(c.owner, c.ownerTbl, c.domain, c.name, type, n, copy.getElements(), 1);
        }
    }

    int compress() override { return compressWithBytes(tgcAppPropSubType, bytes.getBytes()); }

private:
    // An empty value holds no bytes.
    void storeBytes(tgUInt4 row, tgUInt4 size, const unsigned char* data)
    {
        if (size)
            bytes.set(row, data, size);
        else
            bytes.getBytes().destroy(row);
    }

    AppTypeColumn appType;
    tgVarArrayMemTbl<unsigned char> bytes;
};

tgPropSubTbl* tgMakeAppPropSubTbl(tgDatabase* db) { return new tgAppPropTbl(db); }

// ---------------------------------------------------------------- handle

namespace {

tgAppPropTbl* appTblOf(tgPropTbl* pt) { return static_cast<tgAppPropTbl*>(pt->getPropSubTbl(tgcAppPropSubType)); }

// Base error 260 for n bytes that do not fit.
void checkSpace(tgAppPropTbl* t, const char* op, const char* name, tgUInt4 n)
{
    if (!t->isSpaceAvailable(n))
        throwNoSpace(op, name, n);
}

}  // namespace

tgAppProp* tgAppProp::create(tgObject* owner, const tgString& name, const tgString& appType,
                             const tgByteArray& value)
{
    tgUInt4 ownerIndex, ownerTbl;
    tgDomain domain;
    tgPropTbl* pt = checkOwner(owner, ownerIndex, ownerTbl, domain);
    tgUInt8 nameRef = pt->validate(ownerIndex, ownerTbl, domain, name);
    tgAppPropTbl* t = appTblOf(pt);
    checkSpace(t, "create", name.getData(), value.getNumElements());
    tgUInt8 type = pt->getStrings()->add(appType);
    tgUInt4 prop =
        t->create(ownerIndex, ownerTbl, domain, nameRef, type, value.getNumElements(), value.getElements(), 1);
    return static_cast<tgAppProp*>(pt->getObject(prop));
}

void tgAppProp::getAppType(tgString& appType) const
{
    tgPropTbl* pt = getPropTbl();
    appType = pt->getStrings()->getText(appTblOf(pt)->getAppType(getIndex()));
}

tgUInt4 tgAppProp::getSize() const { return appTblOf(getPropTbl())->getSize(getIndex()); }

void tgAppProp::getValue(tgByteArray& value) const { appTblOf(getPropTbl())->getValue(getIndex(), value); }

void tgAppProp::setAppType(const tgString& appType)
{
    checkProp(objectType);
    tgPropTbl* pt = getPropTbl();
    appTblOf(pt)->setAppType(getIndex(), pt->getStrings()->add(appType), 1);
}

void tgAppProp::setValue(const tgByteArray& value)
{
    checkProp(objectType);
    tgPropTbl* pt = getPropTbl();
    tgAppPropTbl* t = appTblOf(pt);
    checkSpace(t, "modify", pt->getStrings()->getText(pt->getName(getIndex())), value.getNumElements());
    t->setValue(getIndex(), value.getNumElements(), value.getElements(), 1);
}

}  // namespace Tesselgrid_4
