// The edit locks of one process, kept in stake files beside the locked
// files, and the process's client of the lock daemon. One object per process
// serves every library; it remembers the stakes it wrote and removes them
// when the process exits.
//
// A lock on file F is the stake F.zellck, made atomically: a file only this
// host and process name (F.zellck.RIZA30.<host>.<pid>) is created
// exclusively and hard-linked to F.zellck; the link succeeds for one creator
// only, and a link count of 2 proves the stake is that creator's. The stake
// of an owner that has died is taken over through the recovery stake
// F.zellck.dirlck, which is renamed over the stake in one step. An owner
// whose state cannot be told keeps its lock.
#pragma once
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "HashTable.h"
#include "IFSLockD.h"
#include "ProcInfo.h"
#include "tgStakeFile.h"

namespace tgDMFileSys {

class FileLocking : public IFSLockD {
public:
    static constexpr const char* daemonName = "tgFSLockD";
    static constexpr const char* sourceName = "tgDMFileSys";
    static constexpr const char* recoveryExt = ".dirlck";
    // Port of this host's daemon: the environment setting TG_FSLOCKD_PORT,
    // meant for test set-ups that run a daemon of their own, else 16725.
    static constexpr const char* portSetting = "TG_FSLOCKD_PORT";
    static constexpr unsigned minLinuxRhelLinkNum = 2;
    static constexpr unsigned maxCountsToCheckFSDaemon = 10;
    static constexpr unsigned delayMicroSecToCheckFSDaemon = 5000;
    // A host whose daemon could not be reached or did not answer in time is
    // not asked again for this long: the answer would be the same, only
    // slower.
    static constexpr int64_t unreachableRetryMs = 60 * 1000;

    enum LockStatus : unsigned { cNotLocked = 0, cLockedByCurrentProcess = 1, cLockedByForeignProcess = 2 };

    // The process's object, made on first use (which checks that this
    // host's daemon runs and starts it when not); never fails.
    static FileLocking* get();
    static unsigned getDaemonPort();
    static const char* getLoginName();
    static bool isDaemonStarted() { return s_daemonStarted; }

    // IBase: the object lives until the process exits.
    Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    uint64_t addRef() override { return 1; }
    uint64_t release() override { return 1; }
    uint64_t getRefCount() override { return 1; }

    // IFSLockD
    void start() override;
    void terminate(const char* host) override;
    bool isActive(const char* host) override;
    unsigned getVersion(const char* host) override;
    bool isProcessAlive(unsigned pid, const char* host) override;
    bool isProcessAliveWithTimeout(unsigned pid, unsigned& status, const char* host, unsigned timeout) override;
    void setPlugInMessage(tgPlugIn::IPlugInMessage* sink) override;
    tgPlugIn::IPlugInMessage* getPlugInMessage() const { return m_sink; }

    // Locks of full file paths. lock is true when this process holds the
    // lock afterwards (also when it held it before).
    bool lock(const std::string& filePath);
    void unlock(const std::string& filePath);
    LockStatus getLockStatus(const std::string& filePath);
    static std::string getLockPath(const std::string& filePath);
    // false when the stake cannot be read or names no host.
    bool getLockingProc(const std::string& stakePath, tgStakeOwner& owner);
    // Writes this process's stake at stakePath; false when another stake is
    // there or it cannot be written.
    bool save(const std::string& stakePath);
    // 1 the owner lives, 0 it is dead, -1 it cannot be told.
    int alive(const tgStakeOwner& owner, const std::string& stakePath);
    // Takes over the stake of a dead owner.
    bool recover(const std::string& filePath, const tgStakeOwner& deadOwner);
    // Releases every lock this process wrote.
    void cleanUpOnExit();

    static std::string getRhelLinkFileName(const std::string& path, const std::string& host, uint64_t pid);
    // Whether this process's host asks about its own processes locally.
    bool isThisHost(const char* host) const;
    const tgCommon::ProcInfo& getOwnProc();
    // This process as a stake names it.
    tgStakeOwner getOwnOwner();
    // Hands an information message to the sink with this back end as source.
    void notifyInfo(const char* text) const;
    // Paths this process wrote fresh stakes for.
    uint32_t getHeldCount() const { return m_held.getCount(); }

    FileLocking(const FileLocking&) = delete;
    FileLocking& operator=(const FileLocking&) = delete;

private:
    FileLocking();
    ~FileLocking() override {}

    // Refreshes the own record in a process made by duplicating this one,
    // which holds none of its parent's locks.
    void checkFork();
    LockStatus statusOf(const std::string& stakePath, tgStakeOwner& owner);
    int openRhel(const std::string& path, std::string& linkName);
    void removeRhelLink(const std::string& path, const std::string& host, uint64_t pid);
    // Whether host failed recently; connectFailed tells how.
    bool isUnreachable(const std::string& host, bool& connectFailed);
    void markUnreachable(const std::string& host, bool connectFailed);

    static bool s_daemonStarted;

    tgPlugIn::IPlugInMessage* m_sink;
    tgCommon::ProcInfo m_own;
    tgCommon::HashTable<std::string, bool> m_held;
    struct Unreachable {
        int64_t since;
        bool connectFailed;
    };
    std::map<std::string, Unreachable> m_unreachable;
};

}  // namespace tgDMFileSys
