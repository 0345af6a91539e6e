#include "FactoryBase.h"

#include <map>
#include <string>

namespace tgCommon {

// std::string orders bytewise as unsigned characters, a shorter name first on
// a common prefix.
struct FactoryBase::FactoryMap : std::map<std::string, FactoryBase*> {};

// Zero-initialised before any static constructor runs, so factories of
// libraries initialised before this one still find it; never freed.
FactoryBase::FactoryMap* FactoryBase::factories = nullptr;

FactoryBase::FactoryBase() : m_refCount(1)
{
    if (!factories)
        factories = new FactoryMap;
}

IBase::Status FactoryBase::queryInterface(const Guid& iid, void** out)
{
    if (IFactory::hasIid(iid)) {
        *out = static_cast<IFactory*>(this);
        addRef();
        return cOK;
    }
    *out = nullptr;
    return cFail;
}

uint64_t FactoryBase::addRef()
{
    return m_refCount++;
}

uint64_t FactoryBase::release()
{
    uint32_t count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

void FactoryBase::insertFactory(const char* name, FactoryBase* factory)
{
    if (!factories)
        factories = new FactoryMap;
    factories->emplace(name, factory);
}

void FactoryBase::eraseFactory(FactoryBase* factory)
{
    if (!factories)
        return;
    for (auto it = factories->begin(); it != factories->end(); ++it) {
        if (it->second == factory) {
            factories->erase(it);
            return;
        }
    }
}

IBase::Status FactoryBase::getClassObject(const char* name, const Guid& iid, void** out)
{
    if (!factories || !name)
        return cFail;
    auto it = factories->find(name);
    if (it == factories->end())
        return cFail;
    return it->second->queryInterface(iid, out);
}

}  // namespace tgCommon
