// The purpose values of a value table (its sub-table of kind 23): column 768
// the purpose number, stored as given (also the free list). In a technology
// the reserved-use counts of its purposes follow the values: one more use
// when a value takes a reserved purpose's number, one less when it lets it
// go or is destroyed.
#pragma once
#include "tgIndexMemTbl.h"
#include "tgValueTbl.h"

namespace Tesselgrid_4 {

class tgPurposeTbl;

class __attribute__((visibility("default"))) tgPurposeValueTbl : public tgValueSubTbl {
public:
    static constexpr tgValueSubTypeEnum subtype = tgcPurposeValueSubType;
    static constexpr tgUInt4 objectType = 271;
    static constexpr tgUInt8 numberID = 768;

    tgPurposeValueTbl();
    ~tgPurposeValueTbl() override;

    tgUInt4 create(tgUInt4 number);
    tgUInt4 getPurpose(tgUInt4 index) const { return numbers.get(getRow(index)); }
    void setPurpose(tgUInt4 index, tgUInt4 number);
    // The name the undo replay of a content record uses.
    void setValue(tgUInt4 index, tgUInt4 number) { setPurpose(index, number); }

    // ---- tgValueSubTbl
    void destroy(tgUInt4 index) override;
    bool isEqual(tgUInt4 index, tgUInt4 otherIndex, tgValueSubTbl* other) const override;
    tgUInt4 copyTo(tgUInt4 index, tgValueTbl* target) override;
    void saveUndo(tgUInt4 index, tgUInt4 code, tgUndoData* data) override;
    void restoreUndo(tgUInt4 index, tgUInt4 code, tgUndoMgr* mgr) override;

private:
    // The purpose table that counts the uses of a reserved number, made
    // when missing; null for other numbers and outside technologies.
    tgPurposeTbl* countingTbl(tgUInt4 number) const;

    tgIndexMemTbl numbers;
};

}  // namespace Tesselgrid_4
