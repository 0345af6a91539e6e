// String-name columns of objects named uniquely within a scope (parasitic
// networks within their parent, assignments within their owner, ...):
// cells as in tgStringNameMemTbl, and a hash that finds an entry by scope
// and text. The text is first resolved to its string-table offset, so
// entries are compared by scope and offset, never by characters. Derived
// tables give each entry's scope (getScope), store cells with add and
// remove of the string-name column, and look names up with the hash's
// find and findAutoName.
#pragma once

#include "tgStringNameMemTbl.h"

namespace Tesselgrid_4 {

class tgScopedStringMemTbl;

class tgScopedStringHashTbl : public tgStringNameHashTbl {
public:
    // The comparison key: a scope and a string-name reference.
    struct Key {
        tgUInt4 scope;
        tgUInt8 ref;
    };

    tgScopedStringHashTbl(const tgStringTbl& strings, const tgGenericLongIndexTbl<unsigned int>& cells,
                          const tgScopedStringMemTbl* owner, tgUInt4 size);
    ~tgScopedStringHashTbl() override;

    tgUInt8 calcVMSize() const override { return tgStringNameHashTbl::calcVMSize() + 8; }
    void hash(unsigned int entry, tgUInt4& slot, tgUInt4& step) const override;
    // key: a Key.
    bool compare(unsigned int entry, const void* key) const override;

    // The entry of that scope whose plain name is text, or 0xFFFFFFFF (at
    // once when the text is not in the string table).
    tgUInt4 find(tgUInt4 scope, const tgString& text) const;
    // The entry of that scope whose cell is automatic with that number.
    tgUInt4 findAutoName(tgUInt4 scope, tgUInt4 number) const;

    // The hash pair of a cell in a scope.
    static void hashCell(tgUInt4 scope, tgUInt8 cell, tgUInt4& h1, tgUInt4& h2);

private:
    const tgScopedStringMemTbl* owner;
};

class tgScopedStringMemTbl : public tgStringNameMemTbl {
public:
    tgScopedStringMemTbl(const tgString& prefix, tgDatabase* db) : tgStringNameMemTbl(prefix, db) {}
    ~tgScopedStringMemTbl() override;

    // The scope of an entry; it must not change while the entry is hashed.
    virtual tgUInt4 getScope(tgUInt4 index) const = 0;

    tgStringNameRef createAutoName(tgUInt4 scope, tgUInt4 index);
    // The hash, built when missing.
    tgScopedStringHashTbl& getScopedHashTbl() const;

    // Lookups without a scope do not apply.
    tgUInt4 find(const tgString& text) const = delete;
    tgStringNameRef validateName(const tgString& text) const = delete;
    tgStringNameRef createAutoName(tgUInt4 index) = delete;

protected:
    tgStringNameHashTbl* newHashTbl(const tgStringTbl& tbl, tgUInt4 size) const override;
};

}  // namespace Tesselgrid_4
