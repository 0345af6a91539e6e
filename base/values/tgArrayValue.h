// The value kinds that hold an array: boxes, integer ranges, and other
// values of the same database (which the array owns). Callers' arrays are
// copied in and out and never kept.
#pragma once

#include "tgArray.h"
#include "tgBox.h"
#include "tgIntRange.h"
#include "tgTypes.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

typedef tgArray<tgBox> tgBoxArray;
typedef tgArray<tgValue*> tgValueArray;

class tgBoxArrayValue : public tgValue {
public:
    // Base errors 107 (empty array), 137, 12.
    static tgBoxArrayValue* create(tgObject* database, const tgBoxArray& array);
    void get(tgBoxArray& array) const;
    // Base errors 107, 102.
    void set(const tgBoxArray& array);
};

class tgIntRangeArrayValue : public tgValue {
public:
    // An empty array is accepted.
    static tgIntRangeArrayValue* create(tgObject* database, const tgIntRangeArray& array);
    void get(tgIntRangeArray& array) const;
    void set(const tgIntRangeArray& array);
};

// The members become owned by the array. create checks, in order: 137, 12,
// 107 (empty), then per element 168 (null), 102 (not a live value), 105
// (another database), 108 (a value array), 100 (owned).
class tgValueArrayValue : public tgValue {
public:
    static tgValueArrayValue* create(tgObject* database, const tgValueArray& array);
    // A null or destroyed member gives a null handle.
    void get(tgValueArray& array) const;
    // Members being replaced are released (not destroyed); a member that is
    // already a member of this array may stay.
    void set(const tgValueArray& array);
};

}  // namespace Tesselgrid_4
