// The interfaces of change-management plug-ins: the change manager creates
// a tracking plug-in (ITracking) and an export plug-in (IExport) through the
// plug-in manager and delegates the recording and the export of changes to
// them. Failures are thrown.
#pragma once

#include "IBase.h"

namespace Tesselgrid_4 {
class tgString;
class tgCMProtocol;
class tgCMProtocolArray;
class tgChangeSetBase;
}  // namespace Tesselgrid_4

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_ITracking = {
    {0xfa, 0x48, 0xe4, 0x28, 0x24, 0xf4, 0xdb, 0x11, 0x83, 0x14, 0x08, 0x00, 0x20, 0x0c, 0x9a, 0x66}};
inline constexpr tgCommon::Guid IID_IExport = {
    {0xfb, 0x48, 0xe4, 0x28, 0x24, 0xf4, 0xdb, 0x11, 0x83, 0x14, 0x08, 0x00, 0x20, 0x0c, 0x9a, 0x66}};
inline constexpr tgCommon::Guid IID_ITrackingIter = {
    {0x1c, 0x66, 0x46, 0x0d, 0x5a, 0xf4, 0xdb, 0x11, 0x83, 0x14, 0x08, 0x00, 0x20, 0x0c, 0x9a, 0x66}};
inline constexpr tgCommon::Guid IID_IExportIter = {
    {0x1d, 0x66, 0x46, 0x0d, 0x5a, 0xf4, 0xdb, 0x11, 0x83, 0x14, 0x08, 0x00, 0x20, 0x0c, 0x9a, 0x66}};

// What tracking and export plug-ins have in common. It has no identifier of
// its own: a plug-in is asked for ITracking or IExport.
class ICMPlugInBase : public tgCommon::IBase {
public:
    // Prepares the plug-in once after creation.
    virtual void init() = 0;
    // Fills protocols with the protocols the plug-in offers.
    virtual void getProtocols(Tesselgrid_4::tgCMProtocolArray& protocols) const = 0;
    // Selects one of the offered protocols.
    virtual void setProtocol(const Tesselgrid_4::tgCMProtocol& protocol) = 0;
    // The change set is gone; a plug-in that still refers to it forgets it.
    virtual void discardChangeSet(Tesselgrid_4::tgChangeSetBase* changeSet) = 0;
};

class ITracking : public ICMPlugInBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_ITracking || tgCommon::IBase::hasIid(iid);
    }

    // Brackets one period of tracking under a name (read, not kept).
    virtual void beginTracking(const Tesselgrid_4::tgString& name) = 0;
    virtual void endTracking() = 0;
};

class IExport : public ICMPlugInBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IExport || tgCommon::IBase::hasIid(iid);
    }

    virtual void exportFull(Tesselgrid_4::tgChangeSetBase* changeSet) = 0;
    virtual void exportIncr(Tesselgrid_4::tgChangeSetBase* changeSet) = 0;
};

typedef tgCommon::IIter<ITracking*, IID_ITrackingIter> ITrackingIter;
typedef tgCommon::IIter<IExport*, IID_IExportIter> IExportIter;

}  // namespace tgPlugIn
