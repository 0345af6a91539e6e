#include "tgParamTbl.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "tgBitMemTbl.h"
#include "tgDatabase.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"
#include "tgSession.h"
#include "tgStringTbl.h"
#include "tgThreadUseModel.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"
#include "tgVarArrayMemTbl.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt4 recordedGivenBit = 0x80000000u;
const tgUInt8 subTblIDs[7] = {772, 774, 773, 778, 775, 776, 777};

// A stored text of this table's database; base error 222 on a bad reference.
const char* textOf(const tgParamTbl* t, tgUInt8 ref)
{
    return t->getStrings()->getText(ref);
}

// A reference of source's database as a reference of target's.
tgUInt8 translate(tgUInt8 ref, const tgParamTbl* source, const tgParamTbl* target)
{
    if (source->getDatabase() == target->getDatabase()) {
        return ref;
    }
    return target->getStrings()->add(textOf(source, ref));
}

template <class T>
bool withinEps(T a, T b, bool strict)
{
    double d = std::fabs(static_cast<double>(T(a - b)));
    return strict ? d < tgParamTbl::eps : d <= tgParamTbl::eps;
}

// How each kind stores, converts, compares and records its value.
template <class T, tgParamTypeEnum K>
struct NumberKind {
    static constexpr tgParamTypeEnum kind = K;
    typedef T Value;
    struct Columns {
        explicit Columns(tgDatabase*) {}
        void attach(tgBaseTbl* t) { t->addMemTbl(value, 768, tgColumn::stored); }
        tgVarMemTbl<T> value;
    };
    static T get(const Columns& c, tgUInt4 row) { return c.value[row]; }
    static void set(Columns& c, tgUInt4 row, T v) { c.value[row] = v; }
    static T translate(T v, const tgParamTbl*, const tgParamTbl*) { return v; }
};

struct IntKind : NumberKind<tgInt4, tgcIntParamType> {
    static tgInt4 fromParam(const tgParam& p, tgParamTbl*) { return p.getIntVal(); }
    static void toParam(tgInt4 v, const tgParamTbl*, tgParam& p) { p.setIntVal(v); }
    static bool equalsParam(tgInt4 v, const tgParam& p, const tgParamTbl*) { return v == p.getIntVal(); }
    static bool equals(tgInt4 a, const tgParamTbl*, tgInt4 b, const tgParamTbl*) { return a == b; }
    static void save(tgUndoData* d, tgInt4 v) { d->addUInt4(static_cast<tgUInt4>(v)); }
    static tgInt4 read(tgUndoStack* s) { return static_cast<tgInt4>(s->readUInt4()); }
};

struct FloatKind : NumberKind<float, tgcFloatParamType> {
    static float fromParam(const tgParam& p, tgParamTbl*) { return p.getFloatVal(); }
    static void toParam(float v, const tgParamTbl*, tgParam& p) { p.setFloatVal(v); }
    static bool equalsParam(float v, const tgParam& p, const tgParamTbl*) { return withinEps(v, p.getFloatVal(), true); }
    static bool equals(float a, const tgParamTbl*, float b, const tgParamTbl*) { return withinEps(a, b, false); }
    static void save(tgUndoData* d, float v)
    {
        tgUInt4 bits;
        std::memcpy(&bits, &v, 4);
        d->addUInt4(bits);
    }
    static float read(tgUndoStack* s)
    {
        tgUInt4 bits = s->readUInt4();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
};

struct DoubleKind : NumberKind<double, tgcDoubleParamType> {
    static double fromParam(const tgParam& p, tgParamTbl*) { return p.getDoubleVal(); }
    static void toParam(double v, const tgParamTbl*, tgParam& p) { p.setDoubleVal(v); }
    static bool equalsParam(double v, const tgParam& p, const tgParamTbl*) { return withinEps(v, p.getDoubleVal(), false); }
    static bool equals(double a, const tgParamTbl*, double b, const tgParamTbl*) { return withinEps(a, b, false); }
    static void save(tgUndoData* d, double v) { d->addDouble(v); }
    static double read(tgUndoStack* s) { return s->readDouble(); }
};

struct TimeKind : NumberKind<tgInt8, tgcTimeParamType> {
    static tgInt8 fromParam(const tgParam& p, tgParamTbl*) { return p.getTimeVal(); }
    static void toParam(tgInt8 v, const tgParamTbl*, tgParam& p) { p.setTimeVal(v); }
    static bool equalsParam(tgInt8 v, const tgParam& p, const tgParamTbl*) { return v == p.getTimeVal(); }
    static bool equals(tgInt8 a, const tgParamTbl*, tgInt8 b, const tgParamTbl*) { return a == b; }
    static void save(tgUndoData* d, tgInt8 v) { d->addUInt8(static_cast<tgUInt8>(v)); }
    static tgInt8 read(tgUndoStack* s) { return static_cast<tgInt8>(s->readUInt8()); }
};

struct BooleanKind {
    static constexpr tgParamTypeEnum kind = tgcBooleanParamType;
    typedef tgInt4 Value;
    struct Columns {
        explicit Columns(tgDatabase*) {}
        void attach(tgBaseTbl* t) { t->addMemTbl(value, 768, tgColumn::stored); }
        tgBitMemTbl value;
    };
    // A row without bit storage reads as false.
    static tgInt4 get(const Columns& c, tgUInt4 row)
    {
        return row / 8 < c.value.getLength() && c.value.get(row) ? 1 : 0;
    }
    static void set(Columns& c, tgUInt4 row, tgInt4 v) { c.value.set(row, v != 0); }
    static tgInt4 translate(tgInt4 v, const tgParamTbl*, const tgParamTbl*) { return v; }
    static tgInt4 fromParam(const tgParam& p, tgParamTbl*) { return p.getBooleanVal() ? 1 : 0; }
    static void toParam(tgInt4 v, const tgParamTbl*, tgParam& p) { p.setBooleanVal(v); }
    static bool equalsParam(tgInt4 v, const tgParam& p, const tgParamTbl*) { return v == p.getBooleanVal(); }
    static bool equals(tgInt4 a, const tgParamTbl*, tgInt4 b, const tgParamTbl*) { return a == b; }
    static void save(tgUndoData* d, tgInt4 v) { d->addUInt4(v ? 1 : 0); }
    static tgInt4 read(tgUndoStack* s) { return s->readUInt4() ? 1 : 0; }
};

// Texts compare by reference within one table and by text across tables.
bool sameText(tgUInt8 a, const tgParamTbl* ta, tgUInt8 b, const tgParamTbl* tb)
{
    if (ta == tb) {
        return a == b;
    }
    return std::strcmp(textOf(ta, a), textOf(tb, b)) == 0;
}

struct StringKind {
    static constexpr tgParamTypeEnum kind = tgcStringParamType;
    typedef tgUInt8 Value;
    struct Columns {
        explicit Columns(tgDatabase* db) : value(db) { value.setStringTbl(db->createStringTbl()); }
        void attach(tgBaseTbl* t) { t->addMemTbl(value, 768, tgColumn::stored); }
        tgInternalStringMemTbl value;
    };
    static tgUInt8 get(const Columns& c, tgUInt4 row) { return c.value.get(row); }
    static void set(Columns& c, tgUInt4 row, tgUInt8 v) { c.value.set(row, v); }
    static tgUInt8 translate(tgUInt8 v, const tgParamTbl* s, const tgParamTbl* t) { return Tesselgrid_4::translate(v, s, t); }
    static tgUInt8 fromParam(const tgParam& p, tgParamTbl* t)
    {
        tgString s;
        p.getStringVal(s);
        return t->getStrings()->add(s);
    }
    static void toParam(tgUInt8 v, const tgParamTbl* t, tgParam& p) { p.setStringVal(textOf(t, v)); }
    static bool equalsParam(tgUInt8 v, const tgParam& p, const tgParamTbl* t)
    {
        tgString s;
        p.getStringVal(s);
        return std::strcmp(textOf(t, v), s) == 0;
    }
    static bool equals(tgUInt8 a, const tgParamTbl* ta, tgUInt8 b, const tgParamTbl* tb) { return sameText(a, ta, b, tb); }
    static void save(tgUndoData* d, tgUInt8 v) { d->addUInt8(v); }
    static tgUInt8 read(tgUndoStack* s) { return s->readUInt8(); }
};

struct AppValue {
    tgUInt8 type = 0;
    std::vector<tgUInt1> bytes;
};

struct AppKind {
    static constexpr tgParamTypeEnum kind = tgcAppParamType;
    typedef AppValue Value;
    struct Columns {
        explicit Columns(tgDatabase* db) : type(db) { type.setStringTbl(db->createStringTbl()); }
        void attach(tgBaseTbl* t)
        {
            t->addMemTbl(type, 768, tgColumn::stored);
            t->addMemTbl(bytes, 769, tgColumn::stored);
        }
        tgInternalStringMemTbl type;
        tgVarArrayMemTbl<unsigned char> bytes;
    };
    static AppValue get(const Columns& c, tgUInt4 row)
    {
        AppValue v;
        v.type = c.type.get(row);
        tgUInt4 n = c.bytes.holdsData() ? c.bytes.getCount(row) : 0;  // no bytes count as 0
        if (n) {
            tgArray<unsigned char> a;
            c.bytes.get(row, a);
            v.bytes.assign(a.getElements(), a.getElements() + n);
        }
        return v;
    }
    static void set(Columns& c, tgUInt4 row, const AppValue& v)
    {
        c.type.set(row, v.type);
        c.bytes.set(row, v.bytes.data(), static_cast<tgUInt4>(v.bytes.size()));
    }
    static AppValue translate(const AppValue& v, const tgParamTbl* s, const tgParamTbl* t)
    {
        AppValue r = v;
        r.type = Tesselgrid_4::translate(v.type, s, t);
        return r;
    }
    static AppValue fromParam(const tgParam& p, tgParamTbl* t)
    {
        AppValue v;
        tgString type;
        p.getAppType(type);
        v.type = t->getStrings()->add(type);
        v.bytes.resize(p.getAppValSize());
        p.getAppVal(v.bytes.data());
        return v;
    }
    static void toParam(const AppValue& v, const tgParamTbl* t, tgParam& p)
    {
        p.setAppVal(static_cast<tgUInt4>(v.bytes.size()), v.bytes.data());
        p.setAppType(textOf(t, v.type));
    }
    static bool equalsParam(const AppValue& v, const tgParam& p, const tgParamTbl* t)
    {
        if (p.getType() != tgcAppParamType) {
            return false;
        }
        tgString type;
        p.getAppType(type);
        tgUInt8 ref = t->getStrings()->find(type);  // a type the table lacks never matches
        if (ref != v.type || p.getAppValSize() != v.bytes.size()) {
            return false;
        }
        std::vector<tgUInt1> b(v.bytes.size());
        p.getAppVal(b.data());
        return b == v.bytes;
    }
    static bool equals(const AppValue& a, const tgParamTbl* ta, const AppValue& b, const tgParamTbl* tb)
    {
        return sameText(a.type, ta, b.type, tb) && a.bytes == b.bytes;
    }
    static void save(tgUndoData* d, const AppValue& v)
    {
        d->addUInt4(static_cast<tgUInt4>(v.bytes.size()));
        d->addByteArray(static_cast<tgUInt4>(v.bytes.size()), v.bytes.data());
        d->addUInt8(v.type);
    }
    static AppValue read(tgUndoStack* s)
    {
        AppValue v;
        s->readUInt4();
        tgUInt4 n = 0;
        const unsigned char* b = s->readByteArray(n);
        v.bytes.assign(b, b + n);
        v.type = s->readUInt8();
        return v;
    }
};

template <class Tr>
class TypedParamTbl : public tgParamSubTbl {
public:
    typedef typename Tr::Value Value;

    explicit TypedParamTbl(tgDatabase* db) : tgParamSubTbl(subTblIDs[Tr::kind], 2), cols(db) { cols.attach(this); }

    Value value(tgUInt4 i) const { return Tr::get(cols, getRow(i)); }
    static TypedParamTbl* of(tgParamTbl* t) { return static_cast<TypedParamTbl*>(t->getParamSubTbl(Tr::kind)); }

    tgUInt4 createValue(tgUInt4 owner, tgUInt4 ownerType, tgUInt8 name, const Value& v, tgUInt4& first)
    {
        tgParamTbl* pt = getParamTbl();
        tgUInt4 i = pt->preCreate(owner, ownerType, name, Tr::kind, first);
        tgUInt4 row = alloc();
        pt->getSubIndexMemTbl().set(i, row);
        Tr::set(cols, row, v);
        pt->postCreate(i, 1);
        return i;
    }

    tgUInt4 create(tgUInt4 owner, tgUInt4 ownerType, const tgParam& p, tgUInt4& first) override
    {
        tgParamTbl* pt = getParamTbl();
        tgUInt8 name = pt->getStrings()->add(p.getName());
        return createValue(owner, ownerType, name, Tr::fromParam(p, pt), first);
    }
    tgUInt4 createFrom(tgUInt4 owner, tgUInt4 ownerType, tgUInt8 name, tgParamTbl* source, tgUInt4 j,
                       tgUInt4& first) override
    {
        Value v = Tr::translate(of(source)->value(j), source, getParamTbl());
        return createValue(owner, ownerType, name, v, first);
    }
    void getParam(tgUInt4 i, tgParam& p) const override { Tr::toParam(value(i), getParamTbl(), p); }
    bool isEqual(tgUInt4 i, const tgParam& p) const override
    {
        return p.getType() == Tr::kind && Tr::equalsParam(value(i), p, getParamTbl());
    }
    bool isEqual(tgUInt4 i, tgParamTbl* other, tgUInt4 j) const override
    {
        return Tr::equals(value(i), getParamTbl(), of(other)->value(j), other);
    }
    void copyValue(tgUInt4 i, tgParamTbl* source, tgUInt4 j) override
    {
        Tr::set(cols, getRow(i), Tr::translate(of(source)->value(j), source, getParamTbl()));
    }
    void saveParam(tgUInt4 i, tgUndoData* d) const override { Tr::save(d, value(i)); }
    void readParam(tgUndoStack* s, tgParam& p) const override { Tr::toParam(Tr::read(s), getParamTbl(), p); }

private:
    typename Tr::Columns cols;
};

tgParamSubTbl* makeParamSubTbl(tgUInt4 kind, tgDatabase* db)
{
    switch (kind) {
    case tgcIntParamType:
        return new TypedParamTbl<IntKind>(db);
    case tgcFloatParamType:
        return new TypedParamTbl<FloatKind>(db);
    case tgcStringParamType:
        return new TypedParamTbl<StringKind>(db);
    case tgcAppParamType:
        return new TypedParamTbl<AppKind>(db);
    case tgcDoubleParamType:
        return new TypedParamTbl<DoubleKind>(db);
    case tgcBooleanParamType:
        return new TypedParamTbl<BooleanKind>(db);
    case tgcTimeParamType:
        return new TypedParamTbl<TimeKind>(db);
    default:
        return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------- sub-tables

tgParamTbl* tgParamSubTbl::getParamTbl() const { return static_cast<tgParamTbl*>(getOwner()); }

tgUInt4 tgParamSubTbl::getRow(tgUInt4 i) const { return getParamTbl()->getSubIndexMemTbl().get(i); }

// ---------------------------------------------------------------- table

tgParamTbl::tgParamTbl(tgDatabase* db, tgUInt4 dataTblIndex, tgUInt8 tocId)
    : tgDataTbl(db, dataTblIndex, tgType(static_cast<tgTypeEnum>(0)), tocId, &nameCol, 3, tgDomain(tgcNoDomain), 0, 7),
      nameCol(db), listHead(tgNullIndex)
{
    nameCol.setStringTbl(db->createStringTbl());
    addMemTbl(nameCol, nameID, tgColumn::stored);
    addMemTbl(ownerCol, ownerID, tgColumn::stored);
    addMemTbl(nextCol, nextID, tgColumn::stored);
    flagWords.defineFlags(768, 0, 4);
    flagWords.defineFlags(769, 4, 2);
    flagWords.defineFlags(770, 6, 1);
}

tgParamTbl::~tgParamTbl() {}

tgUInt4 tgParamTbl::createDefaults(tgUInt4, const tgParamArray&) { return tgNullIndex; }

tgStringTbl* tgParamTbl::getStrings() const { return database->createStringTbl(); }

void tgParamTbl::setGiven(tgUInt4 i, bool on)
{
    setFlags(i, static_cast<tgUInt2>(on ? getFlags(i) | givenFlag : getFlags(i) & ~givenFlag));
}

tgUInt8 tgParamTbl::getSubDataID(tgUInt4 kind) const
{
    return kind < 7 ? subTblIDs[kind] : tgDataTbl::getSubDataID(kind);
}

void tgParamTbl::makeSubTbl(tgUInt4 kind)
{
    if (kind >= 7 || getSubTbl(kind)) {
        return;
    }
    tgParamSubTbl* t = makeParamSubTbl(kind, database);
    t->initTbl(this, kind);
    t->resize(0);
    if (tgSessionData::threadUseModel == tgcMultipleWritersThreadUseModel) {
        t->initDynamicData();
    }
}

tgParamSubTbl* tgParamTbl::getParamSubTbl(tgUInt4 kind)
{
    if (!getSubTbl(kind)) {
        makeSubTbl(kind);
    }
    return static_cast<tgParamSubTbl*>(getSubTbl(kind));
}

tgUInt4 tgParamTbl::preCreate(tgUInt4 owner, tgUInt4 ownerType, tgUInt8 name, tgParamSubTypeEnum kind,
                              tgUInt4& first)
{
    tgUInt4 i = alloc();
    nameCol.set(i, name);
    ownerCol.set(i, owner);
    tgUInt4 cls = mapOwnerType(ownerType) & 3;
    if (cls == 3) {
        nextCol.set(i, listHead);
        listHead = i;
    } else {
        nextCol.set(i, first);
    }
    setFlags(i, static_cast<tgUInt2>((kind & kindMask) | (cls << classShift)));
    first = i;
    return i;
}

tgUInt4 tgParamTbl::addOne(tgUInt4 owner, tgUInt4 ownerType, const tgParam& param, tgUInt4& first)
{
    tgUInt4 i = getParamSubTbl(param.getType())->create(owner, ownerType, param, first);
    setGiven(i, true);
    return i;
}

void tgParamTbl::add(tgUInt4 owner, tgUInt4 ownerType, const tgParamArray& params, tgUInt4& first,
                     tgParamTbl* source, tgUInt4 sourceFirst)
{
    if (!source || sourceFirst == tgNullIndex) {
        for (tgUInt4 k = 0; k < params.getNumElements(); k++) {
            addOne(owner, ownerType, params[k], first);
        }
        return;
    }
    std::vector<tgUInt4> chain;
    for (tgUInt4 j = sourceFirst; j != tgNullIndex; j = source->getNext(j)) {
        chain.push_back(j);
    }
    tgStringTbl* sourceStrings = source->getStrings();
    for (size_t n = chain.size(); n-- > 0;) {
        tgUInt4 j = chain[n];
        bool added = false;
        for (tgUInt4 k = 0; k < params.getNumElements(); k++) {
            if (sourceStrings->find(params[k].getName()) == source->getName(j)) {
                if (params[k].getType() == source->getKind(j)) {
                    addOne(owner, ownerType, params[k], first);
                    added = true;
                }
                break;
            }
        }
        if (!added) {
            copyOne(owner, ownerType, source, j, sourceStrings, first);
        }
    }
}

tgUInt4 tgParamTbl::copyOne(tgUInt4 owner, tgUInt4 ownerType, tgParamTbl* source, tgUInt4 j,
                            tgStringTbl* sourceStrings, tgUInt4& first)
{
    tgUInt8 name = source->getName(j);
    if (source != this) {
        if (!sourceStrings->validateRef(name)) {
            throw tgError(tgcInvalidStringIndex);
        }
        name = getStrings()->add(sourceStrings->getText(name));
    }
    tgUInt4 kind = source->getKind(j);
    source->getParamSubTbl(kind);
    return getParamSubTbl(kind)->createFrom(owner, ownerType, name, source, j, first);
}

void tgParamTbl::copyParams(tgUInt4 owner, tgUInt4 ownerType, tgParamTbl* source, tgUInt4 sourceFirst,
                            tgStringTbl* sourceStrings, tgUInt4& first)
{
    first = tgNullIndex;
    std::vector<tgUInt4> chain;
    for (tgUInt4 j = sourceFirst; j != tgNullIndex; j = source->getNext(j)) {
        chain.push_back(j);
    }
    // New entries go in front: copy from the last so the order is kept.
    for (size_t n = chain.size(); n-- > 0;) {
        tgUInt4 i = copyOne(owner, ownerType, source, chain[n], sourceStrings, first);
        setGiven(i, source->isGiven(chain[n]));
    }
}

tgUInt4 tgParamTbl::find(tgUInt4 first, tgUInt8 name) const
{
    for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i)) {
        if (getName(i) == name) {
            return i;
        }
    }
    return tgNullIndex;
}

void tgParamTbl::getParam(tgUInt4 i, tgParam& param) const
{
    param.setName(getStrings()->getText(getName(i)));
    const_cast<tgParamTbl*>(this)->getParamSubTbl(getKind(i))->getParam(i, param);
}

tgUInt4 tgParamTbl::getChainLength(tgUInt4 first) const
{
    tgUInt4 n = 0;
    for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i)) {
        n++;
    }
    return n;
}

void tgParamTbl::getParams(tgUInt4 first, tgParamArray& params, int givenOnly) const
{
    std::vector<tgUInt4> order;
    for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i)) {
        if (isGiven(i)) {
            order.push_back(i);
        }
    }
    if (!givenOnly) {
        for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i)) {
            if (!isGiven(i)) {
                order.push_back(i);
            }
        }
    }
    params.setNumElements(0);
    params.resize(static_cast<tgUInt4>(order.size()));
    params.setNumElements(static_cast<tgUInt4>(order.size()));
    for (size_t k = 0; k < order.size(); k++) {
        getParam(order[k], params[static_cast<tgUInt4>(k)]);
    }
}

void tgParamTbl::getAllParams(tgUInt4 first, tgParamArray& params) const
{
    tgUInt4 n = getChainLength(first);
    params.setNumElements(0);
    params.resize(n);
    params.setNumElements(n);
    tgUInt4 k = 0;
    for (tgUInt4 i = first; i != tgNullIndex; i = getNext(i)) {
        getParam(i, params[k++]);
    }
}

int tgParamTbl::equal(tgUInt4 first, tgParamTbl* other, tgUInt4 otherFirst) const
{
    tgParamTbl* self = const_cast<tgParamTbl*>(this);
    for (tgUInt4 i = first, j = otherFirst; i != tgNullIndex && j != tgNullIndex;
         i = getNext(i), j = other->getNext(j)) {
        if (getKind(i) != other->getKind(j) || isGiven(i) != other->isGiven(j)) {
            return 0;
        }
        other->getParamSubTbl(other->getKind(j));
        if (!self->getParamSubTbl(getKind(i))->isEqual(i, other, j)) {
            return 0;
        }
        if (other == this) {
            if (getName(i) != other->getName(j)) {
                return 0;
            }
        } else if (std::strcmp(textOf(this, getName(i)), textOf(other, other->getName(j))) != 0) {
            return 0;
        }
    }
    return 1;
}

void tgParamTbl::validateDatatypes(tgUInt4 first, const tgParamArray& params)
{
    for (tgUInt4 k = 0; k < params.getNumElements(); k++) {
        tgUInt8 name = getStrings()->find(params[k].getName());
        tgUInt4 i = first == tgNullIndex ? tgNullIndex : find(first, name);
        if (i == tgNullIndex) {
            reportParamNotFound();
        }
        if (getKind(i) != params[k].getType()) {
            reportInvalidDataTypeForParam(params[k]);
        }
    }
}

void tgParamTbl::destroy(tgUInt4 first)
{
    if (first != tgNullIndex && getOwnerClass(first) == 3) {
        listHead = tgNullIndex;
    }
    for (tgUInt4 i = first; i != tgNullIndex;) {
        tgUInt4 next = getNext(i);
        preDestroy(i, 1);
        getParamSubTbl(getKind(i))->destroy(i);
        free(i);
        i = next;
    }
}

void tgParamTbl::destroyRaw(tgUInt4 first)
{
    for (tgUInt4 i = first; i != tgNullIndex;) {
        tgUInt4 next = getNext(i);
        getParamSubTbl(getKind(i))->destroy(i);
        free(i);
        i = next;
    }
}

void tgParamTbl::saveUndo(tgUInt4 first, tgUInt4 count, tgUndoMgr* undo, int givenOnly)
{
    tgUndoData* d = undo->getSaveStack()->getData();
    tgUInt4 n = count;
    if (givenOnly) {
        tgUInt4 k = 0;
        for (tgUInt4 i = first; i != tgNullIndex && k < count; i = getNext(i), k++) {
            if (!isGiven(i)) {
                n--;
            }
        }
    }
    d->addUInt4(n);
    if (n == 0) {
        return;
    }
    d->addUInt4(getOwner(first));
    d->addUInt4(unmapOwnerType(static_cast<tgParamObjTypeEnum>(getOwnerClass(first))));
    tgUInt4 k = 0;
    for (tgUInt4 i = first; i != tgNullIndex && k < count; i = getNext(i), k++) {
        if (givenOnly && !isGiven(i)) {
            continue;
        }
        d->addUInt8(getName(i));
        // The given flag travels in the top bit, so that a restored chain
        // matches the one recorded.
        d->addUInt4(getKind(i) | (isGiven(i) ? recordedGivenBit : 0));
        getParamSubTbl(getKind(i))->saveParam(i, d);
    }
}

void tgParamTbl::readItems(tgUndoStack* s, tgUInt4 count, tgParamArray& params, std::vector<bool>* given)
{
    params.setNumElements(0);
    params.resize(count);
    params.setNumElements(count);
    for (tgUInt4 k = 0; k < count; k++) {
        tgUInt8 name = s->readUInt8();
        tgUInt4 word = s->readUInt4();
        tgUInt4 kind = word & kindMask;
        if (given) {
            given->push_back((word & recordedGivenBit) != 0);
        }
        params[k].setName(getStrings()->getText(name));
        getParamSubTbl(kind)->readParam(s, params[k]);
    }
}

void tgParamTbl::restoreParams(tgUndoMgr* undo, tgParamArray& params)
{
    tgUndoStack* s = undo->getRestoreStack();
    tgUInt4 count = s->readUInt4();
    if (count == 0) {
        return;
    }
    s->readUInt4();
    s->readUInt4();
    readItems(s, count, params, nullptr);
}

void tgParamTbl::restoreParams(tgUndoMgr* undo, tgUInt4& first)
{
    tgUndoStack* s = undo->getRestoreStack();
    tgUInt4 count = s->readUInt4();
    if (count == 0) {
        return;
    }
    tgUInt4 owner = s->readUInt4();
    tgUInt4 ownerType = s->readUInt4();
    tgParamArray params(0);
    std::vector<bool> given;
    readItems(s, count, params, &given);
    first = tgNullIndex;
    // New entries go in front: the last recorded first keeps the order.
    for (tgUInt4 k = count; k-- > 0;) {
        tgUInt4 i = getParamSubTbl(params[k].getType())->create(owner, ownerType, params[k], first);
        setGiven(i, given[k]);
    }
}

void tgParamTbl::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 s)
{
    tgDataTbl::writeData(loc, toc, s);
    if (!size) {
        return;
    }
    toc.startData(listHeadID, loc.offset - s);
    loc.writeUInt4(listHead);
    toc.endData(listHeadID, loc.offset - s);
}

void tgParamTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    tgDataTbl::readData(toc, loc);
    listHead = tgNullIndex;
    if (!size) {
        return;
    }
    tgUInt4 pos = toc.find(listHeadID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8) {
        tgLongMapMemoryLoc at(loc.window, 0, loc.offset + toc.getOffset(pos));
        validateOffset(at);
        listHead = at.readUInt4();
    }
}

tgUInt8 tgParamTbl::calcDiskSize() const { return tgDataTbl::calcDiskSize() + (size ? 4 : 0); }

tgUInt8 tgParamTbl::calcVMSize() const { return tgDataTbl::calcVMSize() + 256; }

}  // namespace Tesselgrid_4
