// The plug-in's mirror of a library definition file it has read: one
// member per comment line, DEFINE line and INCLUDE line in file order,
// remembering the texts as written (variables and relative paths intact)
// and the comments of every line, so that the file can be written back as
// it was. Each mirror is bound to the library-side list of its file and
// follows what is changed there (through the plug-in's observers).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tgDMEnums.h"
#include "tgName.h"
#include "tgString.h"

namespace Tesselgrid_4 {
class tgDMAttrArray;
class tgLibDef;
class tgLibDefList;
class tgLibDefListMem;
class tgLibDefListRef;
}  // namespace Tesselgrid_4

namespace tgPlugIn {
class ILibDefAccess;
}

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgLibDef;
using Tesselgrid_4::tgLibDefList;
using Tesselgrid_4::tgLibDefListMem;
using Tesselgrid_4::tgLibDefListRef;
using Tesselgrid_4::tgLibMode;
using Tesselgrid_4::tgScalarName;
using Tesselgrid_4::tgString;
using Tesselgrid_4::tgUInt4;

class tgNativeLibDefList;
class tgNativeLibDefListTbl;

// The library-side objects a member refers to may go away behind its back;
// these tell whether a handle still designates an object of its kind.
bool isLiveList(const tgLibDefList* list);
bool isLiveDef(const tgLibDef* def);

// The comment part of a written line: " #" and the text, nothing for an
// empty text.
void appendComment(std::string& out, const tgString& comment);

class tgNativeLibDefListMem {
public:
    enum Kind { definition, reference, commentLine };

    tgNativeLibDefListMem(tgNativeLibDefList* list, Kind kind) : list(list), kind(kind) {}
    virtual ~tgNativeLibDefListMem();
    tgNativeLibDefListMem(const tgNativeLibDefListMem&) = delete;
    tgNativeLibDefListMem& operator=(const tgNativeLibDefListMem&) = delete;

    // Appends the member's lines.
    virtual void writeMem(std::string& out) const = 0;
    // Whether the member mirrors the library-side member.
    virtual bool operator==(const tgLibDefListMem* mem) const = 0;

    Kind getKind() const { return kind; }
    tgNativeLibDefList* getList() const { return list; }

private:
    tgNativeLibDefList* list;
    Kind kind;
};

// One attribute line: name, value and the line's comment.
struct tgNativeLibDefAttr {
    tgString name;
    tgString value;
    tgString comment;
};

// A DEFINE line with the ASSIGN lines of its library, or a placeholder for
// ASSIGN lines naming a library that no DEFINE of the file defined.
class tgNativeLibDef : public tgNativeLibDefListMem {
public:
    // A definition of a DEFINE line (def set) or a placeholder (def null).
    tgNativeLibDef(tgNativeLibDefList* list, tgLibDef* def, const tgScalarName& name, const tgString& pathText,
                   const tgString& comment);
    // A definition made on the library side: texts and mode from there.
    tgNativeLibDef(tgNativeLibDefList* list, tgLibDef* def);

    // Record a line; while the list is read and this is no placeholder the
    // value reaches the library side too (3520 when its definition is gone).
    void setLibWritePath(const tgString& text, const tgString& evaluatedPath, const tgString& comment);
    void setLibMode(tgLibMode mode, const tgString& comment);
    void addLibAttribute(const tgString& name, const tgString& value, const tgString& comment);
    // Aligns the recorded attribute lines with the library side's
    // attributes, keeping the comments of attributes that kept their place.
    void setLibAttributes(const Tesselgrid_4::tgDMAttrArray& attrs);
    // Takes the library side's write path (none when it equals the path).
    void takeWritePath();

    void writeMem(std::string& out) const override;
    // The lines of a library-side definition the plug-in never read.
    static void writeMem(const tgLibDef* def, std::string& out);
    bool operator==(const tgLibDefListMem* mem) const override;

    tgLibDef* getDef() const { return def; }
    bool isPlaceholder() const { return placeholder != 0; }
    const tgScalarName& getName() const { return name; }
    // The name as the Unix name space writes it.
    tgString getNameText() const;
    const std::vector<tgNativeLibDefAttr>& getAttrs() const { return attrs; }

private:
    // The library-side definition, 3520 naming the library when it is gone.
    tgLibDef* liveDef() const;
    bool forwards() const;

    tgLibDef* def;
    int placeholder;
    tgScalarName name;
    tgString pathText;
    tgString writePathText;
    int modeNotAssigned;
    tgLibMode mode;
    tgString writePathComment;
    tgString modeComment;
    tgString defComment;
    std::vector<tgNativeLibDefAttr> attrs;
};

// An INCLUDE line.
class tgNativeLibDefListRef : public tgNativeLibDefListMem {
public:
    tgNativeLibDefListRef(tgNativeLibDefList* list, tgLibDefListRef* ref, const tgString& pathText,
                          const tgString& comment);

    void writeMem(std::string& out) const override;
    bool operator==(const tgLibDefListMem* mem) const override;
    tgLibDefListRef* getRef() const { return ref; }

private:
    tgLibDefListRef* ref;
    tgString pathText;
    tgString comment;
};

// A comment line.
class tgNativeLibDefListComment : public tgNativeLibDefListMem {
public:
    tgNativeLibDefListComment(tgNativeLibDefList* list, const tgString& text);

    void writeMem(std::string& out) const override;
    bool operator==(const tgLibDefListMem*) const override { return false; }

private:
    tgString text;
};

class tgNativeLibDefList {
public:
    tgNativeLibDefList(const tgString& path, tgLibDefList* list);
    ~tgNativeLibDefList();
    tgNativeLibDefList(const tgNativeLibDefList&) = delete;
    tgNativeLibDefList& operator=(const tgNativeLibDefList&) = delete;

    // Parses the list's file into the bound library-side list; 0 when a
    // line failed. An absent file leaves the list empty (1). 3510 while the
    // file is being read already, 3514 when it cannot be opened. depth
    // counts the files including this one.
    int load(tgNativeLibDefListTbl& table, tgPlugIn::ILibDefAccess* access, int followIncludes, unsigned depth);
    // Repeats a library-side move of mem (kinds 2, 3, 4).
    void move(const tgLibDefListMem* mem, int kind);

    void append(tgNativeLibDefListMem* mem);
    // Takes mem out of the list and deletes it.
    void erase(const tgNativeLibDefListMem* mem);
    void clear();
    // The first member that mirrors mem (an exact mirror before a
    // placeholder), or null.
    tgNativeLibDefListMem* findMirror(const tgLibDefListMem* mem) const;
    // The first definition member (placeholders included) of that name.
    tgNativeLibDef* findDef(const tgScalarName& name) const;
    // Appends every member's lines.
    void write(std::string& out) const;

    const tgString& getPath() const { return path; }
    tgLibDefList* getLibDefList() const { return libDefList; }
    void bind(tgLibDefList* list) { libDefList = list; }
    bool isBeingRead() const { return beingRead != 0; }
    const std::vector<std::unique_ptr<tgNativeLibDefListMem>>& getMembers() const { return members; }

private:
    // The first definition member of each name (by its native text), so
    // that the lines of a long file find their library at once.
    void indexFirstDef(const tgScalarName& name);
    static std::string keyOf(const tgScalarName& name);

    tgString path;
    tgLibDefList* libDefList;
    int beingRead;
    std::vector<std::unique_ptr<tgNativeLibDefListMem>> members;
    std::unordered_map<std::string, tgNativeLibDef*> firstDef;
};

}  // namespace tgNativeLibDefPI
