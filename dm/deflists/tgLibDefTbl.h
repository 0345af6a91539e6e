// Library definitions: a library name with its path, write path, mode and
// attributes. The definitions of every list live in sub-table 0 of the
// session's list-member table (a member's sub-index names its definition);
// the same table made on its own is the pending table of one opening of
// libraries, whose definitions belong to no list and whose entries are
// addressed directly. Names are kept in the session's name table, texts in
// its string table.
#pragma once

#include "tgDMEnums.h"
#include "tgIndexMemTbl.h"
#include "tgStringMemTbl.h"
#include "tgSubDataTbl.h"

namespace Tesselgrid_4 {

class tgDMAttrArray;
class tgScalarName;
class tgSessionData;
class tgString;

class __attribute__((visibility("default"))) tgLibDefTbl : public tgSubDataTbl {
public:
    static constexpr tgUInt8 tableID = 514;
    static constexpr tgUInt8 nameID = 0x300;
    static constexpr tgUInt8 pathID = 0x301;
    static constexpr tgUInt8 writePathID = 0x303;
    static constexpr tgUInt8 modeID = 0x305;
    static constexpr tgUInt8 attrCountID = 0x306;
    static constexpr tgUInt8 attrNamesID = 0x307;
    static constexpr tgUInt8 attrValuesID = 0x308;
    // The attribute arrays grow by this many entries when full.
    static constexpr tgUInt4 attrGrowth = 8;

    explicit tgLibDefTbl(tgSessionData* session);
    ~tgLibDefTbl() override;

    // ---- definitions of lists (member indexes)
    // The definition of a member (the entry itself in a table of no list).
    tgUInt4 getDef(tgUInt4 member) const;
    // The member of list defining name (native name-space comparison), or
    // 0xFFFFFFFF.
    tgUInt4 find(tgUInt4 list, const tgScalarName& name) const;
    // A new member of list placed before `before` (at the end for
    // 0xFFFFFFFF) with its definition, observers told; returns the member.
    tgUInt4 create(tgUInt4 list, tgUInt4 nameRef, tgUInt8 pathRef, tgUInt8 writePathRef, tgLibModeEnum mode,
                   const tgDMAttrArray* attrs, tgUInt4 before);

    // ---- definitions (definition indexes)
    // The definition named name (cleared ones skipped), or 0xFFFFFFFF.
    tgUInt4 findRaw(const tgScalarName& name) const;
    // A new definition; an absent write path is the all-ones reference.
    tgUInt4 createRaw(tgUInt4 nameRef, tgUInt8 pathRef, tgUInt8 writePathRef, tgUInt4 mode,
                      const tgDMAttrArray* attrs);
    // Frees the definition of a member.
    void destroy(tgUInt4 member) override;
    // Clears the name: the definition no longer counts.
    void destroyRaw(tgUInt4 def);
    bool isClearedRaw(tgUInt4 def) const { return names.get(def) == tgNullIndex; }

    void getNameRaw(tgUInt4 def, tgScalarName& name) const;
    void getPathRaw(tgUInt4 def, tgString& path) const;
    bool hasWritePathRaw(tgUInt4 def) const;
    // The stored write path, or the path when none is stored.
    void getWritePathRaw(tgUInt4 def, tgString& path) const;
    void setWritePathRaw(tgUInt4 def, tgUInt8 ref) { writePaths.set(def, ref); }
    // "shared" when no mode was stored.
    tgLibModeEnum getModeRaw(tgUInt4 def) const;
    void setModeRaw(tgUInt4 def, tgLibModeEnum mode) { modes.set(def, mode); }

    // The attributes of attrs (none for null), replacing any stored.
    void setAttrsRaw(tgUInt4 def, const tgDMAttrArray* attrs);
    // attrs holds exactly the definition's attributes in stored order.
    void getLibAttributesRaw(tgUInt4 def, tgDMAttrArray& attrs) const;
    // Replaces the value of an attribute of that name (exact comparison) or
    // appends the pair.
    void addLibAttributeRaw(tgUInt4 def, const tgString& name, const tgString& value);
    // Removes the first attribute of that name; later ones move down.
    void removeLibAttributeRaw(tgUInt4 def, const tgString& name);
    tgUInt4 getNumAttrsRaw(tgUInt4 def) const;
    // Room in the attribute arrays (a multiple of attrGrowth).
    tgUInt4 getAttrCapacityRaw(tgUInt4 def) const;

    // ---- opening the libraries of a list (this is the pending table)
    // Copies the definition of member of the member table's definitions
    // into pending; an earlier definition of the name is cleared, with a
    // multiple-definition warning when the two paths are not one directory,
    // and an open library of the name at another directory is marked to be
    // closed.
    static void preOpenLib(tgUInt4 member, tgLibDefTbl& pending);
    // Appends a copy of the definition of member in from; returns it.
    tgUInt4 copyFrom(const tgLibDefTbl& from, tgUInt4 member);
    // Merges the definition of member in from into def: its mode and write
    // path when it has them, and each of its attributes.
    void mergeFrom(tgUInt4 def, const tgLibDefTbl& from, tgUInt4 member);
    // Opens the library of every definition in entry order; failures become
    // load warnings.
    void openLibs();
    void openLibRaw(tgUInt4 def);

    tgSessionData* getSession() const { return session; }

private:
    // Definitions by (list, name): the members of lists' definitions, or
    // the entries of a table of no list.
    struct NameIndex;
    static tgUInt8 keyOf(tgUInt4 scope, tgUInt4 nameRef) { return (tgUInt8(scope) << 32) | nameRef; }
    tgUInt4 nameRefOf(const tgScalarName& name) const;

    tgUInt8 addText(const tgString& text) const;
    const char* textOf(tgUInt8 ref) const;
    void storeAttrs(tgUInt4 def, const tgStringRef* nameRefs, const tgStringRef* valueRefs, tgUInt4 count);

    tgSessionData* session;
    NameIndex* nameIndex;
    tgIndexMemTbl names;
    tgInternalStringMemTbl paths;
    tgInternalStringMemTbl writePaths;
    tgIndexMemTbl modes;
    tgIndexMemTbl attrCounts;
    tgVarArrayMemTbl<tgStringRef> attrNames;
    tgVarArrayMemTbl<tgStringRef> attrValues;
};

}  // namespace Tesselgrid_4
