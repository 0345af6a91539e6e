#include "tgVCVersion.h"

#include "IException.h"
#include "IVersion.h"
#include "IVersionControl.h"
#include "tgLib.h"
#include "tgName.h"
#include "tgNativeNS.h"
#include "tgPlugInMgr.h"
#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

void assignText(tgString& out, const tgCommon::SPtr<tgCommon::IString>& s) { out = s && s->str() ? s->str() : ""; }

tgCommon::IBase* takeRef(tgCommon::IBase* p)
{
    if (p)
        p->addRef();
    return p;
}

}  // namespace

// ---------------------------------------------------------------- tgVCVersion

tgVCVersion::tgVCVersion(tgPlugIn::IVersion* v) : version(v)
{
    if (version)
        version->addRef();
}

tgVCVersion::tgVCVersion(const tgString& vcSystemName, const tgString& displayName) : version(nullptr)
{
    setDisplayName(vcSystemName, displayName);
}

tgVCVersion::tgVCVersion(const tgVCVersion& other) : tgVCVersion(other.version) {}

tgVCVersion& tgVCVersion::operator=(const tgVCVersion& other)
{
    if (this != &other) {
        if (other.version)
            other.version->addRef();
        if (version)
            version->release();
        version = other.version;
    }
    return *this;
}

tgVCVersion::~tgVCVersion()
{
    if (version)
        version->release();
}

void tgVCVersion::setDisplayName(const tgString& vcSystemName, const tgString& displayName)
{
    if (version)
        version->release();
    version = nullptr;
    try {
        void* out = nullptr;
        tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(vcSystemName, nullptr, tgPlugIn::IID_IVCPlugIn, &out);
        tgCommon::SPtr<tgPlugIn::IVCPlugIn> plugIn(static_cast<tgPlugIn::IVCPlugIn*>(out));
        static_cast<tgPlugIn::IVCPlugIn*>(out)->release();
        tgPlugIn::IVersion* v = nullptr;
        plugIn->newVersionObject(v, displayName);
        version = v;
    } catch (const tgCommon::IException&) {
        version = nullptr;
    }
}

void tgVCVersion::getVCSystemName(tgString& name) const
{
    if (version)
        assignText(name, version->getVCSystemName());
    else
        name = "";
}

void tgVCVersion::getDisplayName(tgString& name) const
{
    if (version)
        assignText(name, version->getDisplayName());
    else
        name = "";
}

tgVersionComp tgVCVersion::compare(const tgVCVersion& other) const
{
    if (!version && !other.version)
        return tgcVersionCompEqual;
    if (!version || !other.version)
        return tgcVersionCompIncompatable;
    return static_cast<tgVersionCompEnum>(version->compare(other.version));
}

// ---------------------------------------------------------------- iterators

tgDMPlugInIterRef::tgDMPlugInIterRef(tgCommon::IBase* pluginIter) : iter(takeRef(pluginIter)) {}

tgDMPlugInIterRef::tgDMPlugInIterRef(const tgDMPlugInIterRef& other) : iter(takeRef(other.iter)) {}

tgDMPlugInIterRef& tgDMPlugInIterRef::operator=(const tgDMPlugInIterRef& other)
{
    if (this != &other) {
        tgCommon::IBase* held = takeRef(other.iter);
        if (iter)
            iter->release();
        iter = held;
    }
    return *this;
}

tgDMPlugInIterRef::~tgDMPlugInIterRef()
{
    if (iter)
        iter->release();
}

tgVCVersion tgVCVersionIter::getNext()
{
    if (!iter)
        return tgVCVersion();
    tgPlugIn::IVersion* v = nullptr;
    static_cast<tgPlugIn::IVersionIter*>(iter)->next(v);
    tgVCVersion result(v);
    if (v)
        v->release();
    return result;
}

void tgVCVersionIter::reset()
{
    if (iter)
        static_cast<tgPlugIn::IVersionIter*>(iter)->reset();
}

// ---------------------------------------------------------------- tgVCSystem

namespace {

class tgVCSystemPvt : public tgVCSystem {
public:
    explicit tgVCSystemPvt(tgPlugIn::IVCSystem* s) : system(s) {}

    void getName(tgString& name) const override { assignText(name, system->getName()); }
    bool testCapability(tgVCCap cap) const override { return system->testCapability(tgVCCapEnum(cap)); }
    bool getControlledLibs(tgLibArray& libs) const override
    {
        if (!system->testCapability(tgcSupportsGetControlledLibsVCCap))
            return false;
        try {
            tgPlugIn::IDMLibIter* raw = nullptr;
            system->getControlledLibs(raw);
            tgCommon::SPtr<tgPlugIn::IDMLibIter> iter(raw);
            if (raw)
                raw->release();
            static const tgNativeNS ns;
            tgPlugIn::IDMLib* lib = nullptr;
            while (iter && iter->next(lib)) {
                tgCommon::SPtr<tgPlugIn::IDMLib> held(lib);
                if (lib)
                    lib->release();
                tgCommon::SPtr<tgCommon::IString> name = held ? held->getLibName() : nullptr;
                libs.append(name && name->str() ? tgLib::find(tgScalarName(ns, name->str())) : nullptr);
            }
        } catch (const tgCommon::IException&) {
            return false;
        }
        return libs.getNumElements() != 0;
    }

private:
    tgCommon::SPtr<tgPlugIn::IVCSystem> system;
};

}  // namespace

tgVCSystem::~tgVCSystem() {}

void tgVCSystem::destroy() { delete this; }

tgVCSystem* tgVCSystem::get(const tgString& name)
{
    try {
        void* out = nullptr;
        tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(name, nullptr, tgPlugIn::IID_IVCSystem, &out);
        tgVCSystemPvt* s = new tgVCSystemPvt(static_cast<tgPlugIn::IVCSystem*>(out));
        static_cast<tgPlugIn::IVCSystem*>(out)->release();
        return s;
    } catch (const tgCommon::IException&) {
        return nullptr;
    }
}

}  // namespace Tesselgrid_4
