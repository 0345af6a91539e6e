// Small helpers for the component interfaces the back end receives: holding
// a pointer that carries its caller's reference, asking for an interface
// that must be there, and the text of a string component.
#pragma once
#include <string>

#include "IBase.h"
#include "IString.h"
#include "SPtr.h"
#include "tgPlugInError.h"

namespace tgDMTurbo {

// Holds p, which already carries one reference for the caller.
template <class I>
tgCommon::SPtr<I> adopt(I* p)
{
    tgCommon::SPtr<I> held(p);
    if (p)
        p->release();
    return held;
}

// The interface of an object; an object (or none) that lacks it raises
// tgPlugInError (cNoInterface).
template <class I>
tgCommon::SPtr<I> queryOrFail(tgCommon::IBase* object, const tgCommon::Guid& iid)
{
    void* out = nullptr;
    if (!object || object->queryInterface(iid, &out) != tgCommon::IBase::cOK || !out)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    return adopt(static_cast<I*>(out));
}

// The text of a string component, empty for none.
inline std::string textOf(const tgCommon::SPtr<tgCommon::IString>& s)
{
    const char* str = s ? s->str() : nullptr;
    return str ? str : "";
}

}  // namespace tgDMTurbo
