// How the application uses threads with the libraries, and which lock
// resource types each model switches on.
#pragma once

#include "tgLockSet.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

enum tgThreadUseModelEnum {
    tgcSingleThreadUseModel = 0,
    tgcMultipleReadersThreadUseModel = 1,
    tgcMultipleWritersThreadUseModel = 2
};

class tgThreadUseModel {
public:
    tgThreadUseModel(tgThreadUseModelEnum v = tgcSingleThreadUseModel) : value(v) {}
    // "single", "multipleReaders" or "multipleWriters", exactly; base error
    // 240 otherwise.
    explicit tgThreadUseModel(const tgString& name);

    operator tgThreadUseModelEnum() const { return value; }
    // The name; base error 132 for a value outside the three.
    const tgString& getName() const;

private:
    tgThreadUseModelEnum value;
};

class tgThreadUseModelResourceTypeMappingMgr {
public:
    // The resource types whose locks a model keeps in the state it asks for:
    // every type but the instance-terminal headers (3) for multipleReaders,
    // all types for the others. count receives the length; null with count
    // 0 for an unknown model.
    static const tgLockResourceTypeEnum* getResourceTypeVector(tgThreadUseModelEnum model, tgUInt4& count);
};

// Switches the locks for a model: every type of the model's list is set to
// enabled and every other type to the opposite. Called with 0 for single
// (all off) and 1 for the multi-threaded models.
void tgSetThreadUseModelLocking(tgThreadUseModelEnum model, int enabled);

}  // namespace Tesselgrid_4
