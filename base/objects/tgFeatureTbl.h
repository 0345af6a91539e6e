// Data-model features: changes of the persistent data model, each with an
// identifier, a name, a description of what it touches and the policies that
// say which operations older software must refuse on data that uses it.
//
// - tgFeatureTbl, the session's registry (data table 17), filled at base
//   start-up with the base features of revisions 1 to 5; the other libraries
//   add theirs with create().
// - tgFeatureDBTbl, per database: the features its data uses, recorded by
//   detection before every write and stored in its file.
// - tgFeatureCacheTbl, per database: the features its file held when read.
// - tgFeaturePolicyTbl: the policies of the feature table of one database.
// - tgFeature, the handle of a registry entry.
#pragma once

#include "tgDataTbl.h"
#include "tgFeatureArray.h"
#include "tgIndexMemTbl.h"
#include "tgPolicy.h"
#include "tgSession.h"
#include "tgType.h"
#include "tgTypes.h"
#include "tgVarArrayMemTbl.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgDiskTOC;
class tgLongMapMemoryLoc;
class tgStringTbl;

// Identifiers of the base features.
#define TG_BASE_FEATURE_ID_LIST(X)                          \
    X(HugeDatabase, 0)                                      \
    X(NewDefaultConstraintGroupsInRev2Design, 3)            \
    X(ConstraintIDInRev2, 5)                                \
    X(ConstraintDescriptionInRev2, 6)                       \
    X(NewConstraintOfExistingTypeInRev2, 8)                 \
    X(LayerArrayConstraintInRev2, 9)                        \
    X(NewConstraintParamInRev2, 10)                         \
    X(ModifiedConstraintInRev2, 11)                         \
    X(NewValueTypeInRev2, 12)                               \
    X(PurposeAwareConstraintInRev4Tech, 19)                 \
    X(NewValueTypeInRev4, 24)                               \
    X(NewConstraintOfExistingTypeInRev4, 25)                \
    X(NewConstraintParameterInRev4, 26)                     \
    X(ModifiedConstraintInRev4, 27)                         \
    X(NewGroupDefInRev4, 33)                                \
    X(NewConstraintGroupDefInRev4, 34)                      \
    X(NewConstraintGroupOperatorInRev4, 39)                 \
    X(ModifiedConstraintParamInRev4, 40)                    \
    X(HugeStringNameDataInRev5, 41)

#define TG_FEATURE_ID_ENUMERATOR(name, id) tgc##name##FeatureID = id,
enum tgFeatureIDEnum : tgUInt4 { TG_BASE_FEATURE_ID_LIST(TG_FEATURE_ID_ENUMERATOR) };
#undef TG_FEATURE_ID_ENUMERATOR

// The handle of a registry entry.
class __attribute__((visibility("default"))) tgFeature : public tgSessionObject {
public:
    tgUInt4 getID() const;
    void getName(tgString& name) const;
    // Stored values beyond what this software knows read as the future values.
    tgDBType getDBType() const;
    tgDomain getDomain() const;
    tgCategory getCategory() const;
    tgType getObjectType() const;
    tgDataModelModType getDataModelModType() const;
    tgUInt4 getDataModelRev() const;
};

class __attribute__((visibility("default"))) tgFeatureV : public tgSessionObjectV {
public:
    tgType getType() const override { return tgType(tgcFeatureType); }
    bool isFeature() const override { return true; }
};

// The policies of one database's features.
class __attribute__((visibility("default"))) tgFeaturePolicyTbl : public tgDataTbl {
public:
    tgFeaturePolicyTbl(tgDatabase* db, tgUInt4 dataType, int stored);

    tgUInt4 create(const tgPolicy& policy, tgUInt4 feature);
    tgUInt4 create(const tgFeaturePolicyTbl* source, tgUInt4 sourcePolicy, tgUInt4 feature);
    // 2 when the application range holds appRev, plus 1 when the kit range
    // holds kitRev (and the release range, when set, holds kitRelease on the
    // same stream).
    tgUInt4 appliesTo(tgUInt4 policy, tgUInt4 kitRev, tgUInt4 appRev, tgUInt4 kitRelease,
                      const tgString& kitStream) const;
    tgUInt4 appliesTo(tgUInt4 policy, tgOperationTypeEnum op, tgUInt4 kitRev, tgUInt4 appRev, tgUInt4 kitRelease,
                      const tgString& kitStream) const;

    // After a compaction: the owner column follows the feature table, the
    // list links follow this table.
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;

    tgUInt4 getNext(tgUInt4 policy) const { return next.get(policy); }
    tgUInt4 getOwner(tgUInt4 policy) const { return owner.get(policy); }
    tgUInt4 getOperationType(tgUInt4 policy) const { return opType[policy]; }

    tgIndexMemTbl owner;
    tgVarMemTbl<tgUInt4> opType;
    tgVarMemTbl<tgUInt4> kitRevLow;
    tgVarMemTbl<tgUInt4> kitRevHigh;
    tgVarMemTbl<tgUInt4> appRevLow;
    tgVarMemTbl<tgUInt4> appRevHigh;
    tgVarMemTbl<tgUInt4> actionType;
    tgIndexMemTbl next;
    tgVarArrayMemTbl<char> streamName;
    tgVarMemTbl<tgUInt4> kitReleaseLow;
    tgVarMemTbl<tgUInt4> kitReleaseHigh;

private:
    tgUInt4 allocPolicy(tgUInt4 feature);
    void setStream(tgUInt4 policy, const char* text);
};

class __attribute__((visibility("default"))) tgBaseFeatureTbl : public tgDataTbl {
public:
    // Data-table codes of the string table and the name table.
    static constexpr tgUInt4 stringTblCode = 0xFFFFFFF1u;
    static constexpr tgUInt4 nameTblCode = 0xFFFFFFF0u;
    // Entry flag: the feature's tables carry their own schema revision.
    static constexpr tgUInt2 ownSchemaFlag = 0x0001;

    tgBaseFeatureTbl(tgDatabase* db, tgUInt4 dataType, tgType type, tgUInt4 numObjectPageTbls, int stored);
    ~tgBaseFeatureTbl() override;

    tgUInt4 init(tgUInt4 id, const tgString& name, tgDBTypeEnum dbType, tgDomainEnum domain, tgCategoryEnum category,
                 tgUInt4 objectType, tgDataModelModTypeEnum modType, tgUInt4 rev, int ownSchema, tgUInt4 dataCode,
                 int mapped);
    void addDbDataType(tgUInt4 entry, tgUInt4 code, int mapped);
    void addPolicy(tgUInt4 entry, const tgPolicy& policy);
    // The first live entry of identifier id, or 0xFFFFFFFF.
    tgUInt4 find(tgUInt4 id) const;
    // A new entry repeating a source entry's description and policies.
    tgUInt4 copy(const tgBaseFeatureTbl* source, tgUInt4 sourceEntry);
    // Fills the 32-bit name column for readers before revision 5 and
    // decides whether the 64-bit name column is written. A stored table
    // that records the huge string/name data feature copies every name into
    // the database's string table in the older layout (made now, written
    // beside the string table) and names it by its offset there; otherwise
    // the 32-bit column takes the low half of each name reference.
    void preDBWrite();
    // Reads the table; a file without the 64-bit name column gives each
    // entry its name through the 32-bit one (see upgrade).
    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override;
    void upgrade(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc);
    // The 64-bit name column is written only with the huge string/name
    // data feature.
    bool isOptionalColumn(tgUInt8 key) const override;
    // Destroys every entry (and its policies).
    void clearFeatures();

    tgUInt4 getID(tgUInt4 e) const { return id[e]; }
    void getName(tgUInt4 e, tgString& name) const;
    tgUInt4 getRev(tgUInt4 e) const { return rev[e]; }
    tgUInt4 getFirstPolicy(tgUInt4 e) const { return firstPolicy.get(e); }
    tgUInt4 getNumCodes(tgUInt4 e) const { return numCodes[e]; }
    // Code k of the entry's data-table list, translated through the
    // database kind's map when its mapped bit is set (for database type).
    tgUInt4 getCode(tgUInt4 e, tgUInt4 k, tgUInt4 dbType) const;
    bool hasOwnSchema(tgUInt4 e) const { return (getFlags(e) & ownSchemaFlag) != 0; }
    tgUInt4 getNumLive() const;

    // The description of an entry, clamped to the values this software knows.
    tgDBTypeEnum getClampedDBType(tgUInt4 e) const;
    // Domains beyond module read as all ones (the future domain).
    tgDomainEnum getClampedDomain(tgUInt4 e) const;
    tgCategoryEnum getClampedCategory(tgUInt4 e) const;
    tgUInt4 getClampedObjectType(tgUInt4 e) const;
    tgDataModelModTypeEnum getClampedModType(tgUInt4 e) const;

    // After a compaction: the first-policy column follows the policy table.
    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override;

    // The policy table of the same database (made on demand).
    tgFeaturePolicyTbl* getPolicyTbl();
    // The policy table when it is loaded; readPolicyTbl also reads it from
    // the database's file when it is there. Null otherwise.
    const tgFeaturePolicyTbl* findPolicyTbl() const;
    tgFeaturePolicyTbl* readPolicyTbl();
    // Base error 131 when a policy chain leaves the policy table, passes a
    // deleted policy or comes back on itself.
    void checkPolicyChains(const tgFeaturePolicyTbl* policies) const;
    // The table the names live in: the database's string table (made on
    // demand), or a table of its own for a table without a database.
    tgStringTbl* getStringTbl() const;

    tgVarMemTbl<tgUInt4> id;
    tgVarMemTbl<tgUInt4> legacyName;
    tgVarMemTbl<tgInt4> dbType;
    tgVarMemTbl<tgInt4> featDomain;
    tgVarMemTbl<tgUInt4> category;
    tgVarMemTbl<tgUInt4> objectType;
    tgVarMemTbl<tgUInt4> modType;
    tgVarMemTbl<tgUInt4> rev;
    tgIndexMemTbl firstPolicy;
    tgVarArrayMemTbl<tgUInt4> codes;
    tgVarMemTbl<tgUInt4> numCodes;
    tgVarMemTbl<tgUInt8> nameRef;
    tgVarMemTbl<tgUInt4> mappedMask;

protected:
    int stored;
    // Names of a table without a database.
    tgStringTbl* strings;
    tgFeaturePolicyTbl* ownPolicies;

private:
    // Keeps the name references valid through string minimisation.
    class NameRefAccessor;
    NameRefAccessor* nameAccessor;
};

class __attribute__((visibility("default"))) tgFeatureTbl : public tgBaseFeatureTbl {
public:
    static constexpr tgUInt4 sessionSlot = 17;
    static constexpr tgUInt4 sessionPolicySlot = 18;

    explicit tgFeatureTbl(tgDatabase* session);

    // Builds the registry once (base error 228 before base start-up).
    static void initialize();
    // The registry, null before initialize().
    static tgFeatureTbl* get();

    tgUInt4 create(tgUInt4 id, const tgString& name, tgDBTypeEnum dbType, tgDomainEnum domain,
                   tgCategoryEnum category, tgUInt4 objectType, tgDataModelModTypeEnum modType, tgUInt4 rev,
                   const tgPolicy* policy, int ownSchema, tgUInt4 dataCode, int mapped);
    // The handle of an entry.
    tgFeature* getFeature(tgUInt4 entry) { return reinterpret_cast<tgFeature*>(getObject(entry)); }

    void initFeaturesRev1();
    void initFeaturesRev2();
    void initFeaturesRev3();
    void initFeaturesRev4();
    void initFeaturesRev5();
};

class tgFeatureCacheTbl;

class __attribute__((visibility("default"))) tgFeatureDBTbl : public tgBaseFeatureTbl {
public:
    tgFeatureDBTbl(tgDatabase* db, tgUInt4 dataType);

    // The feature table of a database (made on demand), null when the
    // database kind has none.
    static tgFeatureDBTbl* get(tgDatabase* db);
    // Records feature id for db (the detection protocol of every table).
    static void recordFeature(tgDatabase* db, tgUInt4 id);

    void calcRevNums(tgUInt2& dataModelRev, tgUInt2& schemaRev) const;
    // The registry objects of the recorded features; an identifier that the
    // registry lacks is first copied into it.
    void getFeatures(tgUInt4& dataModelRev, tgFeatureArray& features) const;
    // Keeps the cached features of tables that detection did not look at.
    static void mergeOnDiskFeatures(tgDatabase* db);

    // Whether a database's string table / name table is in memory (by
    // default: whether the database holds it; unset: not in memory).
    static bool (*isStringTblLoaded)(const tgDatabase*);
    static bool (*isNameTblLoaded)(const tgDatabase*);
    // The schema revision written for databases whose features do not all
    // carry the own-schema flag (set by the database writer's start-up).
    static tgUInt2 baseSchemaRev;
};

class __attribute__((visibility("default"))) tgFeatureCacheTbl : public tgBaseFeatureTbl {
public:
    tgFeatureCacheTbl(tgDatabase* db, tgUInt4 dataType);

    // Empties the cache, then repeats every live entry of table (no policies).
    void init(const tgFeatureDBTbl* table);

    // The cache a database owns (find), made when it has none (make), and
    // deleted (drop).
    static tgFeatureCacheTbl* find(const tgDatabase* db);
    static tgFeatureCacheTbl* make(tgDatabase* db);
    static void drop(const tgDatabase* db);
};

}  // namespace Tesselgrid_4
