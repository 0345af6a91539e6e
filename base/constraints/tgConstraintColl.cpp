#include "tgConstraintColl.h"

#include "tgConstraint.h"
#include "tgConstraintDef.h"
#include "tgConstraintGroup.h"
#include "tgConstraintGroupHeader.h"
#include "tgConstraintGroupMem.h"
#include "tgDatabase.h"
#include "tgException.h"
#include "tgObject.h"

namespace Tesselgrid_4 {

namespace {

const char* const invalidArg = "invalid Tesselgrid";
constexpr tgUInt4 optionBit = 0x80000000u;
constexpr tgUInt4 allMask = 0x7FFFFFFFu;
// The abstract type of every constraint definition kind.
constexpr tgUInt4 constraintDefAbstractType = 56;

tgConstraintTbl* constraintTblOf(const tgObject* object)
{
    if (!object || !object->isValid())
        return nullptr;
    tgDatabase* db = object->getPageDatabase();
    return db ? tgConstraintTbl::get(db, 0) : nullptr;
}

// A member's nested group or header: the member table and first member of
// the group it stands for, and that group's index (none when it stands for
// nothing).
struct Target {
    tgConstraintGroupMemTbl* memTbl = nullptr;
    tgUInt4 first = tgNullIndex;
    tgUInt4 group = tgNullIndex;
};

Target targetOf(const tgConstraintGroupMemTbl* m, tgUInt4 k, bool requireBound)
{
    Target t;
    tgDatabase* db = m->getDatabase();
    const tgUInt4 object = m->getMemIndex(k);
    if (m->getMemDataType(k) == tgConstraintGroupMemTbl::groupDataType) {
        tgConstraintGroupTbl* groups = tgConstraintGroupTbl::find(db);
        if (!groups || !groups->isLive(object))
            return t;
        t.memTbl = const_cast<tgConstraintGroupMemTbl*>(m);
        t.first = groups->getFirstMem(object);
        t.group = object;
        return t;
    }
    tgConstraintGroupHeaderTbl* headers = tgConstraintGroupHeaderTbl::find(db);
    if (!headers || !headers->isLive(object))
        return t;
    if (requireBound && headers->getBoundGroup(object) == tgNullIndex)
        return t;
    t.memTbl = headers->getMemTbl(object);
    if (!t.memTbl)
        return t;
    t.first = headers->getConstraintGroupFirstMem(object);
    t.group = headers->getBoundGroup(object);
    return t;
}

// Whether member k of m refers to a constraint of ct (the constraint table
// of m's database) that passes the filters.
bool matches(tgConstraintTbl* ct, const tgConstraintGroupMemTbl* m, tgUInt4 k, int hardOnly, tgUInt4 filter,
             tgUInt4& c)
{
    c = m->getMemIndex(k);
    if (!ct || !ct->isLive(c))
        return false;
    if (hardOnly && !ct->isHard(c))
        return false;
    return filter == tgNullIndex || ct->getSessionDefIndex(c) == filter;
}

}  // namespace

// The constraint table of a member table's database. Looking it up goes
// through the database's slot map and a checked cast, which costs more than
// the rest of a step, so a walk does it once per member table it enters.
tgConstraintTbl* tgConstraintTblCache::of(const tgConstraintGroupMemTbl* m)
{
    if (m != memTbl || !tbl) {
        tbl = tgConstraintTbl::get(m->getDatabase(), 0);
        memTbl = m;
    }
    return tbl;
}

namespace {

// The cache of the group-collection walk running on this thread, if any.
thread_local tgConstraintTblCache* walkTbls = nullptr;

}  // namespace

// ---------------------------------------------------------------- table collections

tgConstraintCollection::tgConstraintCollection(const tgObject* object)
    : tbl(constraintTblOf(object)), iterAll(1), defIndex(tgNullIndex)
{
}

tgConstraintCollection::tgConstraintCollection(const tgObject* object, tgUInt4 def)
    : tbl(constraintTblOf(object)), iterAll(0), defIndex(def)
{
}

tgUInt4 tgConstraintCollection::getCount() const { return tbl ? tbl->getConstraintCollCount(*this) : 0; }

bool tgConstraintCollection::isEmpty() const { return tbl ? tbl->isConstraintCollEmpty(*this) : true; }

bool tgConstraintCollection::includes(const tgConstraint* constraint) const
{
    return tbl && tbl->constraintCollIncludes(*this, constraint);
}

tgUInt4 tgConstraintTbl::getConstraintCollCount(const tgConstraintCollection& c) const
{
    if (c.getIterAll() & allMask)
        return numUsed - numDeleted;
    tgUInt4 n = 0;
    for (tgUInt4 i = getFirstSameDef(c.getDefIndex()); i != tgNullIndex; i = getNextSameDef(i))
        n++;
    return n;
}

bool tgConstraintTbl::isConstraintCollEmpty(const tgConstraintCollection& c) const
{
    if (c.getIterAll() & allMask)
        return numUsed == numDeleted;
    return getFirstSameDef(c.getDefIndex()) == tgNullIndex;
}

bool tgConstraintTbl::constraintCollIncludes(const tgConstraintCollection& c, const tgConstraint* constraint) const
{
    constraint->checkHandle();
    if (constraint->getDataTbl() != this)
        return false;
    if (c.getIterAll() & allMask)
        return true;
    return defCol.get(constraint->getIndex()) == c.getDefIndex();
}

tgUInt4 tgConstraintTbl::initConstraintIter(tgUInt4, tgUInt4&, void*&) { return tgNullIndex; }

tgUInt4 tgConstraintTbl::initConstraintIter(tgUInt4, tgUInt4 def, tgUInt4&, void*&, void*&)
{
    return getFirstSameDef(def);
}

tgUInt4 tgConstraintTbl::getConstraintIterNext(tgUInt4 current, tgUInt4, tgUInt4&, void*&, void*&)
{
    for (tgUInt4 i = current == tgNullIndex ? 0 : current + 1; i < numUsed; i++)
        if (!isDeleted(i))
            return i;
    return tgNullIndex;
}

tgUInt4 tgConstraintTbl::getConstraintIterNext(tgUInt4 current, tgUInt4, tgUInt4, tgUInt4&, void*&, void*&)
{
    return getNextSameDef(current);
}

// ---------------------------------------------------------------- group collections

struct tgConstraintInGroupCollection::PathEntry {
    const tgConstraintGroupMemTbl* memTbl;
    tgUInt4 group;
    const PathEntry* up;
    bool contains(const tgConstraintGroupMemTbl* m, tgUInt4 g) const
    {
        for (const PathEntry* p = this; p; p = p->up)
            if (p->memTbl == m && p->group == g)
                return true;
        return false;
    }
};

tgConstraintInGroupCollection::tgConstraintInGroupCollection(const tgConstraintGroup* g, const tgConstraintDef* def,
                                                             int hardOnly)
    : groupTbl(nullptr), group(tgNullIndex), defFilter(tgNullIndex), hardOnly(hardOnly)
{
    if (!g || !g->isValid() || g->getTypeNumber() != tgcConstraintGroupType)
        throw tgError(tgcInvalidConstraintGroup, invalidArg);
    groupTbl = static_cast<tgConstraintGroupTbl*>(g->getDataTbl());
    group = g->getIndex();
    if (def) {
        const tgUInt4 t = def->isValid() ? def->getTypeNumber() : 0;
        if (t == 0 || t >= tgType::numTypes ||
            !tgAbstractValidatorBase::descendants[constraintDefAbstractType * tgType::numTypes + t])
            throw tgError(tgcInvalidConstraintDef, invalidArg);
        defFilter = def->getIndex();
    }
}

tgConstraintInGroupCollection::~tgConstraintInGroupCollection() {}

tgConstraintGroupMemTbl* tgConstraintInGroupCollection::memTblOfGroup() const
{
    return groupTbl ? tgConstraintGroupMemTbl::find(groupTbl->getDatabase()) : nullptr;
}

bool tgConstraintInGroupCollection::isMatch(const tgConstraintGroupMemTbl* m, tgUInt4 k,
                                            const tgConstraint* constraint) const
{
    tgConstraintTbl* ct = walkTbls ? walkTbls->of(m) : tgConstraintTbl::get(m->getDatabase(), 0);
    tgUInt4 c;
    if (!matches(ct, m, k, hardOnly, defFilter, c))
        return false;
    return !constraint || (constraint->getDataTbl() == ct && constraint->getIndex() == c);
}

tgUInt4 tgConstraintInGroupCollection::walk(tgConstraintGroupMemTbl* m, tgUInt4 k, int stopAtFirst,
                                            const tgConstraint* constraint, PathEntry* path) const
{
    if (!m)
        return 0;
    tgUInt4 sum = 0;
    for (; k != tgNullIndex; k = m->getNext(k)) {
        if (!m->isLive(k))
            break;
        tgUInt4 added = 0;
        const tgUInt4 kind = m->getMemDataType(k);
        if (kind == tgConstraintGroupMemTbl::groupDataType || kind == tgConstraintGroupMemTbl::headerDataType) {
            const Target t = targetOf(m, k, false);
            if (t.memTbl && !path->contains(t.memTbl, t.group)) {
                PathEntry inner{t.memTbl, t.group, path};
                added = walk(t.memTbl, t.first, stopAtFirst, constraint, &inner);
            }
        } else if (kind == tgConstraintGroupMemTbl::constraintDataType) {
            added = isMatch(m, k, constraint) ? 1 : 0;
        }
        sum += added;
        if (added && stopAtFirst)
            return sum;
    }
    return sum;
}

tgUInt4 tgConstraintInGroupCollection::traverse(const tgConstraintGroupMemTbl* m, tgUInt4 k, int stopAtFirst,
                                                const tgConstraint* constraint) const
{
    // isMatch stays the hook of every step (a derived collection may
    // refine it); the cache it reads lives as long as this walk, on this
    // thread only.
    tgConstraintTblCache tbls;
    tgConstraintTblCache* const outer = walkTbls;
    walkTbls = &tbls;
    struct Restore {
        tgConstraintTblCache* saved;
        ~Restore() { walkTbls = saved; }
    } restore{outer};
    PathEntry top{m, m == memTblOfGroup() ? group : tgNullIndex, nullptr};
    return walk(const_cast<tgConstraintGroupMemTbl*>(m), k, stopAtFirst, constraint, &top);
}

tgUInt4 tgConstraintInGroupCollection::getCount() const
{
    tgConstraintGroupMemTbl* m = memTblOfGroup();
    return m ? traverse(m, groupTbl->getFirstMem(group), 0, nullptr) : 0;
}

bool tgConstraintInGroupCollection::isEmpty() const
{
    tgConstraintGroupMemTbl* m = memTblOfGroup();
    return !m || traverse(m, groupTbl->getFirstMem(group), 1, nullptr) == 0;
}

bool tgConstraintInGroupCollection::includes(const tgConstraint* constraint) const
{
    tgConstraintGroupMemTbl* m = memTblOfGroup();
    return m && traverse(m, groupTbl->getFirstMem(group), 1, constraint) == 1;
}

tgCollection<tgConstraint, tgConstraintGroup> tgConstraintGroup::getConstraints(const tgConstraintDef* def) const
{
    return tgCollection<tgConstraint, tgConstraintGroup>(this, def, 0);
}

// ---------------------------------------------------------------- group iterator

tgConstraintInGroupIter::tgConstraintInGroupIter()
    : groupTbl(nullptr), group(tgNullIndex), defFilter(tgNullIndex), hardOnly(0), memTbls(nullptr),
      indexes(nullptr), groups(nullptr), capacity(0), depth(0), current(tgNullIndex)
{
}

tgConstraintInGroupIter::tgConstraintInGroupIter(const tgConstraintInGroupCollection& c)
    : groupTbl(c.getGroupTbl()), group(c.getGroupIndex()), defFilter(c.getDefFilter()), hardOnly(c.getHardOnly()),
      memTbls(new tgConstraintGroupMemTbl*[4]()), indexes(new tgUInt4[4]()), groups(new tgUInt4[4]()), capacity(4),
      depth(0), current(tgNullIndex)
{
}

void tgConstraintInGroupIter::copyFrom(const tgConstraintInGroupIter& o)
{
    groupTbl = o.groupTbl;
    group = o.group;
    defFilter = o.defFilter;
    hardOnly = o.hardOnly;
    capacity = o.capacity;
    depth = o.depth;
    current = o.current;
    tbls = tgConstraintTblCache();
    memTbls = capacity ? new tgConstraintGroupMemTbl*[capacity]() : nullptr;
    indexes = capacity ? new tgUInt4[capacity]() : nullptr;
    groups = capacity ? new tgUInt4[capacity]() : nullptr;
    for (tgUInt4 k = 0; k < capacity; k++) {
        memTbls[k] = o.memTbls[k];
        indexes[k] = o.indexes[k];
        groups[k] = o.groups[k];
    }
}

tgConstraintInGroupIter::tgConstraintInGroupIter(const tgConstraintInGroupIter& o) { copyFrom(o); }

tgConstraintInGroupIter& tgConstraintInGroupIter::operator=(const tgConstraintInGroupIter& o)
{
    if (this != &o) {
        delete[] memTbls;
        delete[] indexes;
        delete[] groups;
        copyFrom(o);
    }
    return *this;
}

tgConstraintInGroupIter::~tgConstraintInGroupIter()
{
    delete[] memTbls;
    delete[] indexes;
    delete[] groups;
}

void tgConstraintInGroupIter::resize(tgUInt4 n)
{
    tgConstraintGroupMemTbl** m = new tgConstraintGroupMemTbl*[n]();
    tgUInt4* ix = new tgUInt4[n]();
    tgUInt4* g = new tgUInt4[n]();
    for (tgUInt4 k = 0; k <= depth && k < n && k < capacity; k++) {
        m[k] = memTbls[k];
        ix[k] = indexes[k];
        g[k] = groups[k];
    }
    delete[] memTbls;
    delete[] indexes;
    delete[] groups;
    memTbls = m;
    indexes = ix;
    groups = g;
    capacity = n;
}

bool tgConstraintInGroupIter::isMatch(const tgConstraintGroupMemTbl* m, tgUInt4 k) const
{
    tgUInt4 c;
    return matches(tbls.of(m), m, k, hardOnly, defFilter, c);
}

void tgConstraintInGroupIter::reset()
{
    current = tgNullIndex;
    depth = 0;
    tbls = tgConstraintTblCache();
    if (!groupTbl || !capacity)
        return;
    tgConstraintGroupMemTbl* m = tgConstraintGroupMemTbl::find(groupTbl->getDatabase());
    if (!m)
        return;
    memTbls[0] = m;
    groups[0] = group;
    indexes[0] = tgNullIndex;
    findNext(groupTbl->getFirstMem(group));
}

bool tgConstraintInGroupIter::onPath(const tgConstraintGroupMemTbl* m, tgUInt4 g) const
{
    for (tgUInt4 l = 0; l <= depth; l++)
        if (memTbls[l] == m && groups[l] == g)
            return true;
    return false;
}

void tgConstraintInGroupIter::push(tgUInt4 k, tgConstraintGroupMemTbl* m, tgUInt4 g)
{
    indexes[depth] = k;
    depth++;
    if (depth >= capacity)
        resize(2 * depth);
    memTbls[depth] = m;
    groups[depth] = g;
    indexes[depth] = tgNullIndex;
}

void tgConstraintInGroupIter::findNext(tgUInt4 k)
{
    for (;;) {
        tgConstraintGroupMemTbl* m = memTbls[depth];
        if (k != tgNullIndex && !m->isLive(k))
            k = tgNullIndex;
        if (k == tgNullIndex) {
            if (depth == 0) {
                current = tgNullIndex;
                return;
            }
            depth--;
            k = memTbls[depth]->getNext(indexes[depth]);
            continue;
        }
        const tgUInt4 kind = m->getMemDataType(k);
        if (kind == tgConstraintGroupMemTbl::groupDataType || kind == tgConstraintGroupMemTbl::headerDataType) {
            const Target t = targetOf(m, k, true);
            if (!t.memTbl || onPath(t.memTbl, t.group)) {
                k = m->getNext(k);
                continue;
            }
            push(k, t.memTbl, t.group);
            k = t.first;
            continue;
        }
        if (kind == tgConstraintGroupMemTbl::constraintDataType && isMatch(m, k)) {
            current = k;
            return;
        }
        k = m->getNext(k);
    }
}

tgConstraint* tgConstraintInGroupIter::getNextInGroup()
{
    if (current == tgNullIndex)
        return nullptr;
    tgConstraintGroupMemTbl* m = memTbls[depth];
    tgConstraintTbl* ct = tbls.of(m);
    tgConstraint* c = ct ? ct->getConstraint(m->getMemIndex(current)) : nullptr;
    findNext(m->getNext(current));
    return c;
}

// ---------------------------------------------------------------- typed iterator

tgIter<tgConstraint>::tgIter(const tgConstraintCollection& c)
    : tbl(c.getTbl()), mode((c.getIterAll() & allMask) ? 0 : 1), defIndex(c.getDefIndex()),
      option(c.getIterAll() & optionBit)
{
    start();
}

tgIter<tgConstraint>::tgIter(const tgCollection<tgConstraint, tgConstraintGroup>& c)
    : tgConstraintInGroupIter(c), mode(2)
{
    reset();
}

tgIter<tgConstraint>::~tgIter() {}

void tgIter<tgConstraint>::start()
{
    index = tgNullIndex;
    if (!tbl)
        return;
    if (mode == 0) {
        index = tbl->initConstraintIter(option, state1, state2);
    } else {
        void* table = tbl;
        index = tbl->initConstraintIter(option, defIndex, state1, state2, table);
        tbl = static_cast<tgConstraintTbl*>(table);
    }
}

void tgIter<tgConstraint>::reset()
{
    if (mode == 2)
        tgConstraintInGroupIter::reset();
    else
        start();
}

tgConstraint* tgIter<tgConstraint>::getNext()
{
    if (mode == 2)
        return getNextInGroup();
    if (!tbl)
        return nullptr;
    void* table = tbl;
    if (mode == 0) {
        index = tbl->getConstraintIterNext(index, option, state1, state2, table);
        tbl = static_cast<tgConstraintTbl*>(table);
        return index == tgNullIndex || !tbl ? nullptr : tbl->getConstraint(index);
    }
    const tgUInt4 c = index;
    if (c == tgNullIndex)
        return nullptr;
    tgConstraintTbl* at = tbl;
    index = tbl->getConstraintIterNext(c, option, defIndex, state1, state2, table);
    tbl = static_cast<tgConstraintTbl*>(table);
    return at->getConstraint(c);
}

}  // namespace Tesselgrid_4
