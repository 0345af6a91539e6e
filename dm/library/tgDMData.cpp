#include "tgDMData.h"

namespace Tesselgrid_4 {

tgHashTbl<tgUInt4, tgSTPHashPolicy>* tgDMDataDB::hashTbl = nullptr;

void tgDMDataDB::initBaseDataTbls()
{
    tgDatabase::dtIndexMap[tgcDMDataDBType][12] = 12;
    tgDatabase::dtIndexMap[tgcDMDataDBType][13] = 13;
    tgDatabase::dtIndexMap[tgcDMDataDBType][16] = 14;
}

// No library-management data database is registered while hashTbl is
// empty, so there is nothing to purge.
void tgDMDataDB::ownerDestroyNotification(const tgDMContainerDataTbl*, tgUInt4) {}

void tgDMDataDB::libCloseNotification(tgLibData*) {}

}  // namespace Tesselgrid_4
