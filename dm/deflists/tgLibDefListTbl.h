// The library definition lists of the session (table 12): per list the
// path it was obtained for, the mode ('r', 'a' or 'w'), its first member and
// its full path. Lists are told apart by the file they name on disk. The
// table also keeps the top list (the one whose libraries were opened last)
// and, while the libraries of a list are being opened, the pending table of
// definitions gathered from the list and the lists it includes.
#pragma once

#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgStringMemTbl.h"

namespace Tesselgrid_4 {

class tgLibDefList;
class tgLibDefTbl;
class tgSessionData;
class tgString;

class __attribute__((visibility("default"))) tgLibDefListTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 sessionSlot = 12;
    static constexpr tgUInt8 tableID = 256;
    static constexpr tgUInt8 pathID = 512;
    static constexpr tgUInt8 modeID = 513;
    static constexpr tgUInt8 firstMemberID = 514;
    static constexpr tgUInt8 fullPathID = 515;
    static constexpr tgUInt8 lastMemberID = 516;
    // Entry flag: the list is being gathered.
    static constexpr tgUInt2 visitingFlag = 2;

    explicit tgLibDefListTbl(tgSessionData* session);
    ~tgLibDefListTbl() override;

    // Makes the session (base error 228 before start-up) and installs the
    // table in slot 12 once.
    static void initialize();
    // The table of the session, made when missing.
    static tgLibDefListTbl* get();
    // The list handle of entry i (null for 0xFFFFFFFF).
    tgLibDefList* getList(tgUInt4 i);

    // ---- columns
    void getPath(tgUInt4 list, tgString& path) const;
    void getFullPath(tgUInt4 list, tgString& path) const;
    char getMode(tgUInt4 list) const { return static_cast<char>(modes.get(list)); }
    tgUInt4 getFirstMember(tgUInt4 list) const { return firstMembers.get(list); }
    void setFirstMember(tgUInt4 list, tgUInt4 member) { firstMembers.set(list, member); }
    // The list's last member (kept beside the chain so that appending does
    // not walk it), 0xFFFFFFFF for an empty list.
    tgUInt4 getLastMember(tgUInt4 list) const { return lastMembers.get(list); }
    void setLastMember(tgUInt4 list, tgUInt4 member) { lastMembers.set(list, member); }
    tgUInt4 getTopList() const { return topList; }
    void setTopList(tgUInt4 list) { topList = list; }

    // Two paths name one file: equal texts, the same device and inode, or,
    // when a file is missing, the same full path. Nothing is created.
    static bool isSameFile(const tgString& a, const tgString& b);

    // ---- operations
    // The list of the same file on disk as path (compared by device and
    // inode, or by full path for a file that does not exist), or
    // 0xFFFFFFFF. Nothing is created on disk.
    tgUInt4 find(const tgString& path) const;
    // A new empty list, observers told (no duplicate check).
    tgUInt4 create(const tgString& path, char mode);
    tgUInt4 get(const tgString& path, char mode);
    void setMode(tgUInt4 list, char mode);
    // 3067, 3068, 3069 or 3103 when mode does not suit the file at path;
    // mode 'w' removes a symbolic link at path.
    static void validateMode(char mode, const tgString& path);
    // 3068 for an unwritable file at path, 3106 for an unwritable
    // directory.
    static void validatePathForSave(const tgString& path);
    void save(tgUInt4 list);
    void saveAs(tgUInt4 list, const tgString& path);
    // Reads path and opens the libraries it defines; the list read, or
    // 0xFFFFFFFF when the plug-in built none.
    tgUInt4 openLibs(const tgString& path);
    // Opens the libraries of list (and of the lists it includes, with
    // followIncludes).
    void openLibs(tgUInt4 list, int followIncludes);
    // Gathers the definitions of list into the pending table (3032 for a
    // list reached again while it is gathered).
    void preOpenLibs(tgUInt4 list, int followIncludes);
    void destroy(tgUInt4 list) override;

    // Owner collections of lists walk their members.
    void getIterFirst(tgBaseIter& it) const override;
    bool collIncludes(const tgBaseCollection& c, const tgObject* obj) const override;

private:
    // The dispatcher, null while the session has notifications off.
    template <class F>
    void notify(F f);

    tgSessionData* session;
    tgInternalStringMemTbl paths;
    tgIndexMemTbl modes;
    tgIndexMemTbl firstMembers;
    tgInternalStringMemTbl fullPaths;
    tgIndexMemTbl lastMembers;
    tgUInt4 topList;
    tgLibDefTbl* pending;
};

}  // namespace Tesselgrid_4
