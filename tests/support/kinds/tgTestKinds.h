// The two database kinds most tests of the object model use:
//  - the test kind (TestDB): item tables in slots 0 and 1 (the second walks
//    its entries by value), item tables in every other slot;
//  - the file kind (FileDB): six built-in slots, the last two listed apart:
//    items with sub-tables in slot 0, one table per further column type in
//    slots 1-5 (long indices, bits, word arrays, doubles, texts) and texts
//    in every other slot; compressed files supported.
// And the application kind (AppDB): the file kind with items in slots 4 and
// 5 as well.
#pragma once

#include <functional>

#include "tgTestKind.h"
#include "tgTestTables.h"

namespace Tesselgrid_4 {
class tgAppDataTbl;
}

namespace tgTest {

const tgTestKind& testKind();
const tgTestKind& fileKind();
const tgTestKind& appKind();

class TestDB : public tgTestDB {
public:
    explicit TestDB(char mode = 'w') : tgTestDB(testKind(), mode) {}
    TestDB(const tgTestKind& kind, char mode) : tgTestDB(kind, mode) {}
    ItemTbl* items() { return table<ItemTbl>(0); }
    ListTbl* lists() { return table<ListTbl>(1); }
};

class FileDB : public tgTestDB {
public:
    // The kind's type may be changed for tests of behaviour that depends on
    // it (string minimisation is allowed only for some types).
    explicit FileDB(char mode = 'w', tgUInt4 dbType = tgcWaferDBType) : tgTestDB(fileKind(), mode, dbType) {}
    // A kind derived from the file kind.
    FileDB(const tgTestKind& kind, char mode, tgUInt4 dbType) : tgTestDB(kind, mode, dbType) {}
    ItemTbl* items() { return table<ItemTbl>(0); }
    template <class T>
    T* tbl(tgUInt4 slot)
    {
        return table<T>(slot);
    }
};

class AppDB : public FileDB {
public:
    explicit AppDB(char mode = 'w') : FileDB(appKind(), mode, tgcWaferDBType) {}
    ItemTbl* items(tgUInt4 slot = 0) { return table<ItemTbl>(slot); }
    tgAppDataTbl* appData(tgUInt4 slot = 0);
};

// What fillColumns writes in entry i of the tables of the file kind.
struct tgColumnRow {
    tgUInt8 value;      // the item's (of kind i % 3)
    bool props;         // the item carries the properties flag
    tgUInt8 longIndex;  // tgNullIndex8 for none
    bool bit;
    tgUInt4 words[3];  // the first i % 4 of them are stored
    double real;
};

// The rows of the plain fill: values spread over 64 bits, every fifth item
// with the properties flag, some null indices.
tgColumnRow tgPlainColumnRow(tgUInt4 i);

// Fills every table of the file kind with n entries of varied content:
// items of each kind, long indices, bits, word arrays of 0-3 fields,
// doubles (from row), texts (some absent), entry 2 destroyed when there are
// more than three, and one stored string.
void fillColumns(FileDB& db, tgUInt4 n, const std::function<tgColumnRow(tgUInt4 i)>& row = tgPlainColumnRow);

}  // namespace tgTest
