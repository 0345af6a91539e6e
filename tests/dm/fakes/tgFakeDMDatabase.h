// A small database kind kept as one library file, for the tests and
// benchmarks of saving: two tables whose entries each hold an array of
// words (so that a database of any size is quick to fill), found in the
// library's file table under a name of the library itself.
#ifndef TG_FAKEDMDATABASE_H
#define TG_FAKEDMDATABASE_H

#include <vector>

#include "tgDMDatabaseFile.h"
#include "tgDMFileTbl.h"
#include "tgDataTbl.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgIndexMemTbl.h"
#include "tgLibData.h"
#include "tgTestKind.h"
#include "tgVarArrayMemTbl.h"

namespace tgFake {

using namespace Tesselgrid_4;

class BlobTbl : public tgDataTbl {
public:
    BlobTbl(tgDatabase* db, tgUInt4 slot)
        : tgDataTbl(db, slot, tgType(static_cast<tgTypeEnum>(19)), 12 + slot, &freeList, 2, tgDomain(tgcBlockDomain), 0,
                    0)
    {
        addMemTbl(freeList, 770, tgColumn::stored);
        addMemTbl(words, 771, tgColumn::stored);
    }
    // A new entry holding n words from seed on.
    tgUInt4 add(tgUInt4 n, tgUInt4 seed)
    {
        std::vector<tgUInt4> w(n);
        for (tgUInt4 k = 0; k < n; k++)
            w[k] = seed + k;
        const tgUInt4 i = alloc();
        words.set(i, w.data(), n);
        postCreate(i, 1);
        return i;
    }
    void destroy(tgUInt4 i) override
    {
        preDestroy(i, 1);
        free(i);
    }
    // The first word of entry i and its count.
    tgUInt4 first(tgUInt4 i) const
    {
        tgArray<tgUInt4> a;
        words.get(i, a);
        return a.getNumElements() ? a[0] : tgNullIndex;
    }
    tgUInt4 count(tgUInt4 i) const { return words.getCount(i); }

    tgIndexMemTbl freeList;
    tgVarArrayMemTbl<tgUInt4> words;
};

// Blob tables in both slots and every other.
inline const tgTest::tgTestKind& blobKind()
{
    static const tgTest::tgTestKind kind = tgTest::tgTestKind(tgcWaferDBType)
                                               .slot(12, tgTest::tgTable<BlobTbl>(tgTest::tgSlot))
                                               .slot(13, tgTest::tgTable<BlobTbl>(tgTest::tgSlot))
                                               .otherSlots(tgTest::tgTable<BlobTbl>(tgTest::tgSlot));
    return kind;
}

class BlobDB : public tgTest::tgTestDBOf<tgDMDatabaseFile> {
public:
    // The database of the library file fileName of lib (or of the entry
    // owner of table ownerTable), at path.
    BlobDB(tgLibData* lib, const tgString& path, const tgString& fileName, char mode = 'w', tgUInt4 owner = 0,
           tgUInt4 ownerTable = tgDMFileTbl::libParent)
        : tgTestDBOf(blobKind(), mode, tgcWaferDBType, lib, path),
          fileName(fileName),
          owner(owner),
          ownerTable(ownerTable)
    {
    }

    BlobTbl* tbl(tgUInt4 slot) { return table<BlobTbl>(slot); }

    void missingDMFileError(tgUInt4 file) const override
    {
        if (file == tgNullIndex)
            throw tgError(9, fileName.getData());
    }
    tgUInt4 getFile() const override
    {
        tgDMFileTbl* files = static_cast<tgDMFileTbl*>(getLibData()->createDataTbl(tgLibData::fileSlot));
        return files->find(fileName, owner, ownerTable);
    }
    void getLibAccess(tgLibAccess access) override { getLibData()->getAccess(access, 0); }

    // What the tests look at.
    using tgDMDatabaseFile::addOpenReference;
    tgString fileName;
    tgUInt4 owner;
    tgUInt4 ownerTable;
    tgUInt4 refs = 1;
};

}  // namespace tgFake

#endif
