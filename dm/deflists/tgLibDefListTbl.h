// The session tables of library definition lists: the lists (slot 12), the
// members of every list (slot 13) with one sub-table per member kind
// (definitions, references), and the pending table of definitions gathered
// while the libraries of a list are opened.
#pragma once
#include "tgDataTbl.h"
#include "tgSession.h"
#include "tgSubDataTbl.h"

namespace Tesselgrid_4 {

class tgDMAttrArray;
class tgLibDefTbl;
class tgScalarName;
class tgString;

class __attribute__((visibility("default"))) tgLibDefListTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 sessionSlot = 12;

    explicit tgLibDefListTbl(tgSessionData* session);
    ~tgLibDefListTbl() override;

    // Builds the table in slot 12 of the session database.
    static void initialize();
    // The table of the session, none when the slot is empty.
    static tgLibDefListTbl* get();

    // The list's first member, 0xFFFFFFFF for an empty list.
    tgUInt4 getFirstMember(tgUInt4 list) const;
    void setFirstMember(tgUInt4 list, tgUInt4 member);
    // The list whose libraries are being opened, 0xFFFFFFFF when none.
    tgUInt4 getTopList() const { return topList; }
    void destroy(tgUInt4 list) override;

private:
    tgUInt4 topList;
};

class __attribute__((visibility("default"))) tgLibDefListMemTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 sessionSlot = 13;

    explicit tgLibDefListMemTbl(tgSessionData* session);
    ~tgLibDefListMemTbl() override;

    // Builds the table in slot 13 of the session database.
    static void initialize();
    static tgLibDefListMemTbl* get();

    // A new member of kind (0 definition, 1 reference) placed before
    // `before` (at the end for 0xFFFFFFFF).
    tgUInt4 preCreate(tgUInt4 list, tgUInt4 before, tgUInt4 kind);
    void postCreate(tgUInt4 member);
    void moveAfter(tgUInt4 member, tgUInt4 other);
    void moveToFirst(tgUInt4 member);
    void moveToLast(tgUInt4 member);
    void destroy(tgUInt4 member) override;
    tgUInt4 getList(tgUInt4 member) const;
    tgUInt4 getNext(tgUInt4 member) const;
    void getIterNext(tgBaseIter& it) const override;
};

// Library definitions: the definitions of every list (sub-table 0 of the
// member table), or, made on its own, the pending definitions of one
// opening of libraries.
class __attribute__((visibility("default"))) tgLibDefTbl {
public:
    explicit tgLibDefTbl(tgSessionData* session);
    ~tgLibDefTbl();
    tgLibDefTbl(const tgLibDefTbl&) = delete;
    tgLibDefTbl& operator=(const tgLibDefTbl&) = delete;

    tgUInt4 find(tgUInt4 list, const tgScalarName& name) const;
    tgUInt4 findRaw(const tgScalarName& name) const;
    tgUInt4 createRaw(tgUInt4 nameRef, tgUInt8 pathRef, tgUInt8 writePathRef, tgUInt4 mode,
                      const tgDMAttrArray* attrs);
    void setAttrsRaw(tgUInt4 def, const tgDMAttrArray* attrs);
    void getLibAttributesRaw(tgUInt4 def, tgDMAttrArray& attrs) const;
    void addLibAttributeRaw(tgUInt4 def, const tgString& name, const tgString& value);
    void removeLibAttributeRaw(tgUInt4 def, const tgString& name);
    void destroyRaw(tgUInt4 def);

    // Copies a definition of a list into this pending table (a later one
    // of the same name replaces an earlier one).
    static void preOpenLib(tgUInt4 def, tgLibDefTbl& pending);
    // Opens the library of every pending definition; failures become load
    // warnings.
    void openLibs();
};

}  // namespace Tesselgrid_4
