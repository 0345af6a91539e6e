#include "PlugInDef.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "tgPlugInError.h"
#include "tgPlugInMgr.h"

namespace tgCommon {

namespace {

bool canOpen(const std::string& file)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace

PlugInDef::PlugInDef(const std::string& classId) : m_classId(classId)
{
    findPlugInFile(classId, m_plugInFile);
}

void PlugInDef::findPlugInFile(const std::string& classId, std::string& file)
{
    const std::string fileName = classId + tgPlugInMgr::getPlugInExt();
    const std::string path = tgPlugInMgr::getPlugInMgr()->getPlugInSearchPath();
    std::string::size_type start = 0;
    while (start < path.size()) {
        std::string::size_type colon = path.find(':', start);
        if (colon == std::string::npos)
            colon = path.size();
        if (colon > start) {
            std::string candidate = path.substr(start, colon - start) + "/" + fileName;
            if (canOpen(candidate)) {
                file = candidate;
                return;
            }
        }
        start = colon + 1;
    }
    file = std::string(tgPlugInMgr::getPlugInDir()) + "/" + fileName;
}

void PlugInDef::load()
{
    PlugInParser parser(*this);
    parser.parse(m_plugInFile.c_str());
    if (m_attrs.count("lib") == 0 && m_attrs.count("treatAs") == 0) {
        std::string msg = "The plug-in file \"" + m_plugInFile + "\" does not specify the 'lib' attribute.";
        throw tgPlugInError(IBase::cPlugInFileError, msg.c_str());
    }
}

bool PlugInDef::getAttrValue(const std::string& name, std::string& value) const
{
    auto it = m_attrs.find(name);
    if (it == m_attrs.end())
        return false;
    value = it->second;
    return true;
}

void PlugInDef::setAttrValue(const std::string& name, const std::string& value)
{
    m_attrs.emplace(name, value);
}

void PlugInParser::error(ErrorCode code)
{
    if (code == cOpenError) {
        const std::string path = tgPlugInMgr::getPlugInMgr()->getPlugInSearchPath();
        std::string msg;
        if (!path.empty()) {
            std::string file = m_def.getPlugInFile();
            std::string::size_type slash = file.rfind('/');
            if (slash != std::string::npos)
                file.erase(0, slash + 1);
            msg = "Plug-in file '" + file + "', using plug-in search path '" + path + "'.";
        } else {
            msg = "Plug-in file " + m_def.getPlugInFile();
        }
        throw tgPlugInError(IBase::cPlugInFileNotFound, msg.c_str());
    }
    throw tgPlugInError(IBase::cPlugInFileError, m_def.getPlugInFile().c_str());
}

void PlugInParser::beginOpenTag(const XmlValue& name)
{
    if (name == "plugin")
        m_inPlugIn = true;
}

void PlugInParser::closeTag(const XmlValue& name)
{
    if (name == "plugin")
        m_inPlugIn = false;
}

void PlugInParser::attribute(const XmlValue& name, const XmlValue& value)
{
    if (!m_inPlugIn)
        return;
    if (name.length() > maxAttrLength || value.length() > maxAttrLength) {
        std::string shown(name.str(), std::min<int32_t>(name.length(), 64));
        std::string msg = "The plug-in file \"" + m_def.getPlugInFile() + "\" has a '" + shown + "' attribute of " +
                          std::to_string(std::max(name.length(), value.length())) + " bytes; at most " +
                          std::to_string(maxAttrLength) + " are allowed.";
        throw tgPlugInError(IBase::cPlugInFileError, msg.c_str());
    }
    m_def.setAttrValue(std::string(name.str(), name.length()), std::string(value.str(), value.length()));
}

}  // namespace tgCommon
