// The shape shared by the small enumeration wrappers of library management:
// one value of an enumeration, a process-wide table of names indexed by the
// value, and construction from a name by an exact, case-sensitive search in
// value order. An unknown name raises the wrapper's tgDMError, which names
// the text where its format has a place for it.
//
// A wrapper is a class derived from tgDMNamedEnum<E, Names>, where Names
// supplies the texts (static const char* const texts[]), their count and the
// message identifier of an unknown name. Another library's wrappers give a
// third argument, whose raise(errorId, name) throws that library's error.
#pragma once
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// Raises library management's error of an unknown name, naming the text.
struct __attribute__((visibility("default"))) tgDMUnknownName {
    [[noreturn]] static void raise(tgUInt4 errorId, const tgString& name);
};

// A table of tgString names made from C texts (freed at process end).
class __attribute__((visibility("default"))) tgDMNameTable {
public:
    tgDMNameTable(const char* const* texts, tgUInt4 count);
    ~tgDMNameTable();
    tgDMNameTable(const tgDMNameTable&) = delete;
    tgDMNameTable& operator=(const tgDMNameTable&) = delete;

    const tgString& get(tgUInt4 i) const;
    // The value of name (the first equal entry); Unknown::raise(errorId,
    // name) when there is none.
    template <class Unknown = tgDMUnknownName>
    tgUInt4 find(const tgString& name, tgUInt4 errorId) const
    {
        const tgUInt4 i = indexOf(name);
        if (i == count)
            Unknown::raise(errorId, name);
        return i;
    }
    // The value of name, or getCount() when there is none.
    tgUInt4 indexOf(const tgString& name) const;
    tgUInt4 getCount() const { return count; }

private:
    tgString* names;
    tgUInt4 count;
};

template <class E, class Names, class Unknown = tgDMUnknownName>
class tgDMNamedEnum {
public:
    tgDMNamedEnum(E v) : value(v) {}
    explicit tgDMNamedEnum(const tgString& name)
        : value(static_cast<E>(table().template find<Unknown>(name, Names::errorId)))
    {
    }

    operator E() const { return value; }
    const tgString& getName() const { return table().get(static_cast<tgUInt4>(value)); }

    static const tgDMNameTable& table()
    {
        static const tgDMNameTable t(Names::texts, sizeof(Names::texts) / sizeof(Names::texts[0]));
        return t;
    }

private:
    E value;
};

}  // namespace Tesselgrid_4
