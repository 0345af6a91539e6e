#pragma once

#include <cstdint>

#include "IBase.h"

namespace tgCommon {

// Implementation base of class factories. Plug-in libraries keep their
// static factories in one process-wide map of named factories, from which
// the library entry getClassObject answers.
class FactoryBase : public IFactory {
public:
    FactoryBase();
    ~FactoryBase() override {}

    // IID_IBase and IID_IFactory; any other identifier gives cFail.
    Status queryInterface(const Guid& iid, void** out) override;
    uint64_t addRef() override;
    uint64_t release() override;
    uint64_t getRefCount() override { return 1; }

    // Enters a factory under a name; a name already present keeps its first
    // factory.
    static void insertFactory(const char* name, FactoryBase* factory);
    // Removes the first entry (in name order) that holds this factory.
    static void eraseFactory(FactoryBase* factory);
    // cFail without touching *out when the name is unknown, otherwise the
    // factory's queryInterface(iid, out).
    static Status getClassObject(const char* name, const Guid& iid, void** out);

protected:
    uint32_t m_refCount;

private:
    struct FactoryMap;
    static FactoryMap* factories;
};

// The static class factory of component class T. Constructed with a name, it
// enters itself in the factory map; it leaves the map when destroyed (at
// library unload).
template <class T>
class Factory : public FactoryBase {
public:
    explicit Factory(const char* name = nullptr)
    {
        if (name)
            insertFactory(name, this);
    }
    ~Factory() override { eraseFactory(this); }

    // Makes a new T (count 0) and queries it for iid; on failure the new
    // object is destroyed and the status returned. The outer object is
    // ignored. A plug-in may specialise this for its own class.
    Status createInstance(IBase* outer, const Guid& iid, void** out) override;
};

template <class T>
IBase::Status Factory<T>::createInstance(IBase* /*outer*/, const Guid& iid, void** out)
{
    T* object = new T;
    Status status = object->queryInterface(iid, out);
    if (status != cOK) {
        delete object;
        return status;
    }
    return cOK;
}

// Signature of the unmangled library entry "getClassObject".
typedef IBase::Status (*GetClassObjectEntry)(const char* classId, const Guid& iid, void** out);

}  // namespace tgCommon

// Defines the exported entry getClassObject of a plug-in library so that it
// answers from the process-wide factory map.
#define TG_DEFINE_GET_CLASS_OBJECT()                                                       \
    extern "C" __attribute__((visibility("default"))) tgCommon::IBase::Status             \
    getClassObject(const char* classId, const tgCommon::Guid& iid, void** out)             \
    {                                                                                      \
        return tgCommon::FactoryBase::getClassObject(classId, iid, out);                   \
    }
