#pragma once

#include <cstdint>

#include "IBase.h"

namespace tgCommon {

// Reference counting and interface lookup for a component that exposes the
// interface I. The count starts at 0; the creator takes the first reference.
// queryInterface answers for every identifier I::hasIid() accepts (its own,
// its bases' and IID_IBase) with cNoInterface for anything else.
template <class I>
class PlugInBase : public I {
public:
    PlugInBase() : m_refCount(0) {}
    ~PlugInBase() override {}

    IBase::Status queryInterface(const Guid& iid, void** out) override
    {
        if (I::hasIid(iid)) {
            *out = static_cast<I*>(this);
            this->addRef();
            return IBase::cOK;
        }
        *out = nullptr;
        return IBase::cNoInterface;
    }

    // Returns the count before; adds 1 unless counting is disabled.
    uint64_t addRef() override
    {
        uint64_t count = m_refCount;
        if (!IBase::s_refCountDisabled)
            ++m_refCount;
        return count;
    }

    // Returns the count after; deletes the object at 0. While counting is
    // disabled the count is returned unchanged and nothing is deleted.
    uint64_t release() override
    {
        if (IBase::s_refCountDisabled)
            return m_refCount;
        if (--m_refCount == 0) {
            delete this;
            return 0;
        }
        return m_refCount;
    }

    uint64_t getRefCount() override { return 1; }

protected:
    uint64_t m_refCount;
};

}  // namespace tgCommon
