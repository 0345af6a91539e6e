// Library-management data: the database kept as the library file "DMData"
// of a library, cell, view or cell view (database type 5). What the rest of
// library management needs of it: the handle and behaviour classes of its
// four kinds, its start-up hooks, and the notifications that drop the data
// of a container being destroyed or of a library being closed.
#pragma once
#include "tgDatabase.h"
#include "tgHashTbl.h"
#include "tgObject.h"

namespace Tesselgrid_4 {

class tgDMContainerDataTbl;
class tgLibData;

class tgDMData : public tgObject {};

class tgDMDataV : public tgObjectV {
public:
    bool isDMData() const override { return true; }
};

template <tgTypeEnum T>
class tgDMDataKindV : public tgDMDataV {
public:
    tgType getType() const override { return tgType(T); }
};
typedef tgDMDataKindV<tgcLibDMDataType> tgLibDMDataV;
typedef tgDMDataKindV<tgcCellDMDataType> tgCellDMDataV;
typedef tgDMDataKindV<tgcViewDMDataType> tgViewDMDataV;
typedef tgDMDataKindV<tgcCellViewDMDataType> tgCellViewDMDataV;

class __attribute__((visibility("default"))) tgDMDataDB {
public:
    // The registry of open library-management data databases (its static
    // memory counts with the layer's).
    static tgHashTbl<tgUInt4, tgSTPHashPolicy>* hashTbl;

    // Start-up: the data-table slots of the kind, its session observer.
    static void initBaseDataTbls();
    static void initObservers();
    // Purges the open data of a container entry being destroyed (unless
    // none is open or it is being purged already).
    static void ownerDestroyNotification(const tgDMContainerDataTbl* table, tgUInt4 index);
    // Purges every open data database of a library being closed.
    static void libCloseNotification(tgLibData* libData);
};

}  // namespace Tesselgrid_4
