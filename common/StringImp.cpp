#include "StringImp.h"

namespace tgCommon {

IBase::Status StringImp::queryInterface(const Guid& iid, void** out)
{
    if (IString::hasIid(iid)) {
        *out = static_cast<IString*>(this);
        addRef();
        return cOK;
    }
    *out = nullptr;
    return cNoInterface;
}

uint64_t StringImp::addRef()
{
    return m_refCount++;
}

uint64_t StringImp::release()
{
    uint64_t count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

}  // namespace tgCommon
