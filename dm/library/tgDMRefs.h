// Reference handling with plug-in objects, shared by the library side's
// code that talks to storage plug-ins: taking over the reference an out
// parameter carries, asking an object for an interface (status 2 "No
// Interface" when it refuses), and the text of a string component.
#pragma once
#include "IBase.h"
#include "IString.h"
#include "SPtr.h"
#include "tgPlugInError.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

// Holds p, taking over the one reference it carries.
template <class I>
tgCommon::SPtr<I> tgDMAdopt(I* p)
{
    tgCommon::SPtr<I> held(p);
    if (p)
        p->release();
    return held;
}

// The object as interface I; tgPlugInError status 2 when it refuses.
template <class I>
tgCommon::SPtr<I> tgDMQuery(tgCommon::IBase* obj)
{
    void* out = nullptr;
    if (obj->queryInterface(I::getId(), &out) != tgCommon::IBase::cOK || !out)
        throw tgCommon::tgPlugInError(tgCommon::IBase::cNoInterface, nullptr);
    return tgDMAdopt(static_cast<I*>(out));
}

// The text of a string component, "" for none.
inline const char* tgDMTextOf(const tgCommon::SPtr<tgCommon::IString>& s) { return s && s->str() ? s->str() : ""; }
inline const char* tgDMTextOf(const tgCommon::IString* s) { return s && s->str() ? s->str() : ""; }

// A component counted by itself (count 0 at construction, destroyed at
// the last release, getRefCount 1) that answers queryInterface for the
// identifiers of I and with status 1 ("Fail") for any other.
template <class I>
class tgDMCountedObject : public I {
public:
    tgCommon::IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override
    {
        if (I::hasIid(iid)) {
            *out = static_cast<I*>(this);
            addRef();
            return tgCommon::IBase::cOK;
        }
        *out = nullptr;
        return tgCommon::IBase::cFail;
    }
    uint64_t addRef() override { return static_cast<uint64_t>(refCount++); }
    uint64_t release() override
    {
        const tgInt8 n = --refCount;
        if (n == 0)
            delete this;
        return static_cast<uint64_t>(n);
    }
    uint64_t getRefCount() override { return 1; }

protected:
    tgDMCountedObject() : refCount(0) {}

private:
    tgInt8 refCount;
};

}  // namespace Tesselgrid_4
