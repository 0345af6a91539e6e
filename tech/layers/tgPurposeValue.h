// Purpose values: values of the value table that hold a purpose number.
// While a value of a technology holds the number of a reserved purpose,
// that purpose counts as in use.
#pragma once
#include "tgValue.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgPurposeValue : public tgValue {
public:
    // A new unowned value in the database of database (base errors 137 and
    // 12). The number is not checked against the purposes.
    static tgPurposeValue* create(tgObject* database, unsigned number);
    unsigned get() const;
    // Base error 102 for a handle that is no live purpose value.
    void set(unsigned number);
};

}  // namespace Tesselgrid_4
