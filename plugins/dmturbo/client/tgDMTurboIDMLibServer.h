// The interfaces of library servers as a program sees them: a proxy of one
// server, and the process-wide manager (class "tgDMTurboLibServerMgr") that
// finds, connects to and starts servers.
#pragma once
#include <cstdint>

#include "IBase.h"

namespace tgDMTurbo {

inline constexpr tgCommon::Guid IID_IDMLibServer = {
    {0x65, 0x35, 0x1F, 0xBE, 0x38, 0xC6, 0x3C, 0x4A, 0xAB, 0x57, 0x23, 0xD5, 0x7B, 0x9C, 0x69, 0x28}};
inline constexpr tgCommon::Guid IID_IDMLibServerMgr = {
    {0x77, 0xC6, 0x7E, 0x0E, 0x4C, 0x9F, 0x9C, 0x41, 0xA2, 0x1A, 0x91, 0x1F, 0xBE, 0xC3, 0xF1, 0x6D}};

class IDMLibServer : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid) { return iid == IID_IDMLibServer || IBase::hasIid(iid); }
    static const tgCommon::Guid& getId() { return IID_IDMLibServer; }

    // Connects to the server and checks its version: true when usable.
    virtual bool init(const char* host, uint32_t port) = 0;
    // Asks the server to serve the library in libPath (known to the server
    // as serverLibPath): true when it does.
    virtual bool serveLib(const char* libPath, const char* serverLibPath) = 0;
    // Stops the server: true when its port no longer answers.
    virtual bool requestStop() = 0;
    // Pings the server, taking its log file name and verbosity.
    virtual bool isActive() = 0;
    virtual uint32_t getOpenLibCount() = 0;
    virtual uint32_t getVerbosity() = 0;
    virtual uint32_t getPortNum() = 0;
    virtual const char* getHostName() = 0;
    virtual const char* getLogFileName() = 0;
};

class IDMLibServerMgr : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid) { return iid == IID_IDMLibServerMgr || IBase::hasIid(iid); }
    static const tgCommon::Guid& getId() { return IID_IDMLibServerMgr; }

    // The proxy of the server at host and port, with one reference for the
    // caller; false (and null) when it cannot be reached.
    virtual bool find(const char* host, uint32_t port, IDMLibServer*& server) = 0;
    // Starts a server on a port of this host.
    virtual void start(uint32_t port, uint32_t verbosity, const char* logFile) = 0;
    virtual const char* getHostName() = 0;
};

}  // namespace tgDMTurbo
