// What a database keeps of its data-model features besides its feature
// table: the features its file held when it was read (the feature cache),
// the operations the features of a newer file forbid this software (the
// operation table, kept until the database is saved) and the older-layout
// string table of the feature names that a file with wide strings also
// writes. The set owns the three tables; the database decides when they are
// made and dropped.
#pragma once

#include <memory>

namespace Tesselgrid_4 {

class tgFeatureCacheTbl;
class tgOperationTbl;
class tgPreDM5StringTbl;

class tgDatabaseFeatureSet {
public:
    tgDatabaseFeatureSet();
    ~tgDatabaseFeatureSet();
    tgDatabaseFeatureSet(const tgDatabaseFeatureSet&) = delete;
    tgDatabaseFeatureSet& operator=(const tgDatabaseFeatureSet&) = delete;

    tgFeatureCacheTbl* getCacheTbl() const { return cache.get(); }
    // Takes cache (null drops the one held); handing back the held table
    // keeps it.
    void setCacheTbl(tgFeatureCacheTbl* cache);

    tgOperationTbl* getOperationTbl() const { return operations.get(); }
    void setOperationTbl(std::unique_ptr<tgOperationTbl> t);
    void dropOperationTbl();

    tgPreDM5StringTbl* getPreDM5StringTbl() const { return preDM5Strings.get(); }
    // The older-layout string table, made empty on first use.
    tgPreDM5StringTbl* createPreDM5StringTbl();
    void dropPreDM5StringTbl();

    // Drops all three tables.
    void clear();

private:
    std::unique_ptr<tgFeatureCacheTbl> cache;
    std::unique_ptr<tgOperationTbl> operations;
    std::unique_ptr<tgPreDM5StringTbl> preDM5Strings;
};

}  // namespace Tesselgrid_4
