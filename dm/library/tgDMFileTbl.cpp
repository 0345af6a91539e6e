#include "tgDMFileTbl.h"

#include <sys/stat.h>

#include "IDMObject.h"
#include "tgCellTbl.h"
#include "tgCellViewTbl.h"
#include "tgDMError.h"
#include "tgDMIObject.h"
#include "tgDMILink.h"
#include "tgDMTblUtil.h"
#include "tgDMObservers.h"
#include "tgLib.h"
#include "tgFile.h"
#include "tgPlugInError.h"
#include "tgStringTbl.h"
#include "tgViewTbl.h"

namespace Tesselgrid_4 {

namespace {

void hashKey(tgUInt8 key, tgUInt4 size, tgUInt4& slot, tgUInt4& step) { tgDMHashKey(key, 8, size, slot, step); }

// The parent-kind bits of a parent table number (0 for the library).
tgUInt2 parentKindOf(tgUInt4 parentTable)
{
    return parentTable == tgDMFileTbl::libParent ? 0 : static_cast<tgUInt2>(parentTable + 1);
}

}  // namespace

// ---------------------------------------------------------------- hash

tgDMFileHashTbl::~tgDMFileHashTbl() {}

void tgDMFileHashTbl::hash(tgUInt4 i, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(tgDMFileTbl::keyOf(tbl.getNameRef(i), tbl.getParent(i), tbl.getFlags(i) & tgDMFileTbl::parentKindMask),
            getSize(), slot, step);
}

bool tgDMFileHashTbl::compare(tgUInt4 i, const void* key) const
{
    return tgDMFileTbl::keyOf(tbl.getNameRef(i), tbl.getParent(i), tbl.getFlags(i) & tgDMFileTbl::parentKindMask) ==
           *static_cast<const tgUInt8*>(key);
}

tgUInt4 tgDMFileHashTbl::find(tgUInt8 key) const
{
    tgUInt4 slot, step;
    hashKey(key, getSize(), slot, step);
    const tgUInt4 e = lookup(slot, step, &key);
    return isElement(e) ? e : tgNullIndex;
}

// ---------------------------------------------------------------- chains

void tgNextParentTbl::initData(tgDMFileTbl& tbl)
{
    tgLibData* db = tbl.getLibData();
    tgDMContainerDataTbl* owners[3] = {
        static_cast<tgDMContainerDataTbl*>(db->createDataTbl(tgLibData::cellSlot)),
        static_cast<tgDMContainerDataTbl*>(db->createDataTbl(tgLibData::viewSlot)),
        static_cast<tgDMContainerDataTbl*>(db->createDataTbl(tgLibData::cellViewSlot))};
    for (tgDMContainerDataTbl* t : owners)
        for (tgUInt4 i = 0; i < t->getNumUsed(); i++)
            t->getFirstFileMemTbl().set(i, tgNullIndex);
    db->setFirstFile(tgNullIndex);
    for (tgUInt4 f = 0; f < tbl.getNumUsed(); f++) {
        if (tbl.isDeleted(f))
            continue;
        const tgUInt4 table = tbl.getParentTable(f);
        if (table == tgDMFileTbl::libParent) {
            addToLib(f, db);
        } else {
            add(f, tbl.getParent(f), owners[table - tgLibData::cellSlot]->getFirstFileMemTbl());
        }
    }
}

void tgNextParentTbl::addToLib(tgUInt4 file, tgLibData* db)
{
    ensureData();
    next.set(file, db->getFirstFileMember());
    db->setFirstFile(file);
}

void tgNextParentTbl::removeFromLib(tgUInt4 file, tgLibData* db)
{
    tgUInt4 p = db->getFirstFileMember();
    if (p == file) {
        db->setFirstFile(next.getValue(file));
    } else {
        tgUInt4 steps = next.getSize();
        while (p != tgNullIndex && steps-- && next.getValue(p) != file)
            p = next.getValue(p);
        if (p == tgNullIndex || next.getValue(p) != file)
            return;
        next.set(p, next.getValue(file));
    }
    next.set(file, tgNullIndex);
}

void tgDMFileNextFollowerMemTbl::initData(tgDMFileTbl& tbl)
{
    for (tgUInt4 f = 0; f < tbl.getNumUsed(); f++)
        set(f, tgNullIndex);
    for (tgUInt4 f = 0; f < tbl.getNumUsed(); f++) {
        const tgUInt4 leader = tbl.isDeleted(f) ? tgNullIndex : tbl.getLeader(f);
        if (leader == tgNullIndex)
            continue;
        // Followers are kept on their leader's entry: the leader's cell heads
        // the chain, each follower's cell names the next.
        set(f, get(leader));
        set(leader, f);
    }
}

// ---------------------------------------------------------------- table

tgDMFileTbl::tgDMFileTbl(tgLibData* db)
    : tgDMDataTbl(db, tgcFileLibDataType, tgType(tgcDMFileType), tableID, &names, 5), names(db),
      fileHashTbl(nullptr), nextParentBuilt(false), nextFollowerBuilt(false)
{
    names.setStringTbl(db->createStringTbl());
    addMemTbl(names, nameID, tgColumn::stored);
    addMemTbl(parent, parentID, tgColumn::stored);
    addMemTbl(nextParent, nextParentID, tgColumn::holdsData | tgColumn::isMutable);
    addMemTbl(leader, leaderID, tgColumn::stored);
    addMemTbl(nextFollower, nextFollowerID, tgColumn::holdsData | tgColumn::isMutable);
    flagWords.defineFlags(nameID, 0, 5);
    flagWords.defineFlags(parentID, 5, 1);
    flagWords.defineFlags(nextParentID, 6, 1);
}

tgDMFileTbl::~tgDMFileTbl() { delete fileHashTbl; }

tgDMFileHashTbl& tgDMFileTbl::hashTbl() const
{
    if (!fileHashTbl) {
        fileHashTbl = new tgDMFileHashTbl(*this, tgDMHashSize(getNumUsed() - getNumDeleted()));
        for (tgUInt4 i = 0; i < getNumUsed(); i++)
            if (!isDeleted(i))
                fileHashTbl->add(i);
    }
    return *fileHashTbl;
}

tgUInt8 tgDMFileTbl::getNameRef(tgUInt4 i) const { return names.get(i); }

tgUInt4 tgDMFileTbl::getParentTable(tgUInt4 i) const
{
    const tgUInt4 kind = getFlags(i) & parentKindMask;
    return kind == 0 ? libParent : kind - 1;
}

void tgDMFileTbl::initNextParent()
{
    if (!nextParentBuilt) {
        nextParent.initData(*this);
        nextParentBuilt = true;
    }
}

void tgDMFileTbl::initNextFollower()
{
    if (!nextFollowerBuilt) {
        nextFollower.initData(*this);
        nextFollowerBuilt = true;
    }
}

tgUInt4 tgDMFileTbl::rawFind(const tgString& name, tgUInt4 p, tgUInt4 parentTable) const
{
    const tgStringRef ref = names.getStringTbl()->find(name);
    if (ref.isNone())
        return tgNullIndex;
    if (parentTable == libParent)
        p = 0;
    return hashTbl().find(keyOf(ref.getValue(), p, parentKindOf(parentTable)));
}

tgUInt4 tgDMFileTbl::find(const tgString& name, tgUInt4 p, tgUInt4 parentTable)
{
    tgDMILink* link = getLibData()->getLink();
    if (parentTable == libParent)
        p = 0;
    const tgUInt4 i = rawFind(name, p, parentTable);
    if (isCacheOnly())
        return i;
    if (i == tgNullIndex) {
        if (!link->fileFind(name, p, parentTable))
            return tgNullIndex;
        // The plug-in may have reported the file while it looked.
        const tgUInt4 reported = rawFind(name, p, parentTable);
        return reported != tgNullIndex ? reported : add(name, p, parentTable, 0);
    }
    if (isBeingDestroyed(i) || link->fileValidate(name, p, parentTable) || keepsUnsavedEdits(i))
        return i;
    destroyRemove(i, 0, 0);
    return tgNullIndex;
}

tgUInt4 tgDMFileTbl::create(const tgString& name, tgUInt4 p, tgUInt4 parentTable, int primary)
{
    if (parentTable == libParent)
        p = 0;
    return tgDMCreateNotified<tgDMFile>(this, [&] {
        getLibData()->getLink()->fileCreate(name, p, parentTable, primary);
        const tgUInt4 i = add(name, p, parentTable, primary);
        postCreate(i, 1);
        return i;
    });
}

tgUInt4 tgDMFileTbl::add(const tgString& name, tgUInt4 p, tgUInt4 parentTable, int primary)
{
    tgLibData* db = getLibData();
    if (parentTable == libParent)
        p = 0;
    const tgUInt4 i = alloc();
    names.set(i, names.getStringTbl()->add(name).getValue());
    parent.set(i, p);
    leader.set(i, tgNullIndex);
    tgUInt2 f = static_cast<tgUInt2>((getFlags(i) & ~(parentKindMask | primaryFlag | leaderFlag)) |
                                     parentKindOf(parentTable));
    if (primary)
        f |= primaryFlag;
    setFlags(i, f);
    stampEntry(i);
    if (fileHashTbl)
        fileHashTbl->add(i);
    if (nextParentBuilt) {
        if (parentTable == libParent) {
            nextParent.addToLib(i, db);
        } else {
            nextParent.add(i, p,
                           static_cast<tgDMContainerDataTbl*>(db->createDataTbl(parentTable))->getFirstFileMemTbl());
        }
    }
    if (nextFollowerBuilt)
        nextFollower.set(i, tgNullIndex);
    return i;
}

void tgDMFileTbl::joinLeader(tgUInt4 f, tgUInt4 lead)
{
    setFlags(lead, getFlags(lead) | leaderFlag);
    if (nextFollowerBuilt) {
        nextFollower.set(f, nextFollower.get(lead));
        nextFollower.set(lead, f);
    }
}

void tgDMFileTbl::leaveLeader(tgUInt4 f)
{
    const tgUInt4 lead = leader.get(f);
    if (lead == tgNullIndex || lead >= getNumUsed() || isDeleted(lead))
        return;
    initNextFollower();
    if (nextFollower.get(lead) == f) {
        nextFollower.set(lead, nextFollower.get(f));
        if (nextFollower.get(lead) == tgNullIndex)
            setFlags(lead, getFlags(lead) & ~leaderFlag);
    } else {
        tgUInt4 p = nextFollower.get(lead);
        while (p != tgNullIndex && nextFollower.get(p) != f)
            p = nextFollower.get(p);
        if (p != tgNullIndex)
            nextFollower.set(p, nextFollower.get(f));
    }
    nextFollower.set(f, tgNullIndex);
}

void tgDMFileTbl::addLeader(tgUInt4 follower, tgUInt4 lead)
{
    leaveLeader(follower);
    leader.set(follower, lead);
    joinLeader(follower, lead);
    releaseDMIObject(follower);
    releaseDMIObject(lead);
}

void tgDMFileTbl::removeFollower(tgUInt4 f)
{
    const tgUInt4 lead = leader.get(f);
    if (lead == tgNullIndex)
        return;
    leaveLeader(f);
    leader.set(f, tgNullIndex);
    releaseDMIObject(f);
    if (lead < getNumUsed() && !isDeleted(lead))
        releaseDMIObject(lead);
}

void tgDMFileTbl::setLeader(tgUInt4 i, tgUInt4 lead)
{
    tgDMILink* link = getLibData()->getLink();
    link->filePreSetLeader(i, lead);
    if (auto* d = tgDMDispatcher<tgDMFile>(this))
        d->dispatchPreModifyObservers(this, i, tgcSetLeaderDMFileModType, 0);
    preModify(i);
    initNextFollower();
    const tgUInt4 old = leader.get(i);
    leaveLeader(i);
    leader.set(i, lead);
    if (lead != tgNullIndex)
        joinLeader(i, lead);
    postModify(i);
    if (auto* d = tgDMDispatcher<tgDMFile>(this))
        d->dispatchPostModifyObservers(this, i, tgcSetLeaderDMFileModType, 0);
    releaseDMIObject(i);
    if (lead != tgNullIndex)
        releaseDMIObject(lead);
    // The old leader's object may carry its leader flag.
    if (old != tgNullIndex && old < getNumUsed() && !isDeleted(old))
        releaseDMIObject(old);
    link->filePostSetLeader(i);
}

void tgDMFileTbl::moveFollowers(tgUInt4 from, tgUInt4 to)
{
    initNextFollower();
    for (tgUInt4 f = nextFollower.get(from); f != tgNullIndex;) {
        const tgUInt4 next = nextFollower.get(f);
        leaveLeader(f);
        leader.set(f, to);
        joinLeader(f, to);
        releaseDMIObject(f);
        f = next;
    }
    releaseDMIObject(from);
    releaseDMIObject(to);
}

void tgDMFileTbl::destroyFollowers(tgUInt4 lead)
{
    initNextFollower();
    for (tgUInt4 f = nextFollower.get(lead); f != tgNullIndex;) {
        const tgUInt4 next = nextFollower.get(f);
        destroyRemove(f, 1, 0);
        // A follower whose destruction was refused stays in the chain.
        if (nextFollower.get(lead) == f)
            break;
        f = next;
    }
}

void tgDMFileTbl::releaseFollowers(tgUInt4 lead)
{
    if (!isLeader(lead))
        return;
    initNextFollower();
    for (tgUInt4 f = nextFollower.get(lead); f != tgNullIndex;) {
        const tgUInt4 next = nextFollower.get(f);
        nextFollower.set(f, tgNullIndex);
        leader.set(f, tgNullIndex);
        // Its object names the leader, which goes.
        dropDMIObject(f);
        f = next;
    }
    nextFollower.set(lead, tgNullIndex);
    setFlags(lead, getFlags(lead) & ~leaderFlag);
}

void tgDMFileTbl::setPrimaryFlag(tgUInt4 i, bool on)
{
    setFlags(i, on ? (getFlags(i) | primaryFlag) : (getFlags(i) & ~primaryFlag));
    releaseDMIObject(i);
}

bool tgDMFileTbl::getLock(tgUInt4 i) { return getLibData()->getLink()->getLock(i); }

void tgDMFileTbl::releaseLock(tgUInt4 i) { getLibData()->getLink()->releaseLock(i); }

tgDMLockStatus tgDMFileTbl::getLockStatus(tgUInt4 i)
{
    return tgDMLockStatus(static_cast<tgDMLockStatusEnum>(getLibData()->getLink()->getLockStatus(i)));
}

void tgDMFileTbl::releaseAllLocks()
{
    for (tgUInt4 i = 0; i < getNumUsed(); i++)
        if (!isDeleted(i) && getLockStatus(i) == tgcLockedByCurrentProcess)
            releaseLock(i);
}

void tgDMFileTbl::destroyRemove(tgUInt4 i, int tellPlugIn, int withContainer)
{
    if (isBeingDestroyed(i))
        return;
    setBeingDestroyed(i);
    tgDMILink* link = getLibData()->getLink();
    if (tellPlugIn && !withContainer)
        tgDMValidateDestroy(this, i, [&] { link->fileValidateDestroy(i); });
    tgDMDestroyNotified<tgDMFile>(this, i, [&] { destroyEntry(i, tellPlugIn, withContainer); });
}

void tgDMFileTbl::destroyEntry(tgUInt4 i, int tellPlugIn, int withContainer)
{
    tgDMILink* link = getLibData()->getLink();
    tgDataTbl::preDestroy(i, 1);
    if (tellPlugIn) {
        tgString path;
        getPath(i, path);
        tgFile file(path);
        if (!path.isEmpty() && file.exists()) {
            try {
                file.destroy();
            } catch (...) {
                link->releaseLock(i);
                throw;
            }
        }
    }
    if (tellPlugIn && !withContainer && isLeader(i))
        destroyFollowers(i);
    releaseFollowers(i);
    removeFollower(i);
    // A primary file is only emptied: the entry stays its cell view's.
    if (tellPlugIn && !withContainer && isPrimary(i)) {
        link->fileDestroy(i);
        setFlags(i, getFlags(i) & ~beingDestroyedFlag);
        return;
    }
    if (nextParentBuilt) {
        tgLibData* db = getLibData();
        const tgUInt4 table = getParentTable(i);
        if (table == libParent) {
            nextParent.removeFromLib(i, db);
        } else {
            nextParent.remove(i, parent.get(i),
                              static_cast<tgDMContainerDataTbl*>(db->createDataTbl(table))->getFirstFileMemTbl());
        }
    }
    if (tellPlugIn)
        link->fileDestroy(i);
    if (fileHashTbl)
        fileHashTbl->remove(i);
    dropDMIObject(i);
    free(i);
}

void tgDMFileTbl::setName(tgUInt4 i, const tgString& name)
{
    tgDMILink* link = getLibData()->getLink();
    link->filePreSetName(i, name);
    if (fileHashTbl)
        fileHashTbl->remove(i);
    names.set(i, names.getStringTbl()->add(name).getValue());
    if (fileHashTbl)
        fileHashTbl->add(i);
    releaseDMIObject(i);
    link->filePostSetName(i);
}

namespace {

void fullPathOf(tgLibData* db, const tgString& relative, tgString& path)
{
    if (relative.isEmpty()) {
        path = "";
        return;
    }
    path = db->getFullPath();
    path += "/";
    path += relative;
}

}  // namespace

void tgDMFileTbl::getPath(tgUInt4 i, tgString& path) const
{
    tgString name, relative;
    getNameString(i, name);
    getLibData()->getLink()->getPath(name, parent.get(i), getParentTable(i), relative);
    fullPathOf(getLibData(), relative, path);
}

void tgDMFileTbl::getPath(tgUInt4 i, tgSaveRecoverType type, tgString& path) const
{
    tgString name, relative;
    getNameString(i, name);
    getLibData()->getLink()->getPath(name, parent.get(i), getParentTable(i), type, relative);
    fullPathOf(getLibData(), relative, path);
}

bool tgDMFileTbl::existsOnDisk(tgUInt4 i) const
{
    tgString path;
    getPath(i, path);
    return !path.isEmpty() && tgFile(path).exists();
}

bool tgDMFileTbl::existsOnDisk(tgUInt4 i, tgSaveRecoverType type) const
{
    tgString name;
    getNameString(i, name);
    return getLibData()->getLink()->exists(name, parent.get(i), getParentTable(i), type);
}

tgUInt8 tgDMFileTbl::getOnDiskSize(tgUInt4 i) const
{
    tgString path;
    getPath(i, path);
    tgFile file(path);
    if (path.isEmpty() || !file.exists())
        throw tgDMError(tgcDMFileNotOnDisk, path.getData());
    return file.getSize();
}

void tgDMFileTbl::destroySaveRecoverFile(tgUInt4 i, tgSaveRecoverType type)
{
    getLibData()->getLink()->fileValidateDestroy(i, type);
    tgString path;
    getPath(i, type, path);
    tgFile(path).destroy();
}

bool tgDMFileTbl::getCache(tgUInt4 i, tgString& out) { return getLibData()->getLink()->getCache(i, out); }

void tgDMFileTbl::releaseCache(tgUInt4 i, const tgString& name) { getLibData()->getLink()->releaseCache(i, name); }

bool tgDMFileTbl::isLink(const tgString& path)
{
    struct stat st;
    return ::lstat(path.getData(), &st) == 0 && S_ISLNK(st.st_mode);
}

tgCommon::SPtr<tgPlugIn::IDMFile> tgDMFileTbl::getDMIFile(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = getDMIObject(i);
    if (!o)
        return tgCommon::SPtr<tgPlugIn::IDMFile>();
    void* out = nullptr;
    if (o->queryInterface(tgPlugIn::IID_IDMFile, &out) != tgCommon::IBase::cOK)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    tgCommon::SPtr<tgPlugIn::IDMFile> file(static_cast<tgPlugIn::IDMFile*>(out));
    file->release();
    return file;
}

tgPlugIn::IDMObject* tgDMFileTbl::createDMIObj(tgUInt4 i)
{
    tgPlugIn::IDMObject* o = new tgDMIFile(this, i);
    o->addRef();
    return o;
}

void tgDMFileTbl::getNameString(tgUInt4 i, tgString& out) const { out = names.getStringTbl()->getText(names.get(i)); }

void tgDMFileTbl::getDescription(tgUInt4 i, tgString& out) const
{
    tgString name, owner;
    getNameString(i, name);
    const tgUInt4 table = getParentTable(i);
    if (table == libParent) {
        owner = "Library \"";
        owner += tgDMNativeText(getLibData()->getName());
        owner += "\"";
    } else {
        static_cast<tgDMDataTbl*>(getLibData()->createDataTbl(table))->getDescription(parent.get(i), owner);
    }
    out = getType().getName();
    out += " \"";
    out += name;
    out += "\" with parent ";
    out += owner;
}

bool tgDMFileTbl::collIncludes(const tgBaseCollection& c, const tgObject* obj) const
{
    return obj && obj->getPageDatabase() == getDatabase() && obj->getTypeNumber() == tgcDMFileType &&
           leader.get(obj->getIndex()) == c.getOwnerIndex();
}

void tgDMFileTbl::getIterFirst(tgBaseIter& it) const
{
    const_cast<tgDMFileTbl*>(this)->initNextFollower();
    it.setCurrentTbl(const_cast<tgDMFileTbl*>(this));
    it.setPosition(nextFollower.get(it.getOwnerIndex()));
}

void tgDMFileTbl::getIterNext(tgBaseIter& it) const
{
    if (it.getCurrentTbl() != this || it.getPosition() == tgNullIndex)
        return;
    if (it.getCollTbl() == this)
        it.setPosition(nextFollower.get(it.getPosition()));
    else
        it.setPosition(nextParent.getNext(it.getPosition()));
}

void tgDMFileTbl::initDynamicData()
{
    tgDMDataTbl::initDynamicData();
    hashTbl();
}

tgUInt8 tgDMFileTbl::calcVMSize() const
{
    tgUInt8 n = tgDMDataTbl::calcVMSize() + sizeof(*this) - sizeof(tgDMDataTbl);
    if (fileHashTbl)
        n += 32 + 4 * tgUInt8(fileHashTbl->getSize());
    return n;
}

// ---------------------------------------------------------------- tgDMFile

namespace {

tgDMFileTbl* filesOf(tgLibData* db) { return static_cast<tgDMFileTbl*>(db->createDataTbl(tgLibData::fileSlot)); }

// A container handle as (library database, parent index, parent table);
// 3010 for anything that is no live container.
struct Parent {
    tgLibData* db;
    tgUInt4 index;
    tgUInt4 table;
};

Parent parentOf(const tgDMContainer* container)
{
    const tgUInt4 type = container && container->isValid() ? container->getTypeNumber() : 0;
    if (!type || !tgAbstractValidatorBase::descendants[tgcDMContainerType * tgType::numTypes + type])
        throw tgDMError(tgcInvalidDMContainer, "invalid Tesselgrid");
    tgLibData* db = static_cast<tgLibData*>(container->getPageDatabase());
    if (type == tgcLibType)
        return {db, 0, tgDMFileTbl::libParent};
    return {db, container->getIndex(), container->getDataTbl()->getDataType()};
}

tgLibData* checkedFile(const tgDMFile* file) { return tgDMCheckHandle(file, tgcDMFileType, tgcInvalidDMFile); }

tgDMFileTbl* tableOf(const tgDMFile* file) { return static_cast<tgDMFileTbl*>(file->getDataTbl()); }

}  // namespace

tgDMFile* tgDMFile::find(const tgDMContainer* container, const tgString& name)
{
    const Parent p = parentOf(container);
    p.db->checkAccess(tgcReadLibAccess);
    tgDMFileTbl* files = filesOf(p.db);
    return tgDMHandle<tgDMFile>(files, files->find(name, p.index, p.table));
}

tgDMFile* tgDMFile::create(const tgDMContainer* container, const tgString& name)
{
    const Parent p = parentOf(container);
    p.db->checkAccess(tgcWriteLibAccess);
    tgDMFileTbl* files = filesOf(p.db);
    if (files->find(name, p.index, p.table) != tgNullIndex)
        throw tgDMError(tgcDMFileExists, name.getData());
    return tgDMHandle<tgDMFile>(files, files->create(name, p.index, p.table, 0));
}

tgDMFile* tgDMFile::create(const tgDMContainer* container, const tgString& name, const tgString& sourcePath)
{
    tgDMFile* file = create(container, name);
    tgString path;
    file->getPath(path);
    try {
        tgFile::copyFile(sourcePath, path);
    } catch (...) {
        // No file is left that holds only part of what was asked for.
        try {
            file->destroy();
        } catch (...) {
        }
        throw;
    }
    return file;
}

void tgDMFile::destroy()
{
    tgLibData* db = checkedFile(this);
    db->checkAccess(tgcWriteLibAccess);
    filesOf(db)->destroyRemove(getIndex(), 1, 0);
}

void tgDMFile::destroy(tgSaveRecoverType type)
{
    tgLibData* db = checkedFile(this);
    db->checkAccess(tgcWriteLibAccess);
    tgDMFileTbl* files = filesOf(db);
    if (!files->existsOnDisk(getIndex(), type)) {
        tgString path;
        files->getPath(getIndex(), type, path);
        throw tgDMError(tgcSaveRecoverFileMissing, path.getData());
    }
    files->destroySaveRecoverFile(getIndex(), type);
}

tgDMContainer* tgDMFile::getParent() const
{
    const tgDMFileTbl* files = tableOf(this);
    tgLibData* db = files->getLibData();
    const tgUInt4 table = files->getParentTable(getIndex());
    if (table == tgDMFileTbl::libParent)
        return db->getLib();
    return tgDMHandle<tgDMContainer>(db->createDataTbl(table), files->getParent(getIndex()));
}

void tgDMFile::getName(tgString& name) const { tableOf(this)->getNameString(getIndex(), name); }

void tgDMFile::getPath(tgString& path) const { tableOf(this)->getPath(getIndex(), path); }

void tgDMFile::getPath(tgSaveRecoverType type, tgString& path) const { tableOf(this)->getPath(getIndex(), type, path); }

bool tgDMFile::existsOnDisk() const { return tableOf(this)->existsOnDisk(getIndex()); }

bool tgDMFile::existsOnDisk(tgSaveRecoverType type) const { return tableOf(this)->existsOnDisk(getIndex(), type); }

tgUInt8 tgDMFile::getOnDiskSize() const { return tableOf(this)->getOnDiskSize(getIndex()); }

bool tgDMFile::isPrimary() const { return tableOf(this)->isPrimary(getIndex()); }

tgVCVersion tgDMFile::getVersion() const
{
    return tableOf(this)->getLibData()->getLink()->getWorkingVersion(getIndex(), tgLibData::fileSlot);
}

// ---- locks

bool tgDMFile::getLock()
{
    checkedFile(this);
    tgDMFileTbl* files = tableOf(this);
    if (files->getLeader(getIndex()) != tgNullIndex)
        throw tgDMError(tgcCannotLockFollower);
    // A lock the process holds already is granted, not refused.
    if (files->getLockStatus(getIndex()) == tgcLockedByCurrentProcess)
        return true;
    return files->getLock(getIndex());
}

void tgDMFile::releaseLock()
{
    tgLibData* db = checkedFile(this);
    tgDMFileTbl* files = tableOf(this);
    if (files->getLeader(getIndex()) != tgNullIndex)
        throw tgDMError(tgcCannotUnlockFollower);
    // Only a lock of this process is released; another process's lock is
    // not this process's to give back.
    if (db->getMode() != tgcNonSharedLibMode && files->getLockStatus(getIndex()) != tgcLockedByCurrentProcess)
        throw tgDMError(tgcFileNotLockedByProcess);
    files->releaseLock(getIndex());
}

tgDMLockStatus tgDMFile::getLockStatus() const { return tableOf(this)->getLockStatus(getIndex()); }

tgDMFile* tgDMFile::getLeader() const
{
    tgDMFileTbl* files = tableOf(this);
    return tgDMHandle<tgDMFile>(files, files->getLeader(getIndex()));
}

bool tgDMFile::isLeader() const { return tableOf(this)->isLeader(getIndex()); }

tgCollection<tgDMFile, tgDMFile> tgDMFile::getFollowers() const
{
    tgDatabase* db = getPageDatabase();
    if (!db || db->getType() != tgcLibDBType)
        throw tgDMError(tgcInvalidDMObject);
    static_cast<tgLibData*>(db)->checkAccess(tgcReadLibAccess);
    return tgCollection<tgDMFile, tgDMFile>(this, tgLibData::fileSlot, tgDomain(tgcNoDomain), tgcOwnerCollType, 0, 0,
                                            nullptr);
}

void tgDMFile::setLeader(tgDMFile* lead)
{
    tgLibData* db = checkedFile(this);
    db->checkAccess(tgcWriteLibAccess);
    tgDMFileTbl* files = tableOf(this);
    const tgUInt4 i = getIndex();
    if (files->isLeader(i))
        throw tgDMError(tgcMultiLevelFollowers);
    if (files->isPrimary(i))
        throw tgDMError(tgcPrimaryCannotFollow);
    if (!lead) {
        files->setLeader(i, tgNullIndex);
        return;
    }
    if (db->getMode() != tgcNonSharedLibMode && files->getLockStatus(i) != tgcNotLocked)
        throw tgDMError(tgcCannotSetLeaderOnLocked);
    checkedFile(lead);
    const tgUInt4 l = lead->getIndex();
    if (lead->getDataTbl() != files || files->getParent(l) != files->getParent(i) ||
        files->getParentTable(l) != files->getParentTable(i))
        throw tgDMError(tgcLeaderFollowerParent);
    // A file cannot lead itself either: that would make a group of one
    // level below itself.
    if (files->getLeader(l) != tgNullIndex || l == i)
        throw tgDMError(tgcMultiLevelFollowers);
    files->setLeader(i, l);
}

}  // namespace Tesselgrid_4
