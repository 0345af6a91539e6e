// The attributes of a library kept by the client/server back end: where its
// server runs, how a server started for it logs, how many files go into one
// data directory, whether it is read-only and which version-control system
// watches it. They come from the library description file at init, can be
// read and (in part) changed later, and are written back to the library's
// ".tglib".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "IDMObject.h"
#include "SPtr.h"
#include "tgDMTurboServerXml.h"

namespace tgPlugIn {
class IDMAccess;
}

namespace tgDMTurbo {

class LibAttrs {
public:
    static constexpr const char* libReadOnlyAttr = "libReadOnly";
    static constexpr const char* serverHostNameAttr = "serverHostName";
    static constexpr const char* serverPortNumAttr = "serverPortNum";
    static constexpr const char* serverLibPathAttr = "serverLibPath";
    static constexpr const char* serverLogFileNameAttr = "serverLogFileName";
    static constexpr const char* serverLogVerbosityAttr = "serverLogVerbosity";
    static constexpr const char* maxFilesPerDataDirAttr = "maxFilesPerDataDir";
    static constexpr const char* vcSystemAttr = "VCSystem";
    static constexpr const char* plugInFileName = ".tglib";
    static constexpr const char* libraryKeyWord = "Library";
    static constexpr const char* dmSystemKeyWord = "DMSystem";
    static constexpr const char* defaultLogFileName = "server.slog";
    // The kit's version-control class, always allowed; TG_DM_VC_SYSTEMS
    // (colon-separated class identifiers) allows others.
    static constexpr const char* kitVCSystem = "tgVCSample";

    // Records the library and applies attrs (may be null); attaches the
    // version-control plug-in when one is named, aggregated under outer. A
    // files-per-directory value below 1 is refused with base error 36.
    void init(const std::string& libName, const std::string& libPath, tgPlugIn::IDMAccess* access,
              tgPlugIn::IAttrIter* attrs, tgCommon::IBase* outer);
    // A new iterator (one reference for the caller); with onlySet the host
    // and port only when they were given.
    void getAttributes(tgPlugIn::IAttrIter*& out, bool onlySet);
    // Checks and applies attributes, then rewrites the attribute file. 8015
    // for a server attribute given another value, 8014 for another
    // version-control system.
    void setAttributes(tgPlugIn::IAttrIter* attrs);
    // Writes libPath/.tglib (8016 when it cannot), replacing it as a whole.
    void createAttrFile();

    // Passes an interface request to the attached version-control plug-in.
    tgCommon::IBase::Status queryVersionControl(const tgCommon::Guid& iid, void** out);
    bool hasVersionControl() const { return bool(m_vcPlugIn); }
    void releaseVersionControl() { m_vcPlugIn = nullptr; }

    // Notes made while attributes were applied (an attribute that was not
    // taken), for the application's message sink.
    std::vector<std::string>& getWarnings() { return m_warnings; }

    ServerInfo serverInfo;
    std::string logFileName = defaultLogFileName;
    int32_t logVerbosity = 1;
    uint32_t maxFilesPerDataDir = 10000;
    bool libReadOnly = false;

private:
    void attachVersionControl(const std::string& classId, tgPlugIn::IAttrIter* attrs);
    bool vcSystemName(std::string& name);

    std::string m_libName;
    std::string m_libPath;
    tgPlugIn::IDMAccess* m_access = nullptr;
    tgCommon::IBase* m_outer = nullptr;
    tgCommon::SPtr<tgCommon::IBase> m_vcPlugIn;
    std::vector<std::string> m_warnings;
};

}  // namespace tgDMTurbo
