// Application properties: bytes of any length (NUL bytes included) that the
// library does not interpret, with an application type string telling
// applications how to read them.
#pragma once

#include "tgArray.h"
#include "tgProp.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDatabase;
class tgPropSubTbl;

typedef tgArray<unsigned char> tgByteArray;

class tgAppProp : public tgProp {
public:
    static constexpr tgUInt4 objectType = tgcFirstPropType + tgcAppPropSubType;

    // Base errors 168, 18, 17, then 260 when the bytes do not fit the
    // database's byte storage.
    static tgAppProp* create(tgObject* owner, const tgString& name, const tgString& appType,
                             const tgByteArray& value);
    // Do not validate the handle.
    void getAppType(tgString& appType) const;
    tgUInt4 getSize() const;
    void getValue(tgByteArray& value) const;
    using tgProp::getValue;
    // Base error 16 for a handle that is not a live application property;
    // setValue 260 when the bytes do not fit.
    void setAppType(const tgString& appType);
    void setValue(const tgByteArray& value);
};

typedef tgPropKindV<tgAppProp::objectType> tgAppPropV;

tgPropSubTbl* tgMakeAppPropSubTbl(tgDatabase* db);

}  // namespace Tesselgrid_4
