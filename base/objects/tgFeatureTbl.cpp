#include "tgFeatureTbl.h"

#include <cstring>

#include "tgBaseCompression.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgObject.h"
#include "tgSession.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// Member identifiers of the feature columns, in column order.
enum : tgUInt8 {
    idID = 512, legacyNameID, dbTypeID, domainID, categoryID, objectTypeID, modTypeID, revID, firstPolicyID,
    codesID, numCodesID, nameRefID, mappedMaskID
};
constexpr tgUInt8 featureTocID = 26;
constexpr tgUInt8 policyTocID = 27;
// Base-table kinds of the feature and policy tables in the data-table map.
constexpr tgUInt4 featureKind = 12;
constexpr tgUInt4 policyKind = 13;

tgUInt4 mappedSlot(const tgDatabase* db, tgUInt4 kind)
{
    if (db->getType() >= tgDatabase::numDBTypes || kind >= tgDatabase::numBaseDataTypes)
        return tgNullIndex;
    tgUInt4 slot = tgDatabase::dtIndexMap[db->getType()][kind];
    return slot < db->getNumSlots() ? slot : tgNullIndex;
}

}  // namespace

// ------------------------------------------------------------ policy table

tgFeaturePolicyTbl::tgFeaturePolicyTbl(tgDatabase* db, tgUInt4 dataType, int stored)
    : tgDataTbl(db, dataType, tgType(tgcUnknownType), policyTocID, &owner, 11, tgDomain(tgcNoDomain), 0, 0)
{
    addMemTbl(owner, 512, stored, 1, 0);
    addMemTbl(opType, 513, stored, 1, 0);
    addMemTbl(kitRevLow, 514, stored, 1, 0);
    addMemTbl(kitRevHigh, 515, stored, 1, 0);
    addMemTbl(appRevLow, 516, stored, 1, 0);
    addMemTbl(appRevHigh, 517, stored, 1, 0);
    addMemTbl(actionType, 518, stored, 1, 0);
    addMemTbl(next, 519, stored, 1, 0);
    addMemTbl(streamName, 520, stored, 1, 0);
    addMemTbl(kitReleaseLow, 521, stored, 1, 0);
    addMemTbl(kitReleaseHigh, 522, stored, 1, 0);
}

tgUInt4 tgFeaturePolicyTbl::allocPolicy(tgUInt4 feature)
{
    tgUInt4 p = alloc();
    owner.set(p, feature);
    next.set(p, tgNullIndex);
    return p;
}

void tgFeaturePolicyTbl::setStream(tgUInt4 p, const char* text)
{
    if (!text)
        text = "";
    streamName.set(p, text, static_cast<tgUInt4>(std::strlen(text) + 1));
}

tgUInt4 tgFeaturePolicyTbl::create(const tgPolicy& policy, tgUInt4 feature)
{
    tgUInt4 p = allocPolicy(feature);
    opType[p] = policy.operationType;
    kitRevLow[p] = policy.kitRevLow;
    kitRevHigh[p] = policy.kitRevHigh;
    appRevLow[p] = policy.appRevLow;
    appRevHigh[p] = policy.appRevHigh;
    actionType[p] = policy.actionType;
    kitReleaseLow[p] = policy.kitReleaseLow;
    kitReleaseHigh[p] = policy.kitReleaseHigh;
    setStream(p, policy.streamName.getData());
    setFlags(p, static_cast<tgUInt2>((getFlags(p) & ~1u) | (policy.policyFlag & 1u)));
    postCreate(p, 0);
    return p;
}

tgUInt4 tgFeaturePolicyTbl::create(const tgFeaturePolicyTbl* source, tgUInt4 s, tgUInt4 feature)
{
    tgArray<char> stream;
    source->streamName.get(s, stream);
    tgUInt4 p = allocPolicy(feature);
    opType[p] = source->opType[s];
    kitRevLow[p] = source->kitRevLow[s];
    kitRevHigh[p] = source->kitRevHigh[s];
    appRevLow[p] = source->appRevLow[s];
    appRevHigh[p] = source->appRevHigh[s];
    actionType[p] = source->actionType[s];
    kitReleaseLow[p] = source->kitReleaseLow[s];
    kitReleaseHigh[p] = source->kitReleaseHigh[s];
    // A stored name without its NUL is cut at its length.
    stream.append('\0');
    setStream(p, stream.getElements());
    setFlags(p, static_cast<tgUInt2>((getFlags(p) & ~1u) | (source->getFlags(s) & 1u)));
    postCreate(p, 0);
    return p;
}

tgUInt4 tgFeaturePolicyTbl::appliesTo(tgUInt4 p, tgUInt4 kitRev, tgUInt4 appRev, tgUInt4 kitRelease,
                                      const tgString& kitStream) const
{
    tgUInt4 result = 0;
    if (appRevLow[p] != tgNullIndex && appRevLow[p] <= appRev && appRev <= appRevHigh[p])
        result |= 2;
    if (kitRevLow[p] != tgNullIndex && kitRevLow[p] <= kitRev && kitRev <= kitRevHigh[p]) {
        bool releaseOk = kitReleaseLow[p] == tgNullIndex;
        if (!releaseOk) {
            tgArray<char> stream;
            streamName.get(p, stream);
            stream.append('\0');
            releaseOk = std::strcmp(stream.getElements(), kitStream.getData()) == 0 &&
                        kitReleaseLow[p] <= kitRelease && kitRelease <= kitReleaseHigh[p];
        }
        if (releaseOk)
            result |= 1;
    }
    return result;
}

tgUInt4 tgFeaturePolicyTbl::appliesTo(tgUInt4 p, tgOperationTypeEnum op, tgUInt4 kitRev, tgUInt4 appRev,
                                      tgUInt4 kitRelease, const tgString& kitStream) const
{
    if (opType[p] != static_cast<tgUInt4>(op))
        return 0;
    return appliesTo(p, kitRev, appRev, kitRelease, kitStream);
}

// ---------------------------------------------------------- feature tables

// The name column refers into the database's string table, so minimisation
// must count those names and rewrite the references when the table moves.
class tgBaseFeatureTbl::NameRefAccessor : public tgStringAccessor {
public:
    explicit NameRefAccessor(tgVarMemTbl<tgUInt8>& column) : column(column) {}
    void countStringRef(tgStringTbl* t) override
    {
        visitOwnerTbl(column, [&](tgUInt4 i) { countString(t, column[i]); });
    }
    void postStringCompression(tgStringTbl* t) override
    {
        visitOwnerTbl(column, [&](tgUInt4 i) { column[i] = mapString(t, column[i]); });
    }
    void adjustStringRef(tgStringTbl*) override {}

private:
    tgVarMemTbl<tgUInt8>& column;
};

tgBaseFeatureTbl::tgBaseFeatureTbl(tgDatabase* db, tgUInt4 dataType, tgType type, tgUInt4 numObjectPageTbls,
                                   int stored)
    : tgDataTbl(db, dataType, type, featureTocID, &firstPolicy, 13, tgDomain(tgcNoDomain), numObjectPageTbls, 0),
      stored(stored), strings(db ? nullptr : new tgStringTbl(nullptr)), ownPolicies(nullptr),
      nameAccessor(new NameRefAccessor(nameRef))
{
    if (db)
        db->registerStringAccessor(nameAccessor);
    addMemTbl(id, idID, stored, 1, 0);
    addMemTbl(legacyName, legacyNameID, stored, 1, 0);
    addMemTbl(dbType, dbTypeID, stored, 1, 0);
    addMemTbl(featDomain, domainID, stored, 1, 0);
    addMemTbl(category, categoryID, stored, 1, 0);
    addMemTbl(objectType, objectTypeID, stored, 1, 0);
    addMemTbl(modType, modTypeID, stored, 1, 0);
    addMemTbl(rev, revID, stored, 1, 0);
    addMemTbl(firstPolicy, firstPolicyID, stored, 1, 0);
    addMemTbl(codes, codesID, 0, 1, 0);
    addMemTbl(numCodes, numCodesID, 0, 1, 0);
    // Written only when the data needs 64-bit string references (decided
    // by preDBWrite), and read whenever the file has it.
    addMemTbl(nameRef, nameRefID, stored, 1, 0);
    addMemTbl(mappedMask, mappedMaskID, 0, 1, 0);
}

tgBaseFeatureTbl::~tgBaseFeatureTbl()
{
    if (database && database->hasAccessorLists())
        database->unregisterAccessor(nameAccessor);
    delete nameAccessor;
    delete ownPolicies;
    delete strings;
}

tgUInt4 tgBaseFeatureTbl::init(tgUInt4 featureID, const tgString& name, tgDBTypeEnum dbt, tgDomainEnum dom,
                               tgCategoryEnum cat, tgUInt4 objType, tgDataModelModTypeEnum mod, tgUInt4 revision,
                               int ownSchema, tgUInt4 dataCode, int mapped)
{
    tgUInt4 e = alloc();
    id[e] = featureID;
    dbType[e] = dbt;
    featDomain[e] = static_cast<tgInt4>(dom);
    category[e] = cat;
    objectType[e] = objType;
    modType[e] = mod;
    rev[e] = revision;
    firstPolicy.set(e, tgNullIndex);
    setFlags(e, static_cast<tgUInt2>(ownSchema ? (getFlags(e) | ownSchemaFlag) : (getFlags(e) & ~ownSchemaFlag)));
    nameRef[e] = getStringTbl()->add(name);
    codes.set(e, &dataCode, 1);
    numCodes[e] = 1;
    mappedMask[e] = mapped ? 1 : 0;
    postCreate(e, 0);
    return e;
}

void tgBaseFeatureTbl::addDbDataType(tgUInt4 e, tgUInt4 code, int mapped)
{
    tgArray<tgUInt4> list;
    codes.get(e, list);
    list.setNumElements(numCodes[e]);
    list.append(code);
    tgUInt4 n = list.getNumElements();
    codes.set(e, list.getElements(), n);
    numCodes[e] = n;
    if (mapped)
        mappedMask[e] |= 1u << ((n - 1) % 32);
}

void tgFeaturePolicyTbl::postDefragment(tgUInt4 dt, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dt, map);
    if (database && dt == mappedSlot(database, featureKind))
        mapOneTbl(owner, map);
    if (dt == getDataType())
        mapOneTbl(next, map);
}

void tgBaseFeatureTbl::postDefragment(tgUInt4 dt, const tgDefragmentMap& map)
{
    tgDataTbl::postDefragment(dt, map);
    if (database && dt == mappedSlot(database, policyKind))
        mapOneTbl(firstPolicy, map);
}

tgFeaturePolicyTbl* tgBaseFeatureTbl::getPolicyTbl()
{
    tgUInt4 slot = database ? mappedSlot(database, policyKind) : tgNullIndex;
    if (slot == tgNullIndex) {
        if (!ownPolicies)
            ownPolicies = new tgFeaturePolicyTbl(database, tgNullIndex, stored);
        return ownPolicies;
    }
    if (tgDataTbl* t = database->getDataTbl(slot))
        return static_cast<tgFeaturePolicyTbl*>(t);
    if (database->isOnDisk(slot))
        if (tgDataTbl* t = database->createDataTbl(slot))
            return static_cast<tgFeaturePolicyTbl*>(t);
    tgFeaturePolicyTbl* t = new tgFeaturePolicyTbl(database, slot, stored);
    database->setDataTblPtr(slot, t);
    return t;
}

const tgFeaturePolicyTbl* tgBaseFeatureTbl::findPolicyTbl() const
{
    tgUInt4 slot = database ? mappedSlot(database, policyKind) : tgNullIndex;
    if (slot == tgNullIndex)
        return ownPolicies;
    return static_cast<const tgFeaturePolicyTbl*>(database->getDataTbl(slot));
}

tgFeaturePolicyTbl* tgBaseFeatureTbl::readPolicyTbl()
{
    tgUInt4 slot = database ? mappedSlot(database, policyKind) : tgNullIndex;
    if (slot == tgNullIndex)
        return ownPolicies;
    tgFeaturePolicyTbl* pt = static_cast<tgFeaturePolicyTbl*>(database->findDataTbl(slot));
    if (pt)
        checkPolicyChains(pt);
    return pt;
}

void tgBaseFeatureTbl::checkPolicyChains(const tgFeaturePolicyTbl* pt) const
{
    // Every chain read from a file must end within the policy table, through
    // live policies, each visited at most once.
    const tgUInt4 n = pt->getNumUsed();
    for (tgUInt4 e = 0; e < numUsed; e++) {
        if (isDeleted(e))
            continue;
        tgUInt4 steps = 0;
        for (tgUInt4 p = firstPolicy.get(e); p != tgNullIndex; p = pt->getNext(p)) {
            if (p >= n || pt->isDeleted(p) || ++steps > n)
                database->throwCorruptedDBError("feature policy chain");
        }
    }
}

void tgBaseFeatureTbl::addPolicy(tgUInt4 e, const tgPolicy& policy)
{
    tgFeaturePolicyTbl* pt = getPolicyTbl();
    tgUInt4 p = pt->create(policy, e);
    pt->next.set(p, firstPolicy.get(e));
    firstPolicy.set(e, p);
}

tgUInt4 tgBaseFeatureTbl::find(tgUInt4 featureID) const
{
    for (tgUInt4 e = 0; e < numUsed; e++)
        if (!isDeleted(e) && id[e] == featureID)
            return e;
    return tgNullIndex;
}

tgUInt4 tgBaseFeatureTbl::getNumLive() const
{
    tgUInt4 n = 0;
    for (tgUInt4 e = 0; e < numUsed; e++)
        if (!isDeleted(e))
            n++;
    return n;
}

void tgBaseFeatureTbl::getName(tgUInt4 e, tgString& name) const
{
    name = getStringTbl()->getText(nameRef[e]);
}

tgStringTbl* tgBaseFeatureTbl::getStringTbl() const
{
    return database ? database->createStringTbl() : strings;
}

tgUInt4 tgBaseFeatureTbl::getCode(tgUInt4 e, tgUInt4 k, tgUInt4 dbt) const
{
    tgArray<tgUInt4> list;
    codes.get(e, list);
    tgUInt4 code = list[k];
    if ((mappedMask[e] >> (k % 32)) & 1u) {
        if (code < tgDatabase::numBaseDataTypes && dbt < tgDatabase::numDBTypes)
            return tgDatabase::dtIndexMap[dbt][code];
        if (code == stringTblCode || code == nameTblCode)
            return code;
        return tgNullIndex;
    }
    return code;
}

tgDBTypeEnum tgBaseFeatureTbl::getClampedDBType(tgUInt4 e) const
{
    tgInt4 v = dbType[e];
    return v < -1 || v > 5 ? tgcFutureDBType : static_cast<tgDBTypeEnum>(v);
}

tgDomainEnum tgBaseFeatureTbl::getClampedDomain(tgUInt4 e) const
{
    tgUInt4 v = static_cast<tgUInt4>(featDomain[e]);
    return static_cast<tgDomainEnum>(v > 3 ? tgNullIndex : v);
}

tgCategoryEnum tgBaseFeatureTbl::getClampedCategory(tgUInt4 e) const
{
    return category[e] > 17 ? tgcFutureCategory : static_cast<tgCategoryEnum>(category[e]);
}

tgUInt4 tgBaseFeatureTbl::getClampedObjectType(tgUInt4 e) const
{
    return objectType[e] > 286 ? 0 : objectType[e];
}

tgDataModelModTypeEnum tgBaseFeatureTbl::getClampedModType(tgUInt4 e) const
{
    return modType[e] > 3 ? tgcFutureDataModelModType : static_cast<tgDataModelModTypeEnum>(modType[e]);
}

tgUInt4 tgBaseFeatureTbl::copy(const tgBaseFeatureTbl* source, tgUInt4 s)
{
    tgString name;
    source->getName(s, name);
    tgUInt4 e = init(source->id[s], name, source->getClampedDBType(s), source->getClampedDomain(s),
                     source->getClampedCategory(s), source->getClampedObjectType(s), source->getClampedModType(s),
                     source->rev[s], source->hasOwnSchema(s), tgNullIndex, 0);
    if (const tgFeaturePolicyTbl* sp = source->findPolicyTbl()) {
        tgFeaturePolicyTbl* pt = getPolicyTbl();
        for (tgUInt4 p = source->firstPolicy.get(s); p != tgNullIndex; p = sp->next.get(p)) {
            tgUInt4 np = pt->create(sp, p, e);
            pt->next.set(np, firstPolicy.get(e));
            firstPolicy.set(e, np);
        }
    }
    return e;
}

void tgBaseFeatureTbl::preDBWrite()
{
    const bool huge = stored && find(tgcHugeStringNameDataInRev5FeatureID) != tgNullIndex;
    nameRef.setPersistent(huge);
    if (!huge || !database) {
        // Readers before revision 5 know only 32-bit references; the string
        // table fits them.
        for (tgUInt4 e = 0; e < numUsed; e++)
            if (!isDeleted(e))
                legacyName[e] = static_cast<tgUInt4>(nameRef[e]);
        return;
    }
    // Readers before revision 5 cannot read the string table of such a
    // file; they find the names of its features (and so the reason they
    // refuse it) in the older-layout table.
    tgPreDM5StringTbl* legacy = database->createPreDM5StringTbl();
    for (tgUInt4 e = 0; e < numUsed; e++) {
        if (isDeleted(e))
            continue;
        // A copy: the text must not move while the table grows.
        tgString name;
        getName(e, name);
        const tgUInt4 n = name.getLength() + 1;
        legacy->preAppend(n);
        legacyName[e] = legacy->getUsed();
        std::memcpy(legacy->getUsedPtr(), name.getData(), n);
        legacy->advance(n);
    }
}

void tgBaseFeatureTbl::readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    // A table written without the 64-bit column leaves it unread; it must be
    // readable again the next time.
    nameRef.setPersistent(stored);
    tgDataTbl::readData(toc, loc);
    upgrade(toc, loc);
}

bool tgBaseFeatureTbl::isOptionalColumn(tgUInt8 key) const
{
    return key == nameRefID;
}

void tgBaseFeatureTbl::upgrade(const tgDiskTOC& toc, const tgLongMapMemoryLoc&)
{
    tgUInt4 pos = toc.find(nameRefID);
    if (pos != tgNullIndex && toc.getOffset(pos) != tgNullIndex8)
        return;
    for (tgUInt4 e = 0; e < numUsed; e++)
        if (!isDeleted(e))
            nameRef[e] = legacyName[e];
}

void tgBaseFeatureTbl::clearFeatures()
{
    tgFeaturePolicyTbl* pt = nullptr;
    for (tgUInt4 e = 0; e < numUsed; e++) {
        if (isDeleted(e))
            continue;
        for (tgUInt4 p = firstPolicy.get(e); p != tgNullIndex;) {
            if (!pt)
                pt = getPolicyTbl();
            tgUInt4 n = pt->next.get(p);
            pt->free(p);
            p = n;
        }
        free(e);
    }
}

// ------------------------------------------------------------------ registry

tgFeatureTbl::tgFeatureTbl(tgDatabase* session) : tgBaseFeatureTbl(session, sessionSlot, tgType(tgcFeatureType), 1, 0)
{
}

tgFeatureTbl* tgFeatureTbl::get()
{
    tgSessionData* s = tgSessionData::sData;
    return s ? static_cast<tgFeatureTbl*>(s->getDataTbl(sessionSlot)) : nullptr;
}

void tgFeatureTbl::initialize()
{
    tgSessionData* session = tgSessionData::get();
    if (session->getDataTbl(sessionSlot))
        return;
    if (tgObjectV::get(tgcFeatureType)->getType() != tgcFeatureType)
        tgObjectV::regObject(new tgFeatureV, tgcFeatureType, sessionSlot, tgNullIndex);
    tgFeatureTbl* t = new tgFeatureTbl(session);
    session->setDataTblPtr(sessionSlot, t);
    t->initFeaturesRev5();
}

tgUInt4 tgFeatureTbl::create(tgUInt4 featureID, const tgString& name, tgDBTypeEnum dbt, tgDomainEnum dom,
                             tgCategoryEnum cat, tgUInt4 objType, tgDataModelModTypeEnum mod, tgUInt4 revision,
                             const tgPolicy* policy, int ownSchema, tgUInt4 dataCode, int mapped)
{
    tgUInt4 e = init(featureID, name, dbt, dom, cat, objType, mod, revision, ownSchema, dataCode, mapped);
    if (policy)
        addPolicy(e, *policy);
    setSlotBytes(e, 1);
    return e;
}

namespace {

// One base feature of the registry.
struct BaseFeature {
    tgUInt4 id;
    const char* name;
    tgDBTypeEnum dbType;
    tgCategoryEnum category;
    tgUInt4 objectType;
    tgDataModelModTypeEnum modType;
    char policy;  // 'o' open, 'a' append, 0 none
    tgUInt4 code;
};

constexpr tgUInt4 valueKind = 4, cpDefKind = 5, cDefKind = 7, constraintKind = 8, cgKind = 9, groupKind = 1;

const BaseFeature rev2Features[] = {
    {3, "Contains New Default Constraint Groups", tgcDesignDBType, tgcConstraintCategory, tgcConstraintGroupType,
     tgcAdditionDataModelModType, 'o', cgKind},
    {12, "New Value Type In Rev1", tgcBaseDBType, tgcValueCategory, 0, tgcAdditionDataModelModType, 'o', valueKind},
    {9, "Layer Array Constraint", tgcBaseDBType, tgcConstraintCategory, 0, tgcAdditionDataModelModType, 'o', cDefKind},
    {11, "Modified Constraint in Rev1", tgcBaseDBType, tgcConstraintCategory, 0, tgcAdditionDataModelModType, 'o',
     constraintKind},
    {5, "Constraint ID", tgcBaseDBType, tgcConstraintCategory, 0, tgcAdditionDataModelModType, 'a', constraintKind},
    {6, "Constraint Description", tgcBaseDBType, tgcConstraintCategory, 0, tgcAdditionDataModelModType, 'a',
     constraintKind},
    {8, "New Constraint Of Existing Type", tgcBaseDBType, tgcConstraintCategory, 0, tgcAdditionDataModelModType, 0,
     cDefKind},
    {10, "New Constraint Param", tgcBaseDBType, tgcConstraintCategory, tgcConstraintParamType,
     tgcAdditionDataModelModType, 0, cpDefKind},
};

const BaseFeature rev4Features[] = {
    {19, "Purpose Aware Constraint", tgcBaseDBType, tgcConstraintCategory, 0, tgcAdditionDataModelModType, 'o',
     constraintKind},
    {33, "New GroupDef", tgcBaseDBType, tgcGroupManagementCategory, tgcFlatGroupDefType, tgcAdditionDataModelModType,
     'a', groupKind},
    {34, "New ConstraintGroupDef", tgcBaseDBType, tgcConstraintCategory, tgcConstraintGroupDefType,
     tgcAdditionDataModelModType, 'o', cgKind},
    {24, "New Value Type", tgcBaseDBType, tgcValueCategory, 0, tgcAdditionDataModelModType, 'o', valueKind},
    {26, "New Constraint Parameter", tgcBaseDBType, tgcConstraintCategory, tgcConstraintParamType,
     tgcAdditionDataModelModType, 0, cpDefKind},
    {25, "New Constraint Of Existing Type", tgcBaseDBType, tgcConstraintCategory, 0, tgcAdditionDataModelModType, 0,
     cDefKind},
    {27, "Modified Constraint", tgcBaseDBType, tgcConstraintCategory, 0, tgcChangeDataModelModType, 'o',
     constraintKind},
    {40, "Modified Constraint Param", tgcBaseDBType, tgcConstraintCategory, 0, tgcChangeDataModelModType, 'o',
     constraintKind},
    {39, "New ConstraintGroupOperator", tgcBaseDBType, tgcConstraintCategory, 0, tgcAdditionDataModelModType, 'o',
     cgKind},
};

}  // namespace

void tgFeatureTbl::initFeaturesRev1()
{
    tgPolicy kitZero(tgcOpenOperationType, tgcKitOperationLimitType, 0, 0, tgString(""), tgNullIndex, tgNullIndex,
                     tgcRefuseActionType);
    create(tgcHugeDatabaseFeatureID, tgString("HugeDatabase"), tgcBaseDBType, tgcNoDomain, tgcFutureCategory, 0,
           tgcAdditionDataModelModType, 1, &kitZero, 0, tgNullIndex, 0);
}

void tgFeatureTbl::initFeaturesRev2()
{
    initFeaturesRev1();
    tgOpenPolicy open(1);
    tgOpenInAppendPolicy append(1);
    for (const BaseFeature& f : rev2Features)
        create(f.id, tgString(f.name), f.dbType, tgcNoDomain, f.category, f.objectType, f.modType, 2,
               f.policy == 'o' ? static_cast<const tgPolicy*>(&open) : f.policy == 'a' ? &append : nullptr, 0, f.code,
               1);
}

void tgFeatureTbl::initFeaturesRev3()
{
    initFeaturesRev2();
}

void tgFeatureTbl::initFeaturesRev4()
{
    initFeaturesRev2();
    tgOpenPolicy open(3);
    tgOpenInAppendPolicy append(3);
    for (const BaseFeature& f : rev4Features) {
        tgUInt4 e = create(f.id, tgString(f.name), f.dbType, tgcNoDomain, f.category, f.objectType, f.modType, 4,
                           f.policy == 'o' ? static_cast<const tgPolicy*>(&open) : f.policy == 'a' ? &append : nullptr,
                           0, f.code, 1);
        if (f.id == tgcModifiedConstraintParamInRev4FeatureID)
            addDbDataType(e, 6, 1);
    }
}

void tgFeatureTbl::initFeaturesRev5()
{
    initFeaturesRev4();
    tgOpenPolicy open(4);
    tgUInt4 e = create(tgcHugeStringNameDataInRev5FeatureID, tgString("Huge String/Name Data"), tgcBaseDBType,
                       tgcNoDomain, tgcNameCategory, 0, tgcAdditionDataModelModType, 5, &open, 0, stringTblCode, 1);
    addDbDataType(e, nameTblCode, 1);
}

// ----------------------------------------------------------- feature handle

namespace {

const tgBaseFeatureTbl* tableOf(const tgFeature* f)
{
    return static_cast<const tgBaseFeatureTbl*>(f->getDataTbl());
}

}  // namespace

tgUInt4 tgFeature::getID() const { return tableOf(this)->getID(getIndex()); }
void tgFeature::getName(tgString& name) const { tableOf(this)->getName(getIndex(), name); }
tgDBType tgFeature::getDBType() const { return tgDBType(tableOf(this)->getClampedDBType(getIndex())); }
tgDomain tgFeature::getDomain() const { return tgDomain(tableOf(this)->getClampedDomain(getIndex())); }
tgCategory tgFeature::getCategory() const { return tgCategory(tableOf(this)->getClampedCategory(getIndex())); }
tgType tgFeature::getObjectType() const
{
    return tgType(static_cast<tgTypeEnum>(tableOf(this)->getClampedObjectType(getIndex())));
}
tgDataModelModType tgFeature::getDataModelModType() const
{
    return tgDataModelModType(tableOf(this)->getClampedModType(getIndex()));
}
tgUInt4 tgFeature::getDataModelRev() const { return tableOf(this)->getRev(getIndex()); }

// ---------------------------------------------------- database feature table

tgFeatureDBTbl::tgFeatureDBTbl(tgDatabase* db, tgUInt4 dataType)
    : tgBaseFeatureTbl(db, dataType, tgType(tgcUnknownType), 0, 1)
{
}

tgFeatureDBTbl* tgFeatureDBTbl::get(tgDatabase* db)
{
    tgUInt4 slot = mappedSlot(db, featureKind);
    if (slot == tgNullIndex)
        return nullptr;
    if (tgDataTbl* t = db->getDataTbl(slot))
        return static_cast<tgFeatureDBTbl*>(t);
    if (db->isOnDisk(slot))
        if (tgDataTbl* t = db->createDataTbl(slot))
            return static_cast<tgFeatureDBTbl*>(t);
    tgFeatureDBTbl* t = new tgFeatureDBTbl(db, slot);
    db->setDataTblPtr(slot, t);
    return t;
}

void tgFeatureDBTbl::recordFeature(tgDatabase* db, tgUInt4 featureID)
{
    tgFeatureDBTbl* t = get(db);
    if (!t || t->find(featureID) != tgNullIndex)
        return;
    tgFeatureTbl* reg = tgFeatureTbl::get();
    tgUInt4 r = reg ? reg->find(featureID) : tgNullIndex;
    if (r != tgNullIndex)
        t->copy(reg, r);
}

void tgFeatureDBTbl::calcRevNums(tgUInt2& dataModelRev, tgUInt2& schemaRev) const
{
    tgUInt4 maxRev = 0;
    bool anyBase = false;
    for (tgUInt4 e = 0; e < numUsed; e++) {
        if (isDeleted(e))
            continue;
        if (rev[e] > maxRev)
            maxRev = rev[e];
        if (!hasOwnSchema(e))
            anyBase = true;
    }
    dataModelRev = static_cast<tgUInt2>(maxRev);
    schemaRev = anyBase ? baseSchemaRev : database->getSchemaRev();
}

void tgFeatureDBTbl::getFeatures(tgUInt4& dataModelRev, tgFeatureArray& features) const
{
    features.setNumElements(0);
    dataModelRev = 0;
    tgFeatureTbl* reg = tgFeatureTbl::get();
    for (tgUInt4 e = 0; e < numUsed; e++) {
        if (isDeleted(e))
            continue;
        if (rev[e] > dataModelRev)
            dataModelRev = rev[e];
        if (!reg)
            continue;
        tgUInt4 r = reg->find(id[e]);
        if (r == tgNullIndex) {
            // Written by newer software: the registry learns it first.
            r = reg->copy(this, e);
            reg->setSlotBytes(r, 1);
        }
        features.append(reg->getFeature(r));
    }
}

tgUInt2 tgFeatureDBTbl::baseSchemaRev = 0;
bool (*tgFeatureDBTbl::isStringTblLoaded)(const tgDatabase*) = [](const tgDatabase* db) {
    return db->getStringTbl() != nullptr;
};
bool (*tgFeatureDBTbl::isNameTblLoaded)(const tgDatabase*) = [](const tgDatabase* db) {
    return db->getNameTbl() != nullptr;
};

void tgFeatureDBTbl::mergeOnDiskFeatures(tgDatabase* db)
{
    tgFeatureCacheTbl* cache = tgFeatureCacheTbl::find(db);
    if (!cache || cache->getNumLive() == 0)
        return;
    tgFeatureDBTbl* t = get(db);
    tgFeatureTbl* reg = tgFeatureTbl::get();
    if (!t || !reg)
        return;
    for (tgUInt4 c = 0; c < cache->getNumUsed(); c++) {
        if (cache->isDeleted(c))
            continue;
        tgUInt4 f = cache->getID(c);
        if (t->find(f) != tgNullIndex)
            continue;
        tgUInt4 r = reg->find(f);
        if (r == tgNullIndex) {
            // A feature of newer software: which tables carry it is unknown,
            // so it stays recorded (with its revision) rather than being lost.
            t->copy(cache, c);
            continue;
        }
        bool carried = false;
        for (tgUInt4 k = 0; k < reg->getNumCodes(r) && !carried; k++) {
            tgUInt4 code = reg->getCode(r, k, db->getType());
            if (code == stringTblCode)
                carried = !(isStringTblLoaded && isStringTblLoaded(db));
            else if (code == nameTblCode)
                carried = !(isNameTblLoaded && isNameTblLoaded(db));
            else if (code == tgNullIndex || code == 0xFFFFFFFEu)
                continue;
            else
                carried = db->getDataTbl(code) == nullptr;
        }
        if (carried)
            t->copy(reg, r);
    }
    cache->init(t);
}

// ------------------------------------------------------------- feature cache

tgFeatureCacheTbl::tgFeatureCacheTbl(tgDatabase* db, tgUInt4 dataType)
    : tgBaseFeatureTbl(db, dataType, tgType(tgcUnknownType), 0, 0)
{
}

void tgFeatureCacheTbl::init(const tgFeatureDBTbl* table)
{
    clearFeatures();
    if (!table)
        return;
    for (tgUInt4 e = 0; e < table->getNumUsed(); e++) {
        if (table->isDeleted(e))
            continue;
        tgString name;
        table->getName(e, name);
        tgBaseFeatureTbl::init(table->getID(e), name, table->getClampedDBType(e), table->getClampedDomain(e),
                               table->getClampedCategory(e), table->getClampedObjectType(e),
                               table->getClampedModType(e), table->getRev(e), table->hasOwnSchema(e), tgNullIndex, 0);
    }
}

tgFeatureCacheTbl* tgFeatureCacheTbl::find(const tgDatabase* db)
{
    return db->getFeatureCacheTbl();
}

tgFeatureCacheTbl* tgFeatureCacheTbl::make(tgDatabase* db)
{
    if (!db->getFeatureCacheTbl())
        db->setFeatureCacheTbl(new tgFeatureCacheTbl(db, tgNullIndex));
    return db->getFeatureCacheTbl();
}

void tgFeatureCacheTbl::drop(const tgDatabase* db)
{
    const_cast<tgDatabase*>(db)->setFeatureCacheTbl(nullptr);
}

}  // namespace Tesselgrid_4
