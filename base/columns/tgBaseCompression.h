// String and name minimisation: the hooks through which everything that
// stores string or name references takes part.
//
// While a database is read, every table that holds string references
// registers a string accessor with it, every table that holds name
// references a name accessor. Minimisation then asks each accessor to count
// what it refers to, compacts the string table and the name table, and asks
// each accessor again to rewrite its references through the tables'
// old-to-new maps (tgStringTbl::getMappedStringRef,
// tgNameTbl::getMappedNameRef).
// Only plain references take part: none values and automatic names are
// neither counted nor changed.
//
// Member tables visit the cells of their owner's live entries through
// visitOwnerTbl (a data table's live entries, or, for a sub table, the live
// entries of its data table that belong to it).
#pragma once

#include "tgNameRef.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgBaseTbl;
class tgDatabase;
class tgMemberTbl;
class tgNameTbl;
class tgStringTbl;

class tgBaseCompression {
public:
    // What a visit does to one cell.
    enum Op { PreCompress, PostCompress, Adjust };

    virtual ~tgBaseCompression();

    // Calls fn(cell index) for every cell of member that stands for a live
    // entry of its owner; nothing when member holds no data or has no owner.
    template <class Fn>
    static void visitOwnerTbl(const tgMemberTbl& member, const Fn& fn);

    // The walk behind visitOwnerTbl (fn receives the cell index).
    typedef void (*CellFn)(void* ctx, tgUInt4 cell);
    static void visitCells(const tgMemberTbl& member, CellFn fn, void* ctx);

    // Which references name a stored text or name.
    static bool namesString(tgUInt8 stringRef) { return stringRef <= 0xFFFFFFFFFFFFFFFDull; }
    static bool namesStringName(tgUInt8 ref) { return ref < 0xFFFFFFFFFFFFFFFEull && (ref & 1) == 0; }
    static bool namesName(tgUInt4 ref) { return ref < 0xFFFFFFFEu && (ref & 1) == 0; }
    static bool namesInternalName(tgUInt4 ref) { return ref <= 0xFFFFFFFDu; }

    // One cell of each reference kind, counted or rewritten; the return
    // value is the cell's new value.
    static void countString(tgStringTbl* t, tgUInt8 ref);
    static tgUInt8 mapString(tgStringTbl* t, tgUInt8 ref);
    static void countStringName(tgStringTbl* t, tgUInt8 ref);
    static tgUInt8 mapStringName(tgStringTbl* t, tgUInt8 ref);
    static void countName(tgNameTbl* t, tgUInt4 ref);
    static tgUInt4 mapName(tgNameTbl* t, tgUInt4 ref);
    static void countInternalName(tgNameTbl* t, tgUInt4 ref);
    static tgUInt4 mapInternalName(tgNameTbl* t, tgUInt4 ref);
};

template <class Fn>
void tgBaseCompression::visitOwnerTbl(const tgMemberTbl& member, const Fn& fn)
{
    visitCells(
        member, [](void* ctx, tgUInt4 cell) { (*static_cast<const Fn*>(ctx))(cell); },
        const_cast<void*>(static_cast<const void*>(&fn)));
}

class tgStringAccessor : public tgBaseCompression {
public:
    ~tgStringAccessor() override;
    // Counts every string referred to (tgStringTbl::incrRefCount).
    virtual void countStringRef(tgStringTbl* t) = 0;
    // Rewrites every string reference through the compacted table's map.
    virtual void postStringCompression(tgStringTbl* t) = 0;
    // Stores every string reference again with its value.
    virtual void adjustStringRef(tgStringTbl* t) = 0;
};

class tgNameAccessor : public tgBaseCompression {
public:
    ~tgNameAccessor() override;
    // Marks every name referred to (tgNameTbl::incrRefCount).
    virtual void countNameRef(tgNameTbl* t) = 0;
    // Rewrites every name reference through the compacted table's map.
    virtual void postNameCompression(tgNameTbl* t) = 0;
};

// One string reference that takes part in minimisation; registers with the
// database given.
class tgStringRefAccessor : public tgStringRef, public tgStringAccessor {
public:
    explicit tgStringRefAccessor(tgDatabase* db, tgStringRef ref = tgStringRef());
    ~tgStringRefAccessor() override;
    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl*) override {}
};

// One string-name reference (2 x offset, or an automatic 2n+1).
class tgStringNameRefAccessor : public tgStringNameRef, public tgStringAccessor {
public:
    explicit tgStringNameRefAccessor(tgDatabase* db, tgStringNameRef ref = tgStringNameRef());
    ~tgStringNameRefAccessor() override;
    void countStringRef(tgStringTbl* t) override;
    void postStringCompression(tgStringTbl* t) override;
    void adjustStringRef(tgStringTbl*) override {}
};

}  // namespace Tesselgrid_4
