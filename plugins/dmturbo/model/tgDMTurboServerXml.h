// Where the server of a library is to be found, and the server description
// file "server.xml" of a library directory through which the server that
// serves the library tells other clients its host and port.
#pragma once
#include <cstdint>
#include <string>

#include "XmlParser.h"

namespace tgDMTurbo {

inline constexpr uint32_t cDefaultServerPort = 55576;

struct ServerInfo {
    // The local host name and the default port, both marked default.
    ServerInfo();
    // The same, serving libPath.
    void reset(const std::string& libPath);

    std::string hostName;
    int32_t hostNameIsDefault;
    std::string libPath;
    uint32_t portNum;
    int32_t portNumIsDefault;
};

class ServerXml : public tgCommon::XmlParser {
public:
    static constexpr const char* fileName = "server.xml";
    static constexpr const char* serverNameAttr = "HostName";
    static constexpr const char* serverPortNumAttr = "PortNumber";
    static constexpr const char* serverLibPathAttr = "LibPath";

    explicit ServerXml(ServerInfo& info) : m_info(info), m_seen(0) {}

    // Reads dir/server.xml into the info when the file exists: true when
    // host, port and library path have all been seen (the seen marks are
    // kept from one load to the next). Malformed XML raises nothing; what was
    // read before the fault counts.
    bool load(const std::string& dir);
    // Writes the info as dir/server.xml, through a new temporary file that
    // replaces the old one, so that a reader never sees half a file. False
    // when it could not be written.
    bool write(const std::string& dir) const;
    // Deletes dir/server.xml when it exists.
    static void remove(const std::string& dir);

    void attribute(const tgCommon::XmlValue& name, const tgCommon::XmlValue& value) override;

private:
    ServerInfo& m_info;
    uint32_t m_seen;
};

}  // namespace tgDMTurbo
