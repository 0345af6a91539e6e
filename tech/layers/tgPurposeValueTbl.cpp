#include "tgPurposeValueTbl.h"

#include "tgException.h"
#include "tgPurposeTbl.h"
#include "tgPurposeValue.h"
#include "tgTechData.h"
#include "tgUndoMgr.h"

namespace Tesselgrid_4 {

tgPurposeValueTbl::tgPurposeValueTbl() : tgValueSubTbl(tgValueSubType::getDataID(subtype), &numbers, 1)
{
    addMemTbl(numbers, numberID, tgColumn::stored);
}

tgPurposeValueTbl::~tgPurposeValueTbl() {}

tgPurposeTbl* tgPurposeValueTbl::countingTbl(tgUInt4 number) const
{
    tgDatabase* db = getDatabase();
    if (number <= 0xFFFF0000u || db->getType() != tgcTechDBType)
        return nullptr;
    return static_cast<tgPurposeTbl*>(db->createDataTbl(tgPurposeTbl::dataType));
}

tgUInt4 tgPurposeValueTbl::create(tgUInt4 number)
{
    return createEntry(subtype, [&](tgUInt4 row) {
        numbers.set(row, number);
        if (tgPurposeTbl* p = countingTbl(number))
            p->incrReservedRef(number, 1);
    });
}

void tgPurposeValueTbl::setPurpose(tgUInt4 index, tgUInt4 number)
{
    modifyEntry(index, tgcSetValueModType, [&](tgUInt4 row) {
        const tgUInt4 old = numbers.get(row);
        if (tgPurposeTbl* p = countingTbl(old))
            p->decrReservedRef(old, 1);
        if (tgPurposeTbl* p = countingTbl(number))
            p->incrReservedRef(number, 1);
        numbers.set(row, number);
    });
}

void tgPurposeValueTbl::destroy(tgUInt4 index)
{
    const tgUInt4 number = getPurpose(index);
    if (tgPurposeTbl* p = countingTbl(number))
        p->decrReservedRef(number, 1);
    tgValueSubTbl::destroy(index);
}

bool tgPurposeValueTbl::isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const
{
    return getPurpose(index) == static_cast<tgPurposeValueTbl*>(other)->getPurpose(otherIndex);
}

tgUInt4 tgPurposeValueTbl::copyTo(tgUInt4 index, tgValueTbl* target)
{
    return tgValueSubTblOf<tgPurposeValueTbl>(target)->create(getPurpose(index));
}

void tgPurposeValueTbl::saveUndo(tgUInt4 index, tgUInt4 code, tgUndoData* data)
{
    if (recordsContent(code))
        data->addUInt4(getPurpose(index));
}

void tgPurposeValueTbl::restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr)
{
    if (recordsContent(code))
        replayContent(*this, index, code, mgr->getRestoreStack()->readUInt4());
}

// ---------------------------------------------------------------- handles

tgPurposeValue* tgPurposeValue::create(tgObject* database, unsigned number)
{
    return tgCreateValue<tgPurposeValue, tgPurposeValueTbl>(database, tgUInt4(number));
}

unsigned tgPurposeValue::get() const { return tgCheckedValueSubTbl<tgPurposeValueTbl>(this)->getPurpose(getIndex()); }

void tgPurposeValue::set(unsigned number)
{
    tgCheckedValueSubTbl<tgPurposeValueTbl>(this)->setPurpose(getIndex(), number);
}

}  // namespace Tesselgrid_4
