// The text of an edit-lock stake file: five comment lines, then one line per
// key, the key padded with blanks to 31 characters and followed by its
// value. Only the owner (host, process identifier, process record time) is
// read back; a reader takes each key at the start of its own line, so no
// value can shift another.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tgDMFileSys {

// The keys in file order: (enumerator, key text).
// clang-format off
#define TG_STAKE_KEY_TABLE(X)                                  \
    X(cVersionKey, "LockStakeVersion")                         \
    X(cLoginKey, "LoginName")                                  \
    X(cHostKey, "HostName")                                    \
    X(cPidKey, "ProcessIdentifier")                            \
    X(cCreationTimeKey, "ProcessCreationTime_UTC")             \
    X(cCreationTimeReadableKey, "ProcessCreationTime_Readable") \
    X(cAppKey, "AppIdentifier")                                \
    X(cOSKey, "OSType")                                        \
    X(cReasonKey, "ReasonForPlacingEditLock")                  \
    X(cPathKey, "FilePathUsedToEditLock")                      \
    X(cLockTimeKey, "TimeEditLocked")
// clang-format on

// The owner a stake names. A field that is missing or damaged is absent.
struct tgStakeOwner {
    std::string host;
    bool hasPid = false;
    uint32_t pid = 0;
    bool hasCreationTime = false;
    int64_t creationTime = 0;

    bool hasHost() const { return !host.empty(); }
    // Same host, process identifier and (when both carry one) time.
    bool sameAs(const tgStakeOwner& other) const;
};

class tgStakeFile {
public:
    enum Key {
#define TG_STAKE_KEY_ENUM(e, text) e,
        TG_STAKE_KEY_TABLE(TG_STAKE_KEY_ENUM)
#undef TG_STAKE_KEY_ENUM
        cKeyCount
    };

    static constexpr unsigned keyWidth = 31;
    static constexpr const char* version = "1.1";
    static constexpr const char* appName = "TG File System Design Manager";
    static constexpr const char* platform = "unix";
    static constexpr const char* reason = "Tesselgrid edit lock";
    // A stake is a few hundred bytes; reading stops here.
    static constexpr size_t maxFileSize = 64 * 1024;
    // Host names longer than this are not read back.
    static constexpr size_t maxHostLength = 4095;

    static const char* keyText(Key key);
    // The whole text of a stake written by owner (host, pid, creation time)
    // at stakePath, locked at lockTime.
    static std::string compose(const std::string& login, const std::string& host, uint32_t pid,
                               int64_t creationTime, const std::string& stakePath, time_t lockTime);
    // Reads the owner; false when the text names no host.
    static bool parse(std::string_view text, tgStakeOwner& owner);
    // "%c %Z" in local time.
    static std::string readableTime(time_t when);
};

}  // namespace tgDMFileSys
