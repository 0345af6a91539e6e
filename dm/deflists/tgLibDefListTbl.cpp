#include "tgLibDefListTbl.h"

#include <memory>
#include <string>

#include "tgCollection.h"
#include "tgDMError.h"
#include "tgDMSessionTbl.h"
#include "tgDMFileTbl.h"
#include "tgDir.h"
#include "tgFile.h"
#include "tgLibDefLink.h"
#include "tgLibDefList.h"
#include "tgLibDefListMemTbl.h"
#include "tgLibDefListObserver.h"
#include "tgLibDefListRefTbl.h"
#include "tgLibDefTbl.h"
#include "tgObject.h"
#include "tgObserverDispatcher.h"
#include "tgSession.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// The full name of a path, empty when it cannot be made.
tgString fullNameOf(const tgString& path)
{
    tgString full;
    try {
        tgFSComponent(path).getFullName(full);
    } catch (const tgException&) {
        full = "";
    }
    return full;
}

// The entry of a handle the plug-in returned (3061 for anything but a list).
tgUInt4 listIndexOf(const tgLibDefList* list)
{
    if (!list || !list->isValid() || list->getTypeNumber() != tgcLibDefListType)
        throw tgDMError(tgcInvalidLibDefList, "invalid Tesselgrid");
    return list->getIndex();
}

}  // namespace

// Two paths name one file: equal texts, the same device and inode, or, when
// a file is missing, the same full path. Nothing is created to find out.
bool tgLibDefListTbl::isSameFile(const tgString& a, const tgString& b)
{
    const tgFSComponent ca(a), cb(b);
    if (ca.isSameDiskFile(cb))
        return true;
    if (ca.exists() && cb.exists())
        return false;
    const tgString fa = fullNameOf(a);
    return fa.getLength() != 0 && fa == fullNameOf(b);
}

tgLibDefListTbl::tgLibDefListTbl(tgSessionData* session)
    : tgDataTbl(session, sessionSlot, tgType(tgcLibDefListType), tableID, &firstMembers, 5, tgDomain(tgcNoDomain), 1,
                0),
      session(session), paths(session), fullPaths(session), topList(tgNullIndex), pending(nullptr)
{
    tgStringTbl* strings = session->createStringTbl();
    paths.setStringTbl(strings);
    fullPaths.setStringTbl(strings);
    addMemTbl(paths, pathID, tgColumn::stored);
    addMemTbl(modes, modeID, tgColumn::stored);
    addMemTbl(firstMembers, firstMemberID, tgColumn::stored);
    addMemTbl(fullPaths, fullPathID, tgColumn::stored);
    addMemTbl(lastMembers, lastMemberID, tgColumn::holdsData);
}

tgLibDefListTbl::~tgLibDefListTbl() { delete pending; }

void tgLibDefListTbl::initialize() { tgDMSessionTbl<tgLibDefListTbl>(); }

tgLibDefListTbl* tgLibDefListTbl::get() { return tgDMSessionTbl<tgLibDefListTbl>(); }

tgLibDefList* tgLibDefListTbl::getList(tgUInt4 i)
{
    return i == tgNullIndex ? nullptr : static_cast<tgLibDefList*>(getObject(i));
}

void tgLibDefListTbl::getPath(tgUInt4 list, tgString& path) const
{
    path = paths.getStringTbl()->getText(paths.get(list));
}

void tgLibDefListTbl::getFullPath(tgUInt4 list, tgString& path) const
{
    path = fullPaths.getStringTbl()->getText(fullPaths.get(list));
}

template <class F>
void tgLibDefListTbl::notify(F f)
{
    if (getDatabase()->getFlags2() & tgDatabase::appDefConflictFlag)
        return;
    if (tgObserverDispatcher<tgLibDefList>* d = tgObserverDispatcher<tgLibDefList>::ptr())
        f(d);
}

// ---------------------------------------------------------------- finding and making

tgUInt4 tgLibDefListTbl::find(const tgString& path) const
{
    tgString other;
    for (tgUInt4 i = 0; i < numUsed; i++) {
        if (isDeleted(i))
            continue;
        getPath(i, other);
        if (isSameFile(path, other))
            return i;
    }
    return tgNullIndex;
}

tgUInt4 tgLibDefListTbl::create(const tgString& path, char mode)
{
    tgString full;
    tgFSComponent(path).getFullName(full);
    tgStringTbl* strings = session->createStringTbl();
    const tgUInt8 pathRef = strings->add(path).getValue();
    const tgUInt8 fullRef = strings->add(full).getValue();
    const tgUInt4 i = alloc();
    paths.set(i, pathRef);
    fullPaths.set(i, fullRef);
    modes.set(i, static_cast<tgUInt1>(mode));
    firstMembers.set(i, tgNullIndex);
    lastMembers.set(i, tgNullIndex);
    setSlotBytes(i, 1);
    postCreate(i, 1);
    notify([&](tgObserverDispatcher<tgLibDefList>* d) { d->dispatchPostCreateObservers(getList(i)); });
    return i;
}

void tgLibDefListTbl::validateMode(char mode, const tgString& path)
{
    switch (mode) {
        case 'r': {
            tgFile file(path);
            if (!file.exists() || !file.isReadable())
                throw tgDMError(tgcLibDefFileNotReadable, path.getData());
            return;
        }
        case 'a':
        case 'w': {
            tgFSComponent c(path);
            if (c.exists() && (!c.isFile() || c.isDir() || !c.isWritable()))
                throw tgDMError(tgcLibDefFileNotWritable, path.getData());
            if (tgDMFileTbl::isLink(path)) {
                if (mode == 'a')
                    throw tgDMError(tgcLibDefFileSymLink, path.getData());
                tgFSComponent(path).destroy();
            }
            return;
        }
        default:
            throw tgDMError(tgcInvalidLibDefListMode, mode);
    }
}

void tgLibDefListTbl::setMode(tgUInt4 list, char mode)
{
    tgString path;
    getPath(list, path);
    validateMode(mode, path);
    modes.set(list, static_cast<tgUInt1>(mode));
}

tgUInt4 tgLibDefListTbl::get(const tgString& path, char mode)
{
    tgUInt4 i = find(path);
    if (i != tgNullIndex) {
        if (getMode(i) == mode)
            return i;
        setMode(i, mode);
        if (mode == 'w') {
            destroy(i);
            i = create(path, 'w');
        }
    } else {
        validateMode(mode, path);
        if (mode == 'w') {
            i = create(path, 'w');
        } else {
            tgLibDefList* list =
                tgLibDefLink::call([&](tgPlugIn::ILibDef* p) { return p->open(path, 0); });
            if (list) {
                i = listIndexOf(list);
            } else {
                i = find(path);
                if (i == tgNullIndex)
                    i = create(path, mode);
            }
        }
    }
    modes.set(i, static_cast<tgUInt1>(mode));
    return i;
}

// ---------------------------------------------------------------- saving

void tgLibDefListTbl::validatePathForSave(const tgString& path)
{
    const char* text = path.getData();
    const std::string whole(text);
    const size_t slash = whole.rfind('/');
    const tgString dir(slash == std::string::npos ? "." : slash == 0 ? "/" : whole.substr(0, slash).c_str());
    tgFSComponent file(path);
    if (file.exists() && !file.isWritable())
        throw tgDMError(tgcLibDefFileNotWritable, text);
    tgFSComponent directory(dir);
    if (directory.isDir() && !directory.isWritable())
        throw tgDMError(tgcLibDefDirNotWritable, dir.getData());
}

void tgLibDefListTbl::save(tgUInt4 list)
{
    tgString full;
    getFullPath(list, full);
    validatePathForSave(full);
    tgLibDefList* handle = getList(list);
    notify([&](tgObserverDispatcher<tgLibDefList>* d) { d->dispatchPreSaveObservers(handle); });
    tgLibDefLink::call([&](tgPlugIn::ILibDef* p) { p->saveAs(handle, full); });
    if (getMode(list) == 'w')
        modes.set(list, static_cast<tgUInt1>('a'));
    notify([&](tgObserverDispatcher<tgLibDefList>* d) { d->dispatchPostSaveObservers(handle); });
}

void tgLibDefListTbl::saveAs(tgUInt4 list, const tgString& path)
{
    validatePathForSave(path);
    tgLibDefList* handle = getList(list);
    notify([&](tgObserverDispatcher<tgLibDefList>* d) { d->dispatchPreSaveAsObservers(handle, path); });
    tgLibDefLink::call([&](tgPlugIn::ILibDef* p) { p->saveAs(handle, path); });
    notify([&](tgObserverDispatcher<tgLibDefList>* d) { d->dispatchPostSaveAsObservers(handle, path); });
}

// ---------------------------------------------------------------- opening libraries

tgUInt4 tgLibDefListTbl::openLibs(const tgString& path)
{
    validateMode('r', path);
    const tgUInt4 loaded = find(path);
    if (loaded != tgNullIndex)
        destroy(loaded);
    tgLibDefList* list = tgLibDefLink::call([&](tgPlugIn::ILibDef* p) { return p->open(path, 1); });
    if (!list) {
        topList = tgNullIndex;
        return tgNullIndex;
    }
    const tgUInt4 i = listIndexOf(list);
    topList = i;
    modes.set(i, static_cast<tgUInt1>('r'));
    openLibs(i, 1);
    return i;
}

void tgLibDefListTbl::openLibs(tgUInt4 list, int followIncludes)
{
    // The pending table lives for this call only; an opening started from
    // an observer of this one gets its own and leaves this one in place.
    struct PendingScope {
        tgLibDefTbl*& slot;
        tgLibDefTbl* outer;
        std::unique_ptr<tgLibDefTbl> mine;
        PendingScope(tgLibDefTbl*& slot, tgSessionData* session)
            : slot(slot), outer(slot), mine(new tgLibDefTbl(session))
        {
            slot = mine.get();
        }
        ~PendingScope() { slot = outer; }
    } scope(pending, session);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel)
        pending->initDynamicData();
    preOpenLibs(list, followIncludes);
    tgLibDefList* handle = getList(list);
    bool go = true;
    notify([&](tgObserverDispatcher<tgLibDefList>* d) { go = d->dispatchPreOpenLibsObservers(handle); });
    if (!go)
        return;
    topList = list;
    pending->openLibs();
    scope.mine.reset();
    pending = scope.outer;
    notify([&](tgObserverDispatcher<tgLibDefList>* d) { d->dispatchPostOpenLibsObservers(handle); });
}

void tgLibDefListTbl::preOpenLibs(tgUInt4 list, int followIncludes)
{
    if (getFlags(list) & visitingFlag) {
        tgString full;
        getFullPath(list, full);
        throw tgDMError(tgcLibDefRecursiveRef, full.getData());
    }
    setFlags(list, getFlags(list) | visitingFlag);
    try {
        tgLibDefListMemTbl* members = tgLibDefListMemTbl::get();
        tgString refPath;
        for (tgUInt4 m = getFirstMember(list); m != tgNullIndex; m = members->getNext(m)) {
            if (members->getKind(m) == tgLibDefListMemTbl::defKind) {
                tgLibDefTbl::preOpenLib(m, *pending);
            } else if (followIncludes) {
                members->getRefTbl()->getPath(m, refPath);
                const tgUInt4 included = find(refPath);
                if (included != tgNullIndex)
                    preOpenLibs(included, followIncludes);
            }
        }
    } catch (...) {
        setFlags(list, getFlags(list) & ~visitingFlag);
        throw;
    }
    setFlags(list, getFlags(list) & ~visitingFlag);
}

// ---------------------------------------------------------------- destroying

void tgLibDefListTbl::destroy(tgUInt4 list)
{
    tgLibDefList* handle = getList(list);
    notify([&](tgObserverDispatcher<tgLibDefList>* d) { d->dispatchPreDestroyObservers(handle); });
    if (topList == list)
        topList = tgNullIndex;
    tgLibDefListMemTbl* members = tgLibDefListMemTbl::get();
    for (tgUInt4 m = getFirstMember(list); m != tgNullIndex; m = getFirstMember(list))
        members->destroy(m);
    preDestroy(list, 1);
    free(list);
}

// ---------------------------------------------------------------- walks

void tgLibDefListTbl::getIterFirst(tgBaseIter& it) const
{
    it.setCurrentTbl(tgLibDefListMemTbl::get());
    it.setPosition(getFirstMember(it.getOwnerIndex()));
}

bool tgLibDefListTbl::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    return tgLibDefListMemTbl::isMember(obj) &&
           tgLibDefListMemTbl::get()->getList(obj->getIndex()) == c.getOwnerIndex();
}

}  // namespace Tesselgrid_4
