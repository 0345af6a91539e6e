#pragma once

// Kind dispatch shared by the name tables: a simple name (scalar, vector,
// vector bit) or a general name (those plus bundle) is handed to the
// overload for the kind it holds. Templates so that the calls stay direct.

#include "tgName.h"

namespace Tesselgrid_4 {

// The finder's answer for the held name, or none for an empty name.
template <class R, class Tbl, class N>
R tgFindByKind(const Tbl& tbl, const N& name, R none)
{
    if (const tgScalarName* s = name.getScalar()) {
        return R(tbl.find(*s));
    }
    if (const tgVectorName* v = name.getVector()) {
        return R(tbl.find(*v, v->getStart(), v->getStop(), v->getStep()));
    }
    if (const tgVectorBitName* b = name.getVectorBit()) {
        return R(tbl.find(*b, b->getIndex()));
    }
    if constexpr (requires { name.getBundle(); }) {
        if (const tgBundleName* b = name.getBundle()) {
            return R(tbl.find(*b));
        }
    }
    return none;
}

// Reads the entry of the given kind into name, reusing the held name when
// it already has that kind. False for a kind the name cannot hold.
template <class Tbl, class Ref, class N>
bool tgGetByKind(const Tbl& tbl, Ref ref, int kind, N& name)
{
    switch (kind) {
    case Tbl::scalarKind:
        if (!name.getScalar()) {
            name = tgScalarName();
        }
        tbl.get(ref, *name.getScalar());
        return true;
    case Tbl::vectorBitKind:
        if (!name.getVectorBit()) {
            name = tgVectorBitName();
        }
        tbl.get(ref, *name.getVectorBit());
        return true;
    case Tbl::vectorKind:
        if (!name.getVector()) {
            name = tgVectorName();
        }
        tbl.get(ref, *name.getVector());
        return true;
    case Tbl::bundleKind:
        if constexpr (requires { name.getBundle(); }) {
            if (!name.getBundle()) {
                name = tgBundleName();
            }
            tbl.get(ref, *name.getBundle());
            return true;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace Tesselgrid_4
