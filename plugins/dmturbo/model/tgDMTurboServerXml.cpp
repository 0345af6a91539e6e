#include "tgDMTurboServerXml.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "XmlWriter.h"
#include "tgDMTurboReplaceFile.h"
#include "tgPlugInError.h"
#include "tgSocket.h"
#include "tgString.h"

namespace tgDMTurbo {

namespace {

std::string localHostName()
{
    Tesselgrid_4::tgString name;
    Tesselgrid_4::tgSocket::getHostName(name);
    return static_cast<const char*>(name);
}

}  // namespace

ServerInfo::ServerInfo()
    : hostName(localHostName()), hostNameIsDefault(1), portNum(cDefaultServerPort), portNumIsDefault(1)
{
}

void ServerInfo::reset(const std::string& path)
{
    *this = ServerInfo();
    libPath = path;
}

bool ServerXml::load(const std::string& dir)
{
    std::string path = dir + "/" + fileName;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    parse(path.c_str());
    return m_seen == 7;
}

void ServerXml::attribute(const tgCommon::XmlValue& name, const tgCommon::XmlValue& value)
{
    if (name == serverNameAttr) {
        m_info.hostName = value.str();
        m_info.hostNameIsDefault = 0;
        m_seen |= 1;
    } else if (name == serverPortNumAttr) {
        m_info.portNum = static_cast<uint32_t>(strtol(value.str(), nullptr, 10));
        m_info.portNumIsDefault = 0;
        m_seen |= 2;
    } else if (name == serverLibPathAttr) {
        m_info.libPath = value.str();
        m_seen |= 4;
    }
}

bool ServerXml::write(const std::string& dir) const
{
    std::string path = dir + "/" + fileName;
    std::string temp;
    int fd = openReplacement(path, temp, 0644);
    if (fd < 0)
        return false;
    close(fd);
    try {
        tgCommon::XmlWriter writer(temp.c_str());
        writer.beginOpenTag("Server");
        writer.attribute(serverNameAttr, m_info.hostName.c_str());
        writer.attribute(serverPortNumAttr, std::to_string(m_info.portNum).c_str());
        writer.attribute(serverLibPathAttr, m_info.libPath.c_str());
        writer.closeTag("Server");
        writer.close();
    } catch (const tgCommon::tgPlugInError&) {
        unlink(temp.c_str());
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

void ServerXml::remove(const std::string& dir)
{
    std::string path = dir + "/" + fileName;
    unlink(path.c_str());
}

}  // namespace tgDMTurbo
