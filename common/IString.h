#pragma once

#include "IBase.h"

namespace tgCommon {

// A text handed across a plug-in boundary as a component.
class IString : public IBase {
public:
    static bool hasIid(const Guid& iid) { return iid == IID_IString || IBase::hasIid(iid); }

    // The text; null for a string made without text.
    virtual const char* str() const = 0;
};

}  // namespace tgCommon
