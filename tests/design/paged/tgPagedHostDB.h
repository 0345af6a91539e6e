// A database of the base test kind holding one paged data table (the
// stand-in for the design and its detailed-network table): the table's
// columns and offsets go into the host's file, its images into a paged
// database of the test kind.
#pragma once

#include <string>

#include "tgDatabase.h"
#include "tgDatabaseTbl.h"
#include "tgPagedDataTbl.h"
#include "tgPagedTestDB.h"

namespace tgPagedDBTest {

using namespace Tesselgrid_4;

class NetworkTbl : public tgPagedDataTbl {
public:
    NetworkTbl(tgDatabase* db, tgPagedDatabase* paged) : tgPagedDataTbl(db, paged, 0, 69, 314) {}
    // A fixed paged-data size for the cache-size cases (0: the real one).
    tgUInt8 pagedSizeOverride = 0;
    tgUInt8 calcPagedDataSize() override
    {
        return pagedSizeOverride ? pagedSizeOverride : tgPagedDataTbl::calcPagedDataSize();
    }
    tgUInt4 create(const std::string& bytes)
    {
        const tgUInt4 row = preCreate(tgUInt4(bytes.size()));
        setPagedObject(row, tgUInt4(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()));
        return row;
    }
    void set(tgUInt4 row, const std::string& bytes)
    {
        setPagedObject(row, tgUInt4(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()));
    }
    std::string get(tgUInt4 row)
    {
        tgLongPackedData view;
        getPagedObject(row, view);
        return std::string(reinterpret_cast<const char*>(view.getData()), view.getDataSize());
    }
};

class HostDB : public tgDatabase {
public:
    static constexpr tgUInt8 builtInIDs[1] = {12};

    HostDB(const std::string& pagedPath, char mode)
        : tgDatabase(1, 0, builtInIDs, tgcWaferDBType, mode), paged(pagedPath, mode)
    {
        paged.open();
    }

    tgUInt2 getSchemaRev() const override { return 1; }
    tgDataTbl* allocDataTbl(tgUInt4 slot, tgUInt4 key) override
    {
        tgDataTbl* t;
        if (key == tgNullIndex)
            t = new tgDatabaseTbl(this, tgType(static_cast<tgTypeEnum>(4)), slot);
        else
            t = new NetworkTbl(this, &paged);
        setDataTblPtr(slot, t);
        return t;
    }
    NetworkTbl* networks() { return static_cast<NetworkTbl*>(createDataTbl(0, 0)); }
    // Saves the pair: the paged file's pending state, the host file, then
    // the paged file into place.
    void savePair(const std::string& hostPath)
    {
        paged.prepareCommit();
        networks()->setPagedSaveTarget(paged.getMainFile().getPath());
        try {
            save(tgString(hostPath.c_str()));
        } catch (...) {
            paged.abortCommit();
            throw;
        }
        paged.finishCommit();
    }

    // Destroyed before the tables, which it then no longer calls.
    TestDB paged;
};

}  // namespace tgPagedDBTest
