#include "tgLibDefLink.h"

#include "tgDMError.h"
#include "tgLibDefList.h"
#include "tgLibDefListObserver.h"
#include "tgPlugInMgr.h"
#include "tgString.h"

namespace Tesselgrid_4 {

const char* const tgLibDefLink::className = "tgLibDefSystem";

// Function-local so that the references exist before the first use and are
// given back at process end.
tgCommon::SPtr<tgPlugIn::ILibDef>& tgLibDefLink::iLibDef()
{
    static tgCommon::SPtr<tgPlugIn::ILibDef> p;
    return p;
}

tgCommon::SPtr<tgPlugIn::ILibDefAccess>& tgLibDefLink::libDefAccess()
{
    static tgCommon::SPtr<tgPlugIn::ILibDefAccess> p;
    return p;
}

void tgLibDefLink::init()
{
    try {
        iLibDef() = nullptr;
        void* made = nullptr;
        tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(className, nullptr, tgPlugIn::ILibDef::getId(),
                                                               &made);
        // The manager's reference becomes the link's.
        tgPlugIn::ILibDef* plugIn = static_cast<tgPlugIn::ILibDef*>(made);
        iLibDef() = plugIn;
        plugIn->release();
        libDefAccess() = new tgLibDefAccess;
        plugIn->init(libDefAccess().get());
    } catch (const tgCommon::IException& e) {
        throw tgDMError(tgcCannotAccessLibDefPlugIn, className, static_cast<int>(e.getMsgId()),
                        e.getMsg() ? e.getMsg() : "");
    }
}

tgPlugIn::ILibDef* tgLibDefLink::get()
{
    if (!iLibDef())
        init();
    return iLibDef().get();
}

void tgLibDefLink::iException(const tgCommon::IException& e)
{
    iException(e.getMsgId(), tgString(e.getMsg()));
}

void tgLibDefLink::iException(tgUInt4 msgId, const tgString& text)
{
    throw tgDMError(tgcLibDefPlugInException, className, static_cast<int>(msgId), text.getData());
}

void tgLibDefLink::iException(const tgException& e)
{
    iException(e.getMsgId(), e.getMsg());
}

bool tgLibDefLink::hasPath()
{
    return call([](tgPlugIn::ILibDef* p) { return p->hasPath(); });
}

bool tgLibDefLink::hasWritePath()
{
    return call([](tgPlugIn::ILibDef* p) { return p->hasWritePath(); });
}

void tgLibDefLink::getLibPath(const tgLibDef* def, tgString& path)
{
    call([&](tgPlugIn::ILibDef* p) { p->getLibPath(def, path); });
}

void tgLibDefLink::getLibWritePath(const tgLibDef* def, tgString& path)
{
    call([&](tgPlugIn::ILibDef* p) { p->getLibWritePath(def, path); });
}

// ---------------------------------------------------------------- access object

tgLibDefAccess::~tgLibDefAccess() {}

bool tgLibDefAccess::warn(const tgLibDefList* list, const tgString& message)
{
    return tgVersionedObserver<tgLibDefList, 0u>::notifyLoadWarningsObservers(
        const_cast<tgLibDefList*>(list), message, tgcPlugInLibDefListWarningType);
}

tgCommon::IBase::Status tgLibDefAccess::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (tgPlugIn::ILibDefAccess::hasIid(iid)) {
        *out = static_cast<tgPlugIn::ILibDefAccess*>(this);
        addRef();
        return cOK;
    }
    *out = nullptr;
    return cFail;
}

uint64_t tgLibDefAccess::addRef() { return refCount++; }

uint64_t tgLibDefAccess::release()
{
    const tgUInt4 left = --refCount;
    if (left == 0)
        delete this;
    return left;
}

}  // namespace Tesselgrid_4
