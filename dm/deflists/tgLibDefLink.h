// The library side's link to the library-definition plug-in (class
// "tgLibDefSystem"), made on the first library-definition operation, and
// the access object handed to that plug-in, whose only call-back reports
// load warnings to the library definition list observers.
#pragma once

#include "IException.h"
#include "ILibDef.h"
#include "SPtr.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgException;
class tgLibDef;
class tgLibDefList;
class tgString;

class __attribute__((visibility("default"))) tgLibDefLink {
public:
    // "tgLibDefSystem".
    static const char* const className;

    // (Re)creates the plug-in and a new access object and hands the plug-in
    // the access object. 3116 when the plug-in cannot be made or refuses
    // init; when making it failed the next use tries again.
    static void init();
    // The plug-in, made first when it is not made yet.
    static tgPlugIn::ILibDef* get();
    // The plug-in and access object held now (null before the first use).
    static tgPlugIn::ILibDef* getILibDef() { return iLibDef().get(); }
    static tgPlugIn::ILibDefAccess* getAccess() { return libDefAccess().get(); }

    // A plug-in failure as tgDMError 3117; never return.
    [[noreturn]] static void iException(const tgCommon::IException& e);
    [[noreturn]] static void iException(tgUInt4 msgId, const tgString& text);
    [[noreturn]] static void iException(const tgException& e);

    // Runs call(plug-in), making the plug-in first when needed; a plug-in
    // failure leaving it becomes 3117, other failures pass unchanged.
    template <class F>
    static auto call(F call) -> decltype(call(static_cast<tgPlugIn::ILibDef*>(nullptr)));

    static bool hasPath();
    static bool hasWritePath();
    static void getLibPath(const tgLibDef* def, tgString& path);
    static void getLibWritePath(const tgLibDef* def, tgString& path);

private:
    static tgCommon::SPtr<tgPlugIn::ILibDef>& iLibDef();
    static tgCommon::SPtr<tgPlugIn::ILibDefAccess>& libDefAccess();
};

template <class F>
auto tgLibDefLink::call(F f) -> decltype(f(static_cast<tgPlugIn::ILibDef*>(nullptr)))
{
    tgPlugIn::ILibDef* plugIn = get();
    try {
        return f(plugIn);
    } catch (const tgCommon::IException& e) {
        iException(e);
    }
}

// The access object: reference-counted, starting at 0.
class __attribute__((visibility("default"))) tgLibDefAccess : public tgPlugIn::ILibDefAccess {
public:
    tgLibDefAccess() : refCount(0) {}
    ~tgLibDefAccess() override;

    // The generation-0 load-warning notification of the list observers
    // (type 2), whatever dispatcher is installed.
    bool warn(const tgLibDefList* list, const tgString& message) override;

    // IBase and this interface; any other identifier answers 1 (fail) and
    // null.
    tgCommon::IBase::Status queryInterface(const tgCommon::Guid& iid, void** out) override;
    uint64_t addRef() override;
    uint64_t release() override;
    uint64_t getRefCount() override { return 1; }

private:
    tgUInt4 refCount;
};

}  // namespace Tesselgrid_4
