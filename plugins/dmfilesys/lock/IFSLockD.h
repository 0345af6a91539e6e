// The client of the lock daemon tgFSLockD, which answers whether a process
// of its host is alive; reached from any file-system back-end component.
// Hosts are C texts; a null or empty host means this host.
#pragma once
#include "IBase.h"

namespace tgPlugIn {
class IPlugInMessage;
}

namespace tgDMFileSys {

// B0850B8C-BD20-40AE-B912-FEB9EA34DCAE
inline constexpr tgCommon::Guid IID_IFSLockD = {
    {0x8c, 0x0b, 0x85, 0xb0, 0x20, 0xbd, 0xae, 0x40, 0xb9, 0x12, 0xfe, 0xb9, 0xea, 0x34, 0xdc, 0xae}};

class IFSLockD : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid) { return iid == IID_IFSLockD || tgCommon::IBase::hasIid(iid); }
    static const tgCommon::Guid& getId() { return IID_IFSLockD; }

    // Starts this host's daemon and waits briefly until it answers.
    virtual void start() = 0;
    // Asks the host's daemon to end.
    virtual void terminate(const char* host) = 0;
    // Whether the host's daemon accepts a connection.
    virtual bool isActive(const char* host) = 0;
    // The version the host's daemon reports (error 9012 when it cannot be
    // reached; 0 when it gives no number).
    virtual unsigned getVersion(const char* host) = 0;
    virtual bool isProcessAlive(unsigned pid, const char* host) = 0;
    // Whether process pid lives on host, connecting within timeout seconds.
    // status becomes 12000 when the host's daemon could not be reached, else
    // 0. Error 9012 when the answer cannot be had.
    virtual bool isProcessAliveWithTimeout(unsigned pid, unsigned& status, const char* host, unsigned timeout) = 0;
    virtual void setPlugInMessage(tgPlugIn::IPlugInMessage* sink) = 0;
};

}  // namespace tgDMFileSys
