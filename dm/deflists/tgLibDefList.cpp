#include "tgLibDefList.h"

#include "tgDMAttr.h"
#include "tgDMError.h"
#include "tgDMTblUtil.h"
#include "tgFile.h"
#include "tgLibDefLink.h"
#include "tgLibDefListMemTbl.h"
#include "tgLibDefListObserver.h"
#include "tgLibDefListRefTbl.h"
#include "tgLibDefListTbl.h"
#include "tgLibDefTbl.h"
#include "tgNameTbl.h"
#include "tgObserverDispatcher.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

tgUInt4 checkedList(const tgLibDefList* list)
{
    if (!list || !list->isValid() || list->getTypeNumber() != tgcLibDefListType)
        throw tgDMError(tgcInvalidLibDefList, "invalid Tesselgrid");
    return list->getIndex();
}

tgUInt4 checkedMember(const tgLibDefListMem* mem)
{
    if (!tgLibDefListMemTbl::isMember(mem))
        throw tgDMError(tgcInvalidLibDefListMem, "invalid Tesselgrid");
    return mem->getIndex();
}

tgUInt4 checkedDef(const tgLibDef* def)
{
    if (!def || !def->isValid() || def->getTypeNumber() != tgcLibDefType)
        throw tgDMError(tgcInvalidLibDefListMem, "invalid Tesselgrid");
    return def->getIndex();
}

// The member before which a new one goes: none for null, else a member of
// the same list (3062, 3064).
tgUInt4 checkedBefore(tgUInt4 list, const tgLibDefListMem* before)
{
    if (!before)
        return tgNullIndex;
    const tgUInt4 b = checkedMember(before);
    if (tgLibDefListMemTbl::get()->getList(b) != list)
        throw tgDMError(tgcFollowingMemberOtherList);
    return b;
}

tgLibDefList* listHandle(tgUInt4 i) { return tgLibDefListTbl::get()->getList(i); }

tgLibDefListMem* memberHandle(tgUInt4 m)
{
    return m == tgNullIndex ? nullptr : static_cast<tgLibDefListMem*>(tgLibDefListMemTbl::get()->getObject(m));
}

tgLibDefTbl* defTbl() { return tgLibDefListMemTbl::get()->getDefTbl(); }

tgUInt4 defOf(const tgLibDefListMem* mem) { return defTbl()->getDef(mem->getIndex()); }

tgStringTbl* sessionStrings() { return tgSessionData::get()->createStringTbl(); }

// A change of a definition between its modify notifications.
template <class F>
void modifyDef(const tgLibDef* def, tgLibDefListMemModTypeEnum kind, F change)
{
    const tgUInt4 m = checkedDef(def);
    tgLibDefListMemTbl* members = tgLibDefListMemTbl::get();
    members->preModify(m, kind);
    change(members->getDefTbl()->getDef(m));
    members->postModify(m, kind);
}

}  // namespace

// ---------------------------------------------------------------- lists

tgLibDefList* tgLibDefList::create(const tgString& path)
{
    tgLibDefListTbl* t = tgLibDefListTbl::get();
    if (t->find(path) != tgNullIndex)
        throw tgDMError(tgcLibDefFileExists, path.getData());
    return t->getList(t->create(path, 'w'));
}

tgLibDefList* tgLibDefList::find(const tgString& path)
{
    tgLibDefListTbl* t = tgLibDefListTbl::get();
    return t->getList(t->find(path));
}

tgLibDefList* tgLibDefList::get(const tgString& path, char mode)
{
    tgLibDefListTbl* t = tgLibDefListTbl::get();
    return t->getList(t->get(path, mode));
}

tgLibDefList* tgLibDefList::openLibs()
{
    tgString path;
    getDefaultPath(path);
    tgObserverDispatcher<tgLibDefList>* d = tgObserverDispatcher<tgLibDefList>::ptr();
    if (path.isEmpty()) {
        if (d)
            d->dispatchLoadWarningsObservers(nullptr, tgString("No default library definition file found"),
                                             tgcNoDefaultFileLibDefListWarningType);
        return nullptr;
    }
    tgFSComponent file(path);
    if (file.exists() && file.isReadable())
        return openLibs(path);
    tgString text("Cannot open default library definition file at: ");
    text += path;
    if (d)
        d->dispatchLoadWarningsObservers(nullptr, text, tgcDefaultFileNotReadableLibDefListWarningType);
    return nullptr;
}

tgLibDefList* tgLibDefList::openLibs(const tgString& path)
{
    tgLibDefListTbl* t = tgLibDefListTbl::get();
    return t->getList(t->openLibs(path));
}

tgLibDefList* tgLibDefList::getTopList()
{
    tgLibDefListTbl* t = tgLibDefListTbl::get();
    return t->getList(t->getTopList());
}

void tgLibDefList::getDefaultPath(tgString& path)
{
    tgLibDefLink::call([&](tgPlugIn::ILibDef* p) { p->getDefaultPath(path); });
}

void tgLibDefList::getDefaultFileName(tgString& name)
{
    tgLibDefLink::call([&](tgPlugIn::ILibDef* p) { p->getDefaultFileName(name); });
}

tgCollection<tgLibDefList, tgSession> tgLibDefList::getLibDefLists()
{
    tgLibDefListTbl::get();
    return tgCollection<tgLibDefList, tgSession>(tgSession::get(), tgLibDefListTbl::sessionSlot);
}

void tgLibDefList::getPath(tgString& path) const { tgLibDefListTbl::get()->getPath(checkedList(this), path); }

void tgLibDefList::getFullPath(tgString& path) const
{
    tgLibDefListTbl::get()->getFullPath(checkedList(this), path);
}

char tgLibDefList::getMode() const { return tgLibDefListTbl::get()->getMode(checkedList(this)); }

tgCollection<tgLibDefListMem, tgLibDefList> tgLibDefList::getMembers() const
{
    checkedList(this);
    return tgCollection<tgLibDefListMem, tgLibDefList>(this, tgLibDefListMemTbl::sessionSlot,
                                                       tgDomain(tgcNoDomain), tgcOwnerCollType, 0, 0, nullptr);
}

void tgLibDefList::open() { tgLibDefListTbl::get()->openLibs(checkedList(this), 1); }

void tgLibDefList::save()
{
    const tgUInt4 i = checkedList(this);
    tgLibDefListTbl* t = tgLibDefListTbl::get();
    if (t->getMode(i) == 'r')
        throw tgDMError(tgcSaveReadOnlyLibDefList);
    t->save(i);
}

void tgLibDefList::saveAs(const tgString& path) { tgLibDefListTbl::get()->saveAs(checkedList(this), path); }

void tgLibDefList::destroy() { tgLibDefListTbl::get()->destroy(checkedList(this)); }

// ---------------------------------------------------------------- members

tgLibDefList* tgLibDefListMem::getList() const { return listHandle(tgLibDefListMemTbl::get()->getList(getIndex())); }

void tgLibDefListMem::moveAfter(tgLibDefListMem* other)
{
    const tgUInt4 m = checkedMember(this);
    const tgUInt4 o = checkedMember(other);
    tgLibDefListMemTbl* members = tgLibDefListMemTbl::get();
    if (members->getList(m) != members->getList(o))
        throw tgDMError(tgcMoveAfterOtherList);
    if (m == o)
        throw tgDMError(tgcMoveAfterSelf);
    members->moveAfter(m, o);
}

void tgLibDefListMem::moveToFirst() { tgLibDefListMemTbl::get()->moveToFirst(checkedMember(this)); }

void tgLibDefListMem::moveToLast() { tgLibDefListMemTbl::get()->moveToLast(checkedMember(this)); }

void tgLibDefListMem::destroy() { tgLibDefListMemTbl::get()->destroy(checkedMember(this)); }

// ---------------------------------------------------------------- definitions

tgLibDef* tgLibDef::create(tgLibDefList* list, const tgScalarName& libName, const tgString& libPath,
                           const tgString& writePath, tgLibMode mode, const tgDMAttrArray* attrs,
                           tgLibDefListMem* before)
{
    tgSessionData* session = tgSessionData::get();
    const tgUInt4 l = checkedList(list);
    tgLibDefTbl* defs = defTbl();
    if (defs->find(l, libName) != tgNullIndex)
        throw tgDMError(tgcLibDefExists, tgDMNativeText(libName).getData());
    const tgUInt4 b = checkedBefore(l, before);
    const tgUInt4 nameRef = session->createNameTbl()->add(libName).getValue();
    const tgUInt8 pathRef = sessionStrings()->add(libPath).getValue();
    const tgUInt8 writePathRef = writePath.isEmpty() ? tgNullIndex8 : sessionStrings()->add(writePath).getValue();
    return static_cast<tgLibDef*>(memberHandle(defs->create(l, nameRef, pathRef, writePathRef, mode, attrs, b)));
}

tgLibDef* tgLibDef::find(const tgLibDefList* list, const tgScalarName& libName)
{
    return static_cast<tgLibDef*>(memberHandle(defTbl()->find(checkedList(list), libName)));
}

void tgLibDef::getLibName(tgScalarName& name) const { defTbl()->getNameRaw(defOf(this), name); }

void tgLibDef::getLibPath(tgString& path) const
{
    if (tgLibDefLink::hasPath())
        tgLibDefLink::getLibPath(this, path);
    else
        defTbl()->getPathRaw(defOf(this), path);
}

void tgLibDef::getLibWritePath(tgString& path) const
{
    if (tgLibDefLink::hasWritePath())
        tgLibDefLink::getLibWritePath(this, path);
    else
        defTbl()->getWritePathRaw(defOf(this), path);
}

tgLibMode tgLibDef::getLibMode() const { return tgLibMode(defTbl()->getModeRaw(defOf(this))); }

void tgLibDef::getLibAttributes(tgDMAttrArray& attrs) const { defTbl()->getLibAttributesRaw(defOf(this), attrs); }

void tgLibDef::setLibWritePath(const tgString& path)
{
    modifyDef(this, tgcSetWritePathLibDefListMemModType, [&](tgUInt4 def) {
        defTbl()->setWritePathRaw(def, path.isEmpty() ? tgNullIndex8 : sessionStrings()->add(path).getValue());
    });
}

void tgLibDef::setLibMode(tgLibMode mode)
{
    modifyDef(this, tgcSetModeLibDefListMemModType, [&](tgUInt4 def) { defTbl()->setModeRaw(def, mode); });
}

void tgLibDef::addLibAttribute(const tgString& name, const tgString& value)
{
    modifyDef(this, tgcAddAttributeLibDefListMemModType,
              [&](tgUInt4 def) { defTbl()->addLibAttributeRaw(def, name, value); });
}

void tgLibDef::removeLibAttribute(const tgString& name)
{
    modifyDef(this, tgcRemoveAttributeLibDefListMemModType,
              [&](tgUInt4 def) { defTbl()->removeLibAttributeRaw(def, name); });
}

// ---------------------------------------------------------------- references

tgLibDefListRef* tgLibDefListRef::create(tgLibDefList* list, const tgString& path, tgLibDefListMem* before)
{
    tgSessionData::get();
    const tgUInt4 l = checkedList(list);
    tgLibDefListRefTbl* refs = tgLibDefListMemTbl::get()->getRefTbl();
    if (refs->find(l, path) != tgNullIndex)
        throw tgDMError(tgcLibDefListRefExists, path.getData());
    const tgUInt4 b = checkedBefore(l, before);
    const tgUInt8 pathRef = sessionStrings()->add(path).getValue();
    return static_cast<tgLibDefListRef*>(memberHandle(refs->create(l, pathRef, b)));
}

tgLibDefListRef* tgLibDefListRef::find(const tgLibDefList* list, const tgString& path)
{
    return static_cast<tgLibDefListRef*>(
        memberHandle(tgLibDefListMemTbl::get()->getRefTbl()->find(checkedList(list), path)));
}

void tgLibDefListRef::getRefListPath(tgString& path) const
{
    tgLibDefListMemTbl::get()->getRefTbl()->getPath(getIndex(), path);
}

}  // namespace Tesselgrid_4
