#include "tgTestKind.h"

#include "tgDataTbl.h"
#include "tgDatabaseTbl.h"
#include "tgException.h"
#include "tgType.h"
#include "tgUndoMgr.h"

namespace tgTest {

tgTestKind::tgTestKind(tgUInt4 dbType) : dbType(dbType) {}

tgTestKind& tgTestKind::schemaRev(tgUInt2 r)
{
    rev = r;
    return *this;
}

tgTestKind& tgTestKind::schemaRev(tgUInt2 r, tgUInt2 compressedRev)
{
    rev = r;
    zRev = compressedRev;
    return *this;
}

tgTestKind& tgTestKind::slot(tgUInt8 id, tgTableMaker make)
{
    ids.push_back(id);
    slotMakers.push_back(std::move(make));
    return *this;
}

tgTestKind& tgTestKind::table(tgUInt4 slot, tgTableMaker make)
{
    slotMakers.at(slot) = std::move(make);
    return *this;
}

tgTestKind& tgTestKind::listedApart(tgUInt4 n)
{
    numListedApart = n;
    return *this;
}

tgTestKind& tgTestKind::extension(tgUInt4 key, tgTableMaker make)
{
    keyMakers[key] = std::move(make);
    return *this;
}

tgTestKind& tgTestKind::otherSlots(tgTableMaker make)
{
    otherMaker = std::move(make);
    return *this;
}

tgTestKind& tgTestKind::databaseTable(tgTableMaker make)
{
    dbMaker = std::move(make);
    return *this;
}

tgTestKind& tgTestKind::databaseObjectType(tgUInt4 type)
{
    dbObjectType = type;
    return *this;
}

tgTestKind& tgTestKind::purgeFirst(std::initializer_list<tgUInt4> slots)
{
    purgeSlots.assign(slots.begin(), slots.end());
    return *this;
}

tgTestKind& tgTestKind::baseSlot(tgUInt4 baseDataType, tgUInt4 slot)
{
    baseSlots.emplace_back(baseDataType, slot);
    return *this;
}

tgTestKind& tgTestKind::dataTypeNames(std::function<std::string(tgUInt4)> name)
{
    typeName = std::move(name);
    return *this;
}

tgDataTbl* tgTestKind::make(tgDatabase& db, tgUInt4 slot, tgUInt4 key,
                            const std::map<tgUInt4, tgTableMaker>& overrides) const
{
    if (key == tgNullIndex) {
        if (dbMaker)
            return dbMaker(&db, slot, tgDatabase::databaseTblID);
        return new tgDatabaseTbl(&db, tgType(static_cast<tgTypeEnum>(dbObjectType)), slot);
    }
    const tgUInt8 id = db.getSlotDataID(slot);
    const auto given = overrides.find(slot);
    if (given != overrides.end())
        return given->second(&db, slot, id);
    const auto byKey = keyMakers.find(key);
    if (byKey != keyMakers.end())
        return byKey->second(&db, slot, id);
    if (slot < slotMakers.size() && slotMakers[slot])
        return slotMakers[slot](&db, slot, id);
    if (otherMaker)
        return otherMaker(&db, slot, id);
    throw tgError(tgcInvalidDatabaseIndex);
}

void tgTestKind::prePurge(tgDatabase& db) const
{
    for (tgUInt4 s : purgeSlots)
        if (tgDataTbl* t = db.getDataTbl(s))
            t->prePurge();
}

tgUndoMgr* tgEnableUndo(tgDatabase& db)
{
    db.setUndoMgr(new tgUndoMgr(&db));
    db.getUndoMgr()->enable(1, tgcUndoModelPostCheckpoint);
    return db.getUndoMgr();
}

void tgTestKind::mapBaseSlots(tgUInt4 type) const
{
    for (const auto& [baseDataType, slot] : baseSlots)
        tgDatabase::dtIndexMap[type][baseDataType] = slot;
}

}  // namespace tgTest
