#include "tgBasicNS.h"

#include "tgNameScan.h"

namespace Tesselgrid_4 {

tgBasicNS::~tgBasicNS() {}

bool tgBasicNS::isEqual(const tgNameMem& a, const tgNameMem& b) const
{
    return tgNameScan::isEqualMem(a, b);
}

bool tgBasicNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgBasicNS::isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgBasicNS::isEqual(const tgVectorName& v, const tgVectorBitName& b) const
{
    return tgNameSpace::isEqual(v, b);
}

bool tgBasicNS::isEqual(const tgBundleName& a, const tgBundleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgBasicNS::isEqual(const tgSimpleName& a, const tgSimpleName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

bool tgBasicNS::isEqual(const tgName& a, const tgName& b) const
{
    return tgNameSpace::isEqual(a, b);
}

}  // namespace Tesselgrid_4
