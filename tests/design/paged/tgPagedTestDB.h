// A paged database of the test kind (id 1, revision 9, scratch files named
// beside the main file) and a table that keeps one byte image per row in
// it: enough to drive the allocator, the saves and the reader without a
// design.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tgException.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgPagedDatabase.h"
#include "tgPagedTblLink.h"

namespace tgPagedDBTest {

using namespace Tesselgrid_4;

// The message id of the base error f raises, or 0xFFFFFFFF when it
// raises none.
template <class F>
tgUInt4 errorOf(F&& f)
{
    try {
        f();
    } catch (const tgException& e) {
        return e.getMsgId();
    }
    return tgNullIndex;
}

// Writes bytes to a file, replacing it; false when it cannot be written.
inline bool writeFileBytes(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = !size || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// A new directory under /tmp whose name begins with prefix (kept).
inline std::string makeScratchDir(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

class TestDB : public tgPagedDatabase {
public:
    TestDB(const std::string& path, char mode, tgUInt4 id = 1, tgUInt4 rev = 9)
        : tgPagedDatabase(tgString(path.c_str()), id, rev, mode), base(path)
    {
    }
    void getTempFile(tgString& path) override
    {
        if (!tempNames.empty()) {
            path = tgString(tempNames.front().c_str());
            tempNames.erase(tempNames.begin());
            return;
        }
        path.format("%s.scratch%u", base.c_str(), next++);
    }
    // Names getTempFile hands out first.
    std::vector<std::string> tempNames;

private:
    std::string base;
    unsigned next = 0;
};

// Rows of byte images: an image lives in a block of the database.
class TestTbl : public tgPagedTblLink {
public:
    explicit TestTbl(tgPagedDatabase* db) : db(db) { db->addDataTbl(this); }
    ~TestTbl() override
    {
        if (db)
            db->removeDataTbl(this);
    }

    tgUInt4 create(const std::string& bytes)
    {
        offsets.push_back(tgNullIndex8);
        sizes.push_back(0);
        set(tgUInt4(offsets.size() - 1), bytes);
        return tgUInt4(offsets.size() - 1);
    }
    void set(tgUInt4 row, const std::string& bytes)
    {
        const tgUInt4 n = tgUInt4(bytes.size());
        if (offsets[row] == tgNullIndex8)
            offsets[row] = db->alloc(n);
        else if (n != sizes[row])
            offsets[row] = db->resize(offsets[row], sizes[row], n);
        else
            db->markChanged();
        sizes[row] = n;
        modified = true;
        tgLongMapWindow& w = db->getWindow();
        const tgUInt8 at = tgPagedDatabase::mapObject(w, n, offsets[row], db->getWindowSize());
        std::memcpy(w.getRegion() + at, bytes.data(), n);
    }
    std::string get(tgUInt4 row)
    {
        tgLongMapWindow& w = db->getWindow();
        const tgUInt8 at = tgPagedDatabase::mapObject(w, sizes[row], offsets[row], db->getWindowSize());
        return std::string(reinterpret_cast<const char*>(w.getRegion() + at), sizes[row]);
    }
    void destroy(tgUInt4 row)
    {
        db->free(offsets[row], sizes[row]);
        offsets[row] = tgNullIndex8;
        sizes[row] = 0;
        modified = true;
    }

    void writePagedData(tgLongMapFile& file, tgLongMapMemoryLoc& loc, int fresh) override
    {
        if (fresh)
            modified = false;
        db->extendFile(file, loc.offset + calcPagedDataSize());
        std::vector<tgUInt4> rows;
        for (tgUInt4 r = 0; r < offsets.size(); r++) {
            if (offsets[r] != tgNullIndex8)
                rows.push_back(r);
        }
        std::sort(rows.begin(), rows.end(), [&](tgUInt4 a, tgUInt4 b) { return offsets[a] < offsets[b]; });
        std::vector<tgUInt8> moved(offsets);
        tgLongMapWindow& w = db->getWindow();
        for (tgUInt4 r : rows) {
            const tgUInt4 n = sizes[r];
            const tgUInt8 from = tgPagedDatabase::mapObject(w, n, offsets[r], db->getWindowSize());
            const tgUInt8 to = tgPagedDatabase::mapObject(*loc.window, n, loc.offset, db->getWindowSize());
            std::memcpy(loc.window->getRegion() + to, w.getRegion() + from, n);
            moved[r] = loc.offset;
            loc.offset += (n + 3) & ~3u;
        }
        if (fresh)
            offsets = moved;
    }
    tgUInt8 calcPagedDataSize() override
    {
        tgUInt8 n = 0;
        for (tgUInt4 r = 0; r < offsets.size(); r++) {
            if (offsets[r] != tgNullIndex8)
                n += (sizes[r] + 3) & ~3u;
        }
        return n;
    }
    void syncCache() override {}
    bool isPagedModified() const override { return modified; }
    void clearPagedDatabase() override { db = nullptr; }

    tgPagedDatabase* db;
    std::vector<tgUInt8> offsets;
    std::vector<tgUInt4> sizes;
    bool modified = false;
};

}  // namespace tgPagedDBTest
