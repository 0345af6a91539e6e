// Helpers shared by the component's sources: taking a plug-in object as the
// interface of its kind and handing strings out.
#pragma once
#include <string>

#include "DMObject.h"
#include "SPtr.h"
#include "StringImp.h"
#include "tgPlugInError.h"

namespace tgDMFileSys {

// The object's interface of its kind; plug-in error 2 when it refuses.
template <class I>
tgCommon::SPtr<I> tgAsKind(tgCommon::IBase* object)
{
    void* out = nullptr;
    if (!object || object->queryInterface(I::getId(), &out) != tgCommon::IBase::cOK || !out)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    tgCommon::SPtr<I> held(static_cast<I*>(out));
    static_cast<I*>(out)->release();
    return held;
}

// Takes over the one reference an out parameter carried.
template <class I>
tgCommon::SPtr<I> tgAdopt(I* object)
{
    tgCommon::SPtr<I> held(object);
    if (object)
        object->release();
    return held;
}

// The parent of a library file (plug-in error 2 for none).
inline tgCommon::SPtr<tgPlugIn::IDMObject> tgParentOf(tgPlugIn::IDMFile* file)
{
    tgPlugIn::IDMObject* parent = nullptr;
    file->getParent(parent);
    if (!parent)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    return tgAdopt(parent);
}

// A new string with one reference for the receiver; null for empty text
// when emptyIsNull.
inline tgCommon::IString* tgHandOutString(const std::string& text, bool emptyIsNull = false)
{
    if (emptyIsNull && text.empty())
        return nullptr;
    tgCommon::IString* out = new tgCommon::StringImp(text.c_str());
    out->addRef();
    return out;
}

}  // namespace tgDMFileSys
