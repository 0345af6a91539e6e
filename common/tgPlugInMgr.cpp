#include "tgPlugInMgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FactoryBase.h"
#include "IException.h"
#include "InstallDir.h"
#include "SharedLib.h"
#include "tgPlugInError.h"

namespace tgCommon {

namespace {

[[noreturn]] void fail(IBase::Status status, const std::string& msg)
{
    throw tgPlugInError(status, msg.c_str());
}

char* copyKey(const char* classId)
{
    size_t n = std::strlen(classId) + 1;
    char* key = new char[n];
    std::memcpy(key, classId, n);
    return key;
}

}  // namespace

tgPlugInMgr::tgPlugInMgr() : m_table(2048, 2048) {}

tgPlugInMgr::~tgPlugInMgr()
{
    for (HashTableIter<const char*, IBase*> it(&m_table, 0); !it.isAtEnd(); ++it)
        delete[] const_cast<char*>(it.getKey());
}

tgPlugInMgr* tgPlugInMgr::getPlugInMgr()
{
    static tgPlugInMgr manager;
    return &manager;
}

const char* tgPlugInMgr::getPlugInSearchPath() const
{
    // Read once per process; a function-local static guards concurrent first
    // use.
    static const std::string path = [] {
        const char* value = std::getenv("TG_PLUGIN_PATH");
        return std::string(value ? value : "");
    }();
    return path.c_str();
}

const char* tgPlugInMgr::getPlugInDir()
{
    static const std::string plugInDir = std::string(InstallDir::getDataDir()) + InstallDir::dirSep + "plugins";
    return plugInDir.c_str();
}

void tgPlugInMgr::createInstance(const char* classId, IBase* outer, const Guid& iid, void** out)
{
    IFactory* factory = nullptr;
    getClassFactory(classId, IID_IFactory, reinterpret_cast<void**>(&factory));

    // Every failure below gives the factory reference back, and the new
    // component when one was made.
    IBase::Status status;
    try {
        status = factory->createInstance(outer, iid, out);
    } catch (...) {
        factory->release();
        throw;
    }
    if (status != IBase::cOK || !*out) {
        factory->release();
        fail(status != IBase::cOK ? status : IBase::cFail,
             std::string("Could not create a new '") + classId + "' plug-in instance.");
    }
    IBase* component = static_cast<IBase*>(*out);
    try {
        checkCompatibility(component, classId);
    } catch (...) {
        *out = nullptr;
        component->release();
        factory->release();
        throw;
    }
    factory->release();
}

void tgPlugInMgr::getClassFactory(const char* classId, const Guid& iid, void** out)
{
    *out = nullptr;
    PlugInTable::Rec* rec;
    if (m_table.findIndex(classId, &rec) != m_table.getCapacity()) {
        if (rec->value->queryInterface(iid, out) != IBase::cOK) {
            *out = nullptr;
            fail(IBase::cNoInterface, std::string("Factory for class ID '") + classId +
                                          "' does not match the required interface.");
        }
        return;
    }

    PlugInLib lib(classId);
    std::string name;
    lib.getName(name);
    GetClassObjectEntry entry = reinterpret_cast<GetClassObjectEntry>(lib.getSymbol("getClassObject"));
    if (!entry)
        fail(IBase::cSymbolNotFound,
             "Shared library '" + name + "' does not contain the \"getClassObject\" symbol.");

    const char* actualClassId = lib.getActualClassId();
    IBase::Status status = entry(actualClassId, iid, out);
    if (status != IBase::cOK) {
        *out = nullptr;
        fail(status, "Library '" + name + "' does not support the interface for class ID '" +
                         actualClassId + "'.");
    }
    if (!*out)
        fail(IBase::cFail, "Library '" + name +
                               "' could not create an instance of the factory for class ID '" +
                               actualClassId + "'.");
    m_table.insert(copyKey(classId), static_cast<IBase*>(*out));
}

void tgPlugInMgr::registerFactory(const char* classId, IFactory* factory)
{
    PlugInTable& table = getPlugInMgr()->m_table;
    if (table.findIndex(classId, nullptr) != table.getCapacity())
        fail(IBase::cFail, std::string("A factory for classId '") + classId + "' is already registered.");
    table.insert(copyKey(classId), factory);
}

void tgPlugInMgr::revokeFactory(const char* classId)
{
    PlugInTable& table = getPlugInMgr()->m_table;
    PlugInTable::Rec* rec;
    if (table.findIndex(classId, &rec) == table.getCapacity())
        fail(IBase::cFail, std::string("No factory for classId '") + classId + "' is registered");
    const char* key = rec->key;
    table.remove(classId);
    delete[] const_cast<char*>(key);
}

void tgPlugInMgr::checkCompatibility(IBase* component, const char* classId) const
{
    ICompatibility* compat = nullptr;
    if (component->queryInterface(IID_ICompatibility, reinterpret_cast<void**>(&compat)) != IBase::cOK ||
        !compat)
        return;
    bool valid;
    try {
        valid = compat->validate();
    } catch (const IException& e) {
        char id[32];
        std::snprintf(id, sizeof id, " error %u: ", static_cast<unsigned>(e.getMsgId()));
        const char* text = e.getMsg();
        std::string msg = std::string("Plug-in ") + classId + id + (text ? text : "");
        compat->release();
        fail(IBase::cIncompatible, msg);
    } catch (...) {
        compat->release();
        throw;
    }
    compat->release();
    if (!valid)
        fail(IBase::cIncompatible, std::string("Plug-in '") + classId + "' requires a newer version of TG.");
}

}  // namespace tgCommon
