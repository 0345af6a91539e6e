// The comparisons most name spaces share. tgNameSpace makes every
// comparison pure, so that each name space decides on all of them; this
// class decides the common way once: members compare by the native case
// rule (byte for byte when both are case-sensitive, else ignoring case), and
// the vector, vector-bit, bundle, simple-name and general-name comparisons
// take the bodies of tgNameSpace (which throw 46, 45 and 50, or dispatch by
// kind). Derived classes override where their syntax knows more, and supply
// the scalar comparison, which has no common form.
//
// It adds no virtual operation, so the virtual interface of every name space
// stays that of tgNameSpace plus its own additions.
#pragma once

#include "tgNameSpace.h"

namespace Tesselgrid_4 {

class tgBasicNS : public tgNameSpace {
public:
    ~tgBasicNS() override;

    using tgNameSpace::isEqual;

    bool isEqual(const tgVectorName& a, const tgVectorName& b) const override;
    bool isEqual(const tgVectorBitName& a, const tgVectorBitName& b) const override;
    bool isEqual(const tgBundleName& a, const tgBundleName& b) const override;
    bool isEqual(const tgSimpleName& a, const tgSimpleName& b) const override;
    bool isEqual(const tgName& a, const tgName& b) const override;
    bool isEqual(const tgNameMem& a, const tgNameMem& b) const override;
    bool isEqual(const tgVectorName& v, const tgVectorBitName& b) const override;

protected:
    tgBasicNS() = default;
    tgBasicNS(const tgBasicNS&) = default;
    tgBasicNS& operator=(const tgBasicNS&) = default;
};

}  // namespace Tesselgrid_4
