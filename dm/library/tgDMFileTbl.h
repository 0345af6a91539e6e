// Library files (object type 196): named files of a container (the
// library, a cell, a view or a cell view): databases, the primary file of
// each cell view and files applications register. The file table (slot 15)
// caches what the storage plug-in has; where a file lies on disk is the
// plug-in's business. Files can be grouped for locking under a leader of
// the same parent; the plug-in keeps the locks.
#pragma once
#include "SPtr.h"
#include "tgDMDataTbl.h"
#include "tgDMObject.h"
#include "tgDMEnums.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgListMemTbl.h"
#include "tgStringMemTbl.h"

namespace tgPlugIn {
class IDMFile;
}  // namespace tgPlugIn

namespace Tesselgrid_4 {

class tgDMContainer;
class tgDMFileTbl;

enum tgDMLockStatusEnum : tgUInt4 { tgcNotLocked = 0, tgcLockedByCurrentProcess = 1, tgcLockedByForeignProcess = 2 };

struct tgDMLockStatusNames {
    static constexpr const char* texts[] = {"not locked", "locked by current process", "locked by foreign process"};
    // A lock status is never made from a name by library management.
    static constexpr tgUInt4 errorId = 0;
};

class tgDMLockStatus : public tgDMNamedEnum<tgDMLockStatusEnum, tgDMLockStatusNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class __attribute__((visibility("default"))) tgDMFile : public tgDMObject {
public:
    static tgDMFile* find(const tgDMContainer* container, const tgString& name);
    static tgDMFile* create(const tgDMContainer* container, const tgString& name);
    static tgDMFile* create(const tgDMContainer* container, const tgString& name, const tgString& sourcePath);
    void destroy();
    void destroy(tgSaveRecoverType type);

    tgDMContainer* getParent() const;
    void getName(tgString& name) const;
    void getPath(tgString& path) const;
    void getPath(tgSaveRecoverType type, tgString& path) const;
    bool existsOnDisk() const;
    bool existsOnDisk(tgSaveRecoverType type) const;
    tgUInt8 getOnDiskSize() const;
    bool isPrimary() const;
    tgVCVersion getVersion() const;

    // Locks and lock groups.
    bool getLock();
    void releaseLock();
    tgDMLockStatus getLockStatus() const;
    void setLeader(tgDMFile* leader);
    tgDMFile* getLeader() const;
    bool isLeader() const;
    tgCollection<tgDMFile, tgDMFile> getFollowers() const;
};

class tgDMFileV : public tgDMObjectV {
public:
    tgType getType() const override { return tgType(tgcDMFileType); }
};

// The hash of files by name and parent.
class __attribute__((visibility("default"))) tgDMFileHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    tgDMFileHashTbl(const tgDMFileTbl& tbl, tgUInt4 size) : tgHashTbl(size), tbl(tbl) {}
    ~tgDMFileHashTbl() override;
    void hash(tgUInt4 i, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 i, const void* key) const override;
    tgUInt4 find(tgUInt8 key) const;

private:
    const tgDMFileTbl& tbl;
};

// The chains of files of one parent, built on first use.
class __attribute__((visibility("default"))) tgNextParentTbl : public tgSListTbl {
public:
    using tgMemberTbl::initData;
    void initData(tgDMFileTbl& tbl);
    // The chain of the library's own files, whose head the library
    // database keeps.
    void addToLib(tgUInt4 file, tgLibData* db);
    void removeFromLib(tgUInt4 file, tgLibData* db);
};

// The chains of followers of one leader, built on first use.
class __attribute__((visibility("default"))) tgDMFileNextFollowerMemTbl : public tgIndexMemTbl {
public:
    using tgMemberTbl::initData;
    void initData(tgDMFileTbl& tbl);
};

class __attribute__((visibility("default"))) tgDMFileTbl : public tgDMDataTbl {
public:
    static constexpr tgUInt8 tableID = 263;
    static constexpr tgUInt8 nameID = 0x400;
    static constexpr tgUInt8 parentID = 0x401;
    static constexpr tgUInt8 nextParentID = 0x402;
    static constexpr tgUInt8 leaderID = 0x403;
    static constexpr tgUInt8 nextFollowerID = 0x404;
    // Flag word fields.
    static constexpr tgUInt2 parentKindMask = 0x001F;
    static constexpr tgUInt2 primaryFlag = 0x0020;
    static constexpr tgUInt2 leaderFlag = 0x0040;
    // The parent table number of the library.
    static constexpr tgUInt4 libParent = 0xFFFFFFFFu;

    explicit tgDMFileTbl(tgLibData* db);
    ~tgDMFileTbl() override;

    tgUInt4 find(const tgString& name, tgUInt4 parent, tgUInt4 parentTable);
    tgUInt4 rawFind(const tgString& name, tgUInt4 parent, tgUInt4 parentTable) const;
    tgUInt4 create(const tgString& name, tgUInt4 parent, tgUInt4 parentTable, int primary);
    // Enters a file the plug-in has: no notification, no plug-in call.
    tgUInt4 add(const tgString& name, tgUInt4 parent, tgUInt4 parentTable, int primary);
    // Records the leader of a file the plug-in reported: no plug-in call,
    // no notification.
    void addLeader(tgUInt4 follower, tgUInt4 leader);
    // Makes the file follow leader (0xFFFFFFFF: none), telling the plug-in
    // before and after and the observers around the change.
    void setLeader(tgUInt4 i, tgUInt4 leader);
    // Every follower of from follows to instead.
    void moveFollowers(tgUInt4 from, tgUInt4 to);
    // Destroys every follower of a leader through the plug-in.
    void destroyFollowers(tgUInt4 leader);
    // The followers of a leader that goes stand alone from now on.
    void releaseFollowers(tgUInt4 leader);
    void setPrimaryFlag(tgUInt4 i, bool on);
    // Locks of the storage plug-in.
    bool getLock(tgUInt4 i);
    void releaseLock(tgUInt4 i);
    tgDMLockStatus getLockStatus(tgUInt4 i);
    // Releases every lock this process holds on a file of the library.
    void releaseAllLocks();
    // tellPlugIn: ask the plug-in first and remove the file from disk;
    // with both 0 neither the plug-in nor the disk is touched.
    virtual void destroyRemove(tgUInt4 i, int tellPlugIn, int withContainer);
    void destroy(tgUInt4 i) override { destroyRemove(i, 1, 0); }
    void setName(tgUInt4 i, const tgString& name);
    void getPath(tgUInt4 i, tgString& path) const;
    void getPath(tgUInt4 i, tgSaveRecoverType type, tgString& path) const;
    bool existsOnDisk(tgUInt4 i) const;
    bool existsOnDisk(tgUInt4 i, tgSaveRecoverType type) const;
    tgUInt8 getOnDiskSize(tgUInt4 i) const;
    void destroySaveRecoverFile(tgUInt4 i, tgSaveRecoverType type);
    bool getCache(tgUInt4 i, tgString& out);
    void releaseCache(tgUInt4 i, const tgString& name);
    static bool isLink(const tgString& path);
    // The entry's plug-in object as IDMFile (made on first use).
    tgCommon::SPtr<tgPlugIn::IDMFile> getDMIFile(tgUInt4 i);

    tgUInt4 getParent(tgUInt4 i) const { return parent.get(i); }
    // The parent's table number (12, 13, 14) or libParent.
    tgUInt4 getParentTable(tgUInt4 i) const;
    tgUInt4 getLeader(tgUInt4 i) const { return leader.get(i); }
    bool isPrimary(tgUInt4 i) const { return (getFlags(i) & primaryFlag) != 0; }
    bool isLeader(tgUInt4 i) const { return (getFlags(i) & leaderFlag) != 0; }
    tgUInt8 getNameRef(tgUInt4 i) const;
    tgUInt4 getNextParent(tgUInt4 i) const { return nextParent.getNext(i); }
    tgUInt4 getNextFollower(tgUInt4 i) const { return nextFollower.get(i); }
    // Builds the parent chains / follower chains when they are not built.
    void initNextParent();
    void initNextFollower();
    tgNextParentTbl& getNextParentTbl() { return nextParent; }
    tgDMFileNextFollowerMemTbl& getNextFollowerTbl() { return nextFollower; }
    static tgUInt8 keyOf(tgUInt8 nameRef, tgUInt4 parent, tgUInt4 parentKind)
    {
        return (nameRef << 16) | (tgUInt8(parent) << 5) | parentKind;
    }

    tgPlugIn::IDMObject* createDMIObj(tgUInt4 i) override;
    void getNameString(tgUInt4 i, tgString& out) const;
    void getDescription(tgUInt4 i, tgString& out) const override;
    bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const override;
    void getIterFirst(tgBaseIter& it) const override;
    void getIterNext(tgBaseIter& it) const override;
    void initDynamicData() override;
    tgUInt8 calcVMSize() const override;

private:
    tgDMFileHashTbl& hashTbl() const;
    // Takes a follower out of its leader's group and clears its leader.
    void removeFollower(tgUInt4 i);
    // The group steps: the leader's flag and chain (the leader member is
    // the caller's).
    void joinLeader(tgUInt4 i, tgUInt4 leader);
    void leaveLeader(tgUInt4 i);
    // The destruction's own steps, between its notifications.
    void destroyEntry(tgUInt4 i, int tellPlugIn, int withContainer);

    tgInternalStringMemTbl names;
    tgIndexMemTbl parent;
    tgNextParentTbl nextParent;
    tgIndexMemTbl leader;
    tgDMFileNextFollowerMemTbl nextFollower;
    mutable tgDMFileHashTbl* fileHashTbl;
    bool nextParentBuilt;
    bool nextFollowerBuilt;
};

}  // namespace Tesselgrid_4
