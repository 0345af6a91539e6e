#include "tgConstraintGroupDef.h"

#include "tgBaseMsgs.h"
#include "tgEnumNames.h"
#include "tgException.h"
#include "tgString.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

constexpr const char* defTypeName = "ConstraintGroupDef";

#define TG_CONSTRAINT_GROUP_TYPE_NAME(stem, name) name,
const char* const groupTypeNames[] = {TG_CONSTRAINT_GROUP_TYPE_LIST(TG_CONSTRAINT_GROUP_TYPE_NAME)};
#undef TG_CONSTRAINT_GROUP_TYPE_NAME
static_assert(sizeof(groupTypeNames) / sizeof(groupTypeNames[0]) == tgConstraintGroupType::numValues);

const tgString* groupTypeNameTbl()
{
    static const tgString* names = [] {
        tgString* n = new tgString[tgConstraintGroupType::numValues];
        for (tgUInt4 i = 0; i < tgConstraintGroupType::numValues; i++)
            n[i] = groupTypeNames[i];
        return n;
    }();
    return names;
}

// The built-in definitions, in value order: owner types (raw managed-type
// words; abstract ones carry bit 31), database kinds, unique.
constexpr tgUInt4 abstractOf(tgAbstractTypeEnum t) { return tgManagedType::abstractBit | tgUInt4(t); }
struct BuiltIn {
    tgUInt4 owners[9];
    tgUInt4 numOwners;
    tgUInt4 dbs[3];
    tgUInt4 numDbs;
    int unique;
};
const BuiltIn builtIns[tgConstraintGroupType::numValues] = {
    {{tgcTechType, tgcDesignType, tgcWaferType}, 3, {tgcDesignDBType, tgcTechDBType, tgcWaferDBType}, 3, 0},
    {{abstractOf(tgcObjectType)}, 1, {}, 0, 0},
    {{tgcTechType, tgcDesignType, tgcBlockType, tgcModuleType, tgcRouteType, tgcGroupType, tgcFigGroupType,
      abstractOf(tgcNetType), abstractOf(tgcBoundaryType)},
     9, {}, 0, 0},
    {{tgcTechType}, 1, {}, 0, 1},
    {{tgcPinType, tgcInstTermType, abstractOf(tgcBitTermType)}, 3, {tgcDesignDBType, tgcTechDBType}, 2, 0},
    {{abstractOf(tgcBitNetType)}, 1, {tgcDesignDBType, tgcTechDBType}, 2, 0},
    {{abstractOf(tgcBitNetType)}, 1, {tgcDesignDBType, tgcTechDBType}, 2, 0},
    {{tgcGroupType, abstractOf(tgcBitNetType)}, 2, {tgcDesignDBType, tgcTechDBType}, 2, 0},
    {{tgcGroupType}, 1, {}, 0, 0},
    {{tgcGroupType}, 1, {}, 0, 0},
    {{tgcGroupType}, 1, {}, 0, 0},
};

// The object type of each database kind's database object.
constexpr tgUInt4 dbObjectTypes[] = {tgcDesignType, tgcTechType, tgcLibType, tgcWaferType, tgcSessionType,
                                     tgcUnknownType};

tgConstraintGroupDefTbl* sessionTblIfAny()
{
    tgSessionData* s = tgSessionData::sData;
    if (!s)
        return nullptr;
    const tgUInt4 slot = tgObjectDefTraits<tgConstraintGroupDef>::sessionSlot();
    return slot < s->getNumSlots() ? dynamic_cast<tgConstraintGroupDefTbl*>(s->getDataTbl(slot)) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- kinds

tgConstraintGroupType::tgConstraintGroupType(const tgString& name)
{
    const tgUInt4 i = tgFindEnumName(groupTypeNameTbl(), numValues, name);
    if (i == numValues)
        throw tgError(tgcInvalidConstraintGroupDefTypeName);
    value = static_cast<tgConstraintGroupTypeEnum>(i);
}

const tgString& tgConstraintGroupType::getName() const { return groupTypeNameTbl()[value]; }

// ---------------------------------------------------------------- traits

void (*tgObjectDefTraits<tgConstraintGroupDef>::s_destroyUsingDef)(tgDataTbl*, tgUInt4) = nullptr;

// ---------------------------------------------------------------- session table

tgConstraintGroupDefTbl::tgConstraintGroupDefTbl(tgDatabase* db, tgUInt4 slot)
    : tgObjectDefTbl<tgConstraintGroupDef>(db, slot, tgType(tgcConstraintGroupDefType))
{
    flagWords.defineFlags(513, 1, 1);
}

void tgConstraintGroupDefTbl::initialize()
{
    static bool done = false;
    if (done)
        return;
    get()->initBuiltInTypes();
    done = true;
}

void tgConstraintGroupDefTbl::initBuiltInTypes()
{
    tgStringTbl* strings = database->createStringTbl();
    for (tgUInt4 v = 0; v < tgConstraintGroupType::numValues; v++) {
        const BuiltIn& b = builtIns[v];
        tgManagedTypeArray owners;
        for (tgUInt4 k = 0; k < b.numOwners; k++)
            owners.add(tgObjectDefTblUtil::fromRaw(b.owners[k]));
        tgSubset<tgDBType> dbs;
        for (tgUInt4 k = 0; k < b.numDbs; k++)
            dbs.append(tgDBType(static_cast<tgDBTypeEnum>(b.dbs[k])));
        const tgString& name = tgConstraintGroupType(static_cast<tgConstraintGroupTypeEnum>(v)).getName();
        create(strings->add(name), owners, dbs, b.unique, 1);
    }
    auto rowOf = [this](tgConstraintGroupTypeEnum t) {
        return findByName(tgConstraintGroupType(t).getName());
    };
    implicitRow = rowOf(tgcImplicitConstraintGroupType);
    defaultRow = rowOf(tgcDefaultConstraintGroupType);
    foundryRow = rowOf(tgcFoundryConstraintGroupType);
    userDefinedRow = rowOf(tgcUserDefinedConstraintGroupType);
}

tgUInt4 tgConstraintGroupDefTbl::create(tgStringRef name, const tgManagedTypeArray& owners,
                                        const tgSubset<tgDBType>& databases, int unique, int builtIn)
{
    const tgUInt4 ts = getTimeStamp();
    auto* d = tgObserverDispatcher<tgConstraintGroupDef>::ptr();
    if (d)
        d->dispatchBeginCreateObservers(database->doGetDatabaseTbl(), 0, ts);
    tgArray<tgUInt4> dbs;
    tgObjectDefTblUtil::toDbWords(databases, dbs);
    const tgUInt4 i = allocNew(name, owners, dbs, builtIn, tgType(tgcConstraintGroupDefType));
    if (d && !tgObjectDefTblUtil::isConflicted(database))
        d->dispatchPostCreateObservers(this, i);
    if (d)
        d->dispatchEndCreateObservers(this, i, ts);
    // Observers of the creation see the definition as not unique.
    if (unique)
        setFlags(i, static_cast<tgUInt2>(getFlags(i) | uniqueFlag));
    return i;
}

void tgConstraintGroupDefTbl::setUnique(tgUInt4 i, int unique)
{
    preModify(i);
    setFlags(i, static_cast<tgUInt2>(unique ? (getFlags(i) | uniqueFlag) : (getFlags(i) & ~uniqueFlag)));
    postModify(i);
    for (tgUInt4 k = 0; k < tgDatabase::getRegistrySize(); k++) {
        tgDatabase* db = tgDatabase::getRegistered(k);
        if (!db || db == database)
            continue;
        tgConstraintGroupDefDBTbl* t = tgConstraintGroupDefDBTbl::get(db, 0);
        if (!t || !t->isLinked())
            continue;
        const tgUInt4 row = t->findCopyOf(i);
        if (row != tgNullIndex)
            t->setUnique(row, unique);
    }
}

// ---------------------------------------------------------------- owner hash

tgConstraintGroupOwnerKeys::~tgConstraintGroupOwnerKeys() = default;

tgConstraintGroupHashTbl::~tgConstraintGroupHashTbl() = default;

tgUInt4 tgConstraintGroupHashTbl::makeKey(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain)
{
    return (ownerTbl << 26) | (static_cast<tgUInt4>(static_cast<tgDomainEnum>(domain)) << 24) | owner;
}

void tgConstraintGroupHashTbl::hashKey(tgUInt4 key, tgUInt4& slot, tgUInt4& step) const
{
    tgUInt4 h1, h2;
    hashBytes(key, 4, h1, h2);
    tgSTPHashPolicy::endHash(h1, h2, getSize(), slot, step);
}

void tgConstraintGroupHashTbl::hash(tgUInt4 group, tgUInt4& slot, tgUInt4& step) const
{
    hashKey(makeKey(groups.getGroupOwner(group), groups.getGroupOwnerTbl(group), groups.getGroupOwnerDomain(group)),
            slot, step);
}

namespace {
struct OwnerKey {
    tgUInt4 owner;
    tgUInt4 ownerTbl;
    tgDomain domain;
};
}  // namespace

bool tgConstraintGroupHashTbl::compare(tgUInt4 group, const void* key) const
{
    const OwnerKey* k = static_cast<const OwnerKey*>(key);
    return groups.getGroupOwner(group) == k->owner && groups.getGroupOwnerTbl(group) == k->ownerTbl &&
           groups.getGroupOwnerDomain(group) == k->domain;
}

tgUInt4 tgConstraintGroupHashTbl::find(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain) const
{
    const OwnerKey key{owner, ownerTbl, domain};
    tgUInt4 slot, step;
    hashKey(makeKey(owner, ownerTbl, domain), slot, step);
    const tgUInt4 g = lookup(slot, step, &key);
    return isElement(g) ? g : tgNullIndex;
}

void tgContraintGroupHashTblMemTbl::set(tgUInt4 i, tgConstraintGroupHashTbl* t)
{
    if (i >= tbls.size()) {
        if (!t)
            return;
        tbls.resize(i + 1, nullptr);
    }
    delete tbls[i];
    tbls[i] = t;
}

void tgContraintGroupHashTblMemTbl::clear()
{
    for (tgConstraintGroupHashTbl* t : tbls)
        delete t;
    tbls.clear();
    filled = false;
}

tgUInt8 tgContraintGroupHashTblMemTbl::calcVMSize() const
{
    tgUInt8 n = tbls.capacity() * sizeof(tgConstraintGroupHashTbl*);
    for (const tgConstraintGroupHashTbl* t : tbls)
        if (t)
            n += t->calcVMSize();
    return n;
}

// ---------------------------------------------------------------- database table

tgConstraintGroupDefDBTbl::tgConstraintGroupDefDBTbl(tgDatabase* db, tgUInt4 slot)
    : tgObjectDefDBTbl<tgConstraintGroupDef>(db, slot, tgType(tgcConstraintGroupDefType))
{
    flagWords.defineFlags(513, 1, 1);
}

tgConstraintGroupDefDBTbl::~tgConstraintGroupDefDBTbl() = default;

tgUInt4 tgConstraintGroupDefDBTbl::sessionRowOf(tgConstraintGroupType type)
{
    return tgConstraintGroupDefTbl::get()->findByName(type.getName());
}

tgUInt4 tgConstraintGroupDefDBTbl::findBuiltIn(tgConstraintGroupType type) const
{
    return findSessionCopy(sessionRowOf(type));
}

tgUInt4 tgConstraintGroupDefDBTbl::findImplicit() const
{
    return implicitEntry != tgNullIndex ? implicitEntry : findBuiltIn(tgcImplicitConstraintGroupType);
}

tgUInt4 tgConstraintGroupDefDBTbl::findDefault() const
{
    return defaultEntry != tgNullIndex ? defaultEntry : findBuiltIn(tgcDefaultConstraintGroupType);
}

tgUInt4 tgConstraintGroupDefDBTbl::findUserDefined() const
{
    return userDefinedEntry != tgNullIndex ? userDefinedEntry : findBuiltIn(tgcUserDefinedConstraintGroupType);
}

tgUInt4 tgConstraintGroupDefDBTbl::getBuiltIn(tgConstraintGroupType type, int undo)
{
    const tgUInt4 s = sessionRowOf(type);
    if (s == tgNullIndex)
        return tgNullIndex;
    return findOrCopy(s, undo);
}

tgUInt4 tgConstraintGroupDefDBTbl::getCached(tgUInt4& cache, tgConstraintGroupType type, int undo)
{
    if (cache == tgNullIndex)
        cache = getBuiltIn(type, undo);
    return cache;
}

tgUInt4 tgConstraintGroupDefDBTbl::getImplicit()
{
    return getCached(implicitEntry, tgcImplicitConstraintGroupType, 1);
}

tgUInt4 tgConstraintGroupDefDBTbl::getDefault(int undo)
{
    return getCached(defaultEntry, tgcDefaultConstraintGroupType, undo);
}

tgUInt4 tgConstraintGroupDefDBTbl::getUserDefined()
{
    return getCached(userDefinedEntry, tgcUserDefinedConstraintGroupType, 1);
}

const tgConstraintGroupOwnerKeys* tgConstraintGroupDefDBTbl::groupKeys()
{
    const tgUInt4 slot = tgDatabase::dtIndexMap[database->getType()][tgObjectDefTraits<tgConstraintGroupDef>::userDataType];
    if (slot >= database->getNumSlots())
        return nullptr;
    return dynamic_cast<const tgConstraintGroupOwnerKeys*>(database->findDataTbl(slot));
}

void tgConstraintGroupDefDBTbl::addToHash(tgUInt4 def, tgUInt4 group, const tgConstraintGroupOwnerKeys& keys)
{
    tgConstraintGroupHashTbl* h = hashTbls.get(def);
    if (!h) {
        h = new tgConstraintGroupHashTbl(keys);
        hashTbls.set(def, h);
    }
    h->add(group);
}

void tgConstraintGroupDefDBTbl::add(tgUInt4 def, tgUInt4 group)
{
    addRef(def);
    if (!hashTbls.isFilled())
        return;
    tgConstraintGroupDefTbl* st = sessionTblIfAny();
    if (st && getSessionRow(def) == st->getUserDefinedRow())
        return;
    const tgConstraintGroupOwnerKeys* keys = groupKeys();
    if (keys && keys->hasGroupOwner(group))
        addToHash(def, group, *keys);
}

void tgConstraintGroupDefDBTbl::remove(tgUInt4 def, tgUInt4 group)
{
    releaseRef(def);
    if (!hashTbls.isFilled())
        return;
    tgConstraintGroupHashTbl* h = hashTbls.get(def);
    const tgConstraintGroupOwnerKeys* keys = groupKeys();
    if (h && keys && keys->hasGroupOwner(group))
        h->remove(group);
}

void tgConstraintGroupDefDBTbl::initDynamicData()
{
    tgObjectDefDBTbl<tgConstraintGroupDef>::initDynamicData();
    initHashTbls();
}

void tgConstraintGroupDefDBTbl::initHashTbls()
{
    if (hashTbls.isFilled())
        return;
    hashTbls.setFilled();
    const tgConstraintGroupOwnerKeys* keys = groupKeys();
    if (!keys)
        return;
    tgConstraintGroupDefTbl* st = sessionTblIfAny();
    const tgUInt4 userDefined = st ? st->getUserDefinedRow() : tgNullIndex;
    for (tgUInt4 g = 0; g < keys->getNumGroupEntries(); g++) {
        if (!keys->isLiveGroup(g) || !keys->hasGroupOwner(g))
            continue;
        const tgUInt4 def = keys->getGroupDef(g);
        // A group whose definition column names no live entry (a damaged
        // file) cannot be found by owner.
        if (!isLive(def) || getSessionRow(def) == userDefined)
            continue;
        addToHash(def, g, *keys);
    }
}

tgUInt4 tgConstraintGroupDefDBTbl::find(tgUInt4 def, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain)
{
    initHashTbls();
    const tgConstraintGroupHashTbl* h = hashTbls.get(def);
    return h ? h->find(owner, ownerTbl, domain) : tgNullIndex;
}

void tgConstraintGroupDefDBTbl::setUnique(tgUInt4 i, int unique)
{
    preModify(i);
    setFlags(i, static_cast<tgUInt2>(unique ? (getFlags(i) | uniqueFlag) : (getFlags(i) & ~uniqueFlag)));
    postModify(i);
}

void tgConstraintGroupDefDBTbl::mergeUnique(tgUInt4 i, tgUInt4 s, tgConstraintGroupDefTbl* session)
{
    const bool mine = isUnique(i);
    const bool theirs = session->isUnique(s);
    if (mine && !theirs)
        setUnique(i, 0);
    else if (theirs && !mine)
        session->setUnique(s, 0);
}

int tgConstraintGroupDefDBTbl::merge(tgUInt4 i, tgUInt4 s, tgBaseObjectDefTbl<tgConstraintGroupDef>* session)
{
    mergeObjTypes(i, s, session);
    tgArray<tgUInt4> mine, theirs, merged;
    getDbTypes(i, mine);
    session->getDbTypes(s, theirs);
    tgObjectDefTblUtil::mergeLists(mine, theirs, merged);
    if (!tgObjectDefTblUtil::sameList(merged, mine))
        setDbTypes(i, merged.getNumElements(), merged.getElements());
    if (!tgObjectDefTblUtil::sameList(merged, theirs))
        session->setDbTypes(s, merged.getNumElements(), merged.getElements());
    mergeUnique(i, s, static_cast<tgConstraintGroupDefTbl*>(session));
    return 1;
}

void tgConstraintGroupDefDBTbl::dropCaches(tgUInt4 i)
{
    hashTbls.free(i);
    if (implicitEntry == i)
        implicitEntry = tgNullIndex;
    if (defaultEntry == i)
        defaultEntry = tgNullIndex;
    if (userDefinedEntry == i)
        userDefinedEntry = tgNullIndex;
}

void tgConstraintGroupDefDBTbl::destroy(tgUInt4 i)
{
    dropCaches(i);
    tgObjectDefDBTbl<tgConstraintGroupDef>::destroy(i);
}

void tgConstraintGroupDefDBTbl::onConflictFree(tgUInt4 i)
{
    dropCaches(i);
    tgObjectDefDBTbl<tgConstraintGroupDef>::onConflictFree(i);
}

void tgConstraintGroupDefDBTbl::postDefragment(tgUInt4 dataType, const tgDefragmentMap& map)
{
    tgObjectDefDBTbl<tgConstraintGroupDef>::postDefragment(dataType, map);
    const tgUInt4 own = tgDatabase::dtIndexMap[database->getType()][getDataType()];
    const tgUInt4 users = tgDatabase::dtIndexMap[database->getType()][tgObjectDefTraits<tgConstraintGroupDef>::userDataType];
    if (dataType == own || dataType == users || dataType == getDataType() ||
        dataType == tgObjectDefTraits<tgConstraintGroupDef>::userDataType) {
        hashTbls.clear();
        implicitEntry = defaultEntry = userDefinedEntry = tgNullIndex;
    }
}

tgUInt8 tgConstraintGroupDefDBTbl::calcVMSize() const
{
    return tgObjectDefDBTbl<tgConstraintGroupDef>::calcVMSize() + hashTbls.calcVMSize();
}

// ---------------------------------------------------------------- handles

void tgConstraintGroupDef::checkHandle() const
{
    if (getTypeNumber() != tgcConstraintGroupDefType)
        throw tgError(tgcInvalidConstraintGroupDef, "invalid Tesselgrid");
}

tgConstraintGroupDef* tgConstraintGroupDef::create(const tgString& name, const tgManagedTypeArray& validTypes,
                                                   const tgSubset<tgDBType>& validDatabases, int isUnique)
{
    tgConstraintGroupDefTbl* t = tgConstraintGroupDefTbl::get();
    if (t->findByName(name) != tgNullIndex)
        throw tgError(tgcObjectDefExists, defTypeName, name.getData());
    if (validDatabases.getNumElements() == 0 && isUnique)
        throw tgError(tgcUniqueConstraintGroupDefNeedsValidDBs);
    for (tgUInt4 k = 0; k < validDatabases.getNumElements(); k++) {
        const tgInt4 kind = static_cast<tgDBTypeEnum>(validDatabases[k]);
        if (kind < 0 || kind >= tgInt4(sizeof(dbObjectTypes) / sizeof(dbObjectTypes[0])))
            continue;
        for (tgUInt4 m = 0; m < validTypes.getNumElements(); m++)
            if (tgObjectDefTblUtil::rawOf(validTypes[m]) == dbObjectTypes[kind])
                throw tgError(tgcDBTypeInValidTypesAndValidDBs);
    }
    const tgUInt4 i = t->create(t->getDatabase()->createStringTbl()->add(name), validTypes, validDatabases,
                                isUnique, 0);
    return static_cast<tgConstraintGroupDef*>(t->getObject(i));
}

tgConstraintGroupDef* tgConstraintGroupDef::find(const tgString& name)
{
    tgConstraintGroupDefTbl* t = tgConstraintGroupDefTbl::get();
    const tgUInt4 i = t->findByName(name);
    return i == tgNullIndex ? nullptr : static_cast<tgConstraintGroupDef*>(t->getObject(i));
}

tgConstraintGroupDef* tgConstraintGroupDef::get(tgConstraintGroupType type) { return find(type.getName()); }

void tgConstraintGroupDef::destroy()
{
    checkHandle();
    tgConstraintGroupDefTbl* t = static_cast<tgConstraintGroupDefTbl*>(getDataTbl());
    const tgUInt4 i = getIndex();
    if (t->isBuiltIn(i))
        throw tgError(tgcUnableToDestroyBuiltInType);
    if (t->getRefCount(i))
        throw tgError(tgcObjectDefHasReference, defTypeName);
    if (tgDatabase::hasOpenDatabaseWithUndo())
        throw tgError(tgcCannotDestroyDefUndo);
    t->destroy(i);
}

void tgConstraintGroupDef::remove(tgObject* object)
{
    checkHandle();
    if (!object)
        return;
    tgConstraintGroupDefDBTbl* t = tgConstraintGroupDefDBTbl::get(object->getPageDatabase(), 0);
    if (!t)
        return;
    const tgUInt4 row = t->findCopyOf(getIndex());
    if (row == tgNullIndex)
        return;
    if (t->getRefCount(row))
        throw tgError(tgcObjectDefHasReference, defTypeName);
    t->destroy(row);
}

void tgConstraintGroupDef::getName(tgString& name) const
{
    static_cast<const tgConstraintGroupDefTbl*>(getDataTbl())->getName(getIndex(), name);
}

bool tgConstraintGroupDef::isBuiltIn() const
{
    return static_cast<const tgConstraintGroupDefTbl*>(getDataTbl())->isBuiltIn(getIndex());
}

bool tgConstraintGroupDef::isUniqueInDB() const
{
    return static_cast<const tgConstraintGroupDefTbl*>(getDataTbl())->isUnique(getIndex());
}

tgConstraintGroupType tgConstraintGroupDef::getConstraintGroupType() const
{
    if (!isBuiltIn())
        throw tgError(tgcInvalidOperationOnUserDefinedConstraintGroupDef);
    tgString name;
    getName(name);
    return tgConstraintGroupType(name);
}

void tgConstraintGroupDef::getAllowedOwners(tgManagedTypeArray& types) const
{
    static_cast<const tgConstraintGroupDefTbl*>(getDataTbl())->getObjTypes(getIndex(), types);
}

void tgConstraintGroupDef::getAllowedDatabases(tgSubset<tgDBType>& dbTypes) const
{
    static_cast<const tgConstraintGroupDefTbl*>(getDataTbl())->getDbTypes(getIndex(), dbTypes);
}

}  // namespace Tesselgrid_4
