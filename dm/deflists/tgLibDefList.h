// Library definition lists: the in-memory form of a library definition
// file and the files it includes, kept in the session (lists in table 12,
// their members in table 13). A member is a library definition (a library
// name with its path, write path, mode and attributes) or a reference to
// another definition file. Reading and writing files goes through the
// library-definition plug-in.
#pragma once
#include "tgDMEnums.h"
#include "tgSession.h"

namespace Tesselgrid_4 {

class tgDMAttrArray;
class tgLibDefListMem;
class tgScalarName;
class tgString;

class __attribute__((visibility("default"))) tgLibDefList : public tgSessionObject {
public:
    // A new empty list for path (mode 'w'); 3119 when one is loaded already.
    static tgLibDefList* create(const tgString& path);
    // The loaded list of the same file on disk, or null.
    static tgLibDefList* find(const tgString& path);
    // The list of path, loaded or created as mode ('r', 'a', 'w') needs.
    static tgLibDefList* get(const tgString& path, char mode);
    // Reads the default file and opens the libraries it defines; when there
    // is no readable default file the load-warning observers hear of it and
    // the result is null.
    static tgLibDefList* openLibs();
    // Reads the file at path and opens the libraries it defines; null when
    // the plug-in built no list.
    static tgLibDefList* openLibs(const tgString& path);
    static tgLibDefList* getTopList();
    static void getDefaultPath(tgString& path);
    static void getDefaultFileName(tgString& name);
    static tgCollection<tgLibDefList, tgSession> getLibDefLists();

    void getPath(tgString& path) const;
    void getFullPath(tgString& path) const;
    char getMode() const;
    tgCollection<tgLibDefListMem, tgLibDefList> getMembers() const;
    // Opens the libraries the list defines, following included lists.
    void open();
    // 3070 for a list obtained read-only; a list in mode 'w' turns to 'a'.
    void save();
    // Writes the list to path; its own path and mode stay.
    void saveAs(const tgString& path);
    void destroy();
};

class __attribute__((visibility("default"))) tgLibDefListMem : public tgSessionObject {
public:
    tgLibDefList* getList() const;
    void moveAfter(tgLibDefListMem* other);
    void moveToFirst();
    void moveToLast();
    void destroy();
};

class __attribute__((visibility("default"))) tgLibDef : public tgLibDefListMem {
public:
    // Placed before `before` (at the end when null); 3065 when the list
    // has a definition of that name, 3064 when before is in another list.
    // An empty write path means none.
    static tgLibDef* create(tgLibDefList* list, const tgScalarName& libName, const tgString& libPath,
                            const tgString& writePath, tgLibMode mode, const tgDMAttrArray* attrs,
                            tgLibDefListMem* before);
    static tgLibDef* find(const tgLibDefList* list, const tgScalarName& libName);

    void getLibName(tgScalarName& name) const;
    // Asked of the library-definition plug-in when it supplies paths.
    void getLibPath(tgString& path) const;
    // The write path, or the path when none is set.
    void getLibWritePath(tgString& path) const;
    tgLibMode getLibMode() const;
    void getLibAttributes(tgDMAttrArray& attrs) const;
    void setLibWritePath(const tgString& path);
    void setLibMode(tgLibMode mode);
    void addLibAttribute(const tgString& name, const tgString& value);
    void removeLibAttribute(const tgString& name);
};

class __attribute__((visibility("default"))) tgLibDefListRef : public tgLibDefListMem {
public:
    // 3066 when the list references the same file already.
    static tgLibDefListRef* create(tgLibDefList* list, const tgString& path, tgLibDefListMem* before);
    static tgLibDefListRef* find(const tgLibDefList* list, const tgString& path);

    void getRefListPath(tgString& path) const;
};

class tgLibDefListV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(tgcLibDefListType); }
};

class tgLibDefV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(tgcLibDefType); }
};

class tgLibDefListRefV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(tgcLibDefListRefType); }
};

}  // namespace Tesselgrid_4
