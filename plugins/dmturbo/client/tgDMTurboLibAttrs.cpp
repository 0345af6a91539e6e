#include "tgDMTurboLibAttrs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "ArrayIter.h"
#include "DMObject.h"
#include "IException.h"
#include "IVersionControl.h"
#include "XmlWriter.h"
#include "tgDMTurboComponents.h"
#include "tgDMTurboException.h"
#include "tgDMTurboReplaceFile.h"
#include "tgException.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"

namespace tgDMTurbo {

namespace {

typedef tgCommon::ArrayIter<tgPlugIn::IAttrIter, tgCommon::SPtr<tgPlugIn::IAttr>> AttrArray;

long number(const std::string& value)
{
    return strtol(value.c_str(), nullptr, 10);
}

template <class F>
void forEach(tgPlugIn::IAttrIter* attrs, F&& f)
{
    if (!attrs)
        return;
    attrs->reset();
    tgPlugIn::IAttr* attr = nullptr;
    while (attrs->next(attr)) {
        tgCommon::SPtr<tgPlugIn::IAttr> held = adopt(attr);
        if (held)
            f(textOf(held->getName()), textOf(held->getValue()));
    }
    attrs->reset();
}

// The kit's own version-control class, and those the library layer's
// setting TG_DM_VC_SYSTEMS lists (colon-separated class identifiers).
bool isAllowedVCSystem(const std::string& classId)
{
    if (classId.empty())
        return false;
    if (classId == LibAttrs::kitVCSystem)
        return true;
    const char* setting = secure_getenv("TG_DM_VC_SYSTEMS");
    const std::string list = setting ? setting : "";
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (list.compare(start, end - start, classId) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A log file name names a file of the directory the server starts in: no
// directory part, and not one of the hidden files that programs read at
// start-up.
bool isPlainLogName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name[0] != '.';
}

}  // namespace

void LibAttrs::init(const std::string& libName, const std::string& libPath, tgPlugIn::IDMAccess* access,
                    tgPlugIn::IAttrIter* attrs, tgCommon::IBase* outer)
{
    m_libName = libName;
    m_libPath = libPath;
    m_access = access;
    m_outer = outer;
    serverInfo.libPath = libPath;
    std::string vcClass;
    long maxFiles = maxFilesPerDataDir;
    forEach(attrs, [&](const std::string& name, const std::string& value) {
        if (name == serverHostNameAttr) {
            serverInfo.hostName = value;
            serverInfo.hostNameIsDefault = 0;
        } else if (name == serverLogFileNameAttr) {
            if (isPlainLogName(value))
                logFileName = value;
            else
                m_warnings.push_back("The server log file name \"" + value +
                                     "\" is not a plain file name; \"" + defaultLogFileName + "\" is used.");
        } else if (name == serverLogVerbosityAttr) {
            logVerbosity = static_cast<int32_t>(number(value));
        } else if (name == serverPortNumAttr) {
            serverInfo.portNum = static_cast<uint32_t>(number(value));
            serverInfo.portNumIsDefault = 0;
        } else if (name == serverLibPathAttr) {
            serverInfo.libPath = value;
        } else if (name == maxFilesPerDataDirAttr) {
            maxFiles = number(value);
        } else if (name == vcSystemAttr) {
            vcClass = value;
        } else if (name == libReadOnlyAttr) {
            libReadOnly = strcasecmp(value.c_str(), "Yes") == 0;
        }
    });
    // Data paths divide by this value.
    if (maxFiles < 1 || maxFiles > INT_MAX)
        throw Tesselgrid_4::tgError(36, static_cast<int>(maxFiles < INT_MIN ? INT_MIN : maxFiles > INT_MAX ? INT_MAX : maxFiles),
                                    maxFilesPerDataDirAttr, 1, INT_MAX);
    maxFilesPerDataDir = static_cast<uint32_t>(maxFiles);
    if (!vcClass.empty())
        attachVersionControl(vcClass, attrs);
}

void LibAttrs::attachVersionControl(const std::string& classId, tgPlugIn::IAttrIter* attrs)
{
    m_vcPlugIn = nullptr;
    if (!isAllowedVCSystem(classId)) {
        m_warnings.push_back("The version-control system \"" + classId +
                             "\" is not among the allowed ones (TG_DM_VC_SYSTEMS); the library is not version controlled.");
        return;
    }
    try {
        void* out = nullptr;
        tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(classId.c_str(), m_outer, tgCommon::IID_IBase, &out);
        if (!out)
            return;
        m_vcPlugIn = adopt(static_cast<tgCommon::IBase*>(out));
        auto vc = queryOrFail<tgPlugIn::IVCPlugIn>(m_vcPlugIn.get(), tgPlugIn::IID_IVCPlugIn);
        if (!vc->init("tgDMTurbo", m_libName.c_str(), m_access, attrs))
            m_vcPlugIn = nullptr;
    } catch (const tgCommon::IException&) {
        m_vcPlugIn = nullptr;
    }
}

bool LibAttrs::vcSystemName(std::string& name)
{
    auto control = queryOrFail<tgPlugIn::IVersionControl>(m_vcPlugIn.get(), tgPlugIn::IID_IVersionControl);
    tgPlugIn::IVCSystem* system = nullptr;
    control->getVCSystem(system);
    tgCommon::SPtr<tgPlugIn::IVCSystem> held = adopt(system);
    name = held ? textOf(held->getName()) : "";
    return bool(held);
}

void LibAttrs::getAttributes(tgPlugIn::IAttrIter*& out, bool onlySet)
{
    auto* attrs = new AttrArray(8);
    tgCommon::SPtr<tgPlugIn::IAttrIter> holder(attrs);
    auto add = [&](const char* name, const std::string& value) {
        attrs->add(new tgPlugIn::DMAttr(name, value.c_str()));
    };
    add(libReadOnlyAttr, libReadOnly ? "Yes" : "No");
    if (!onlySet || !serverInfo.hostNameIsDefault)
        add(serverHostNameAttr, serverInfo.hostName);
    if (!onlySet || !serverInfo.portNumIsDefault)
        add(serverPortNumAttr,
            std::to_string(serverInfo.portNum == 0xFFFFFFFF ? cDefaultServerPort : serverInfo.portNum));
    add(serverLibPathAttr, serverInfo.libPath);
    add(serverLogVerbosityAttr, std::to_string(logVerbosity));
    add(maxFilesPerDataDirAttr, std::to_string(maxFilesPerDataDir));
    if (m_vcPlugIn) {
        try {
            std::string name;
            vcSystemName(name);
            add(vcSystemAttr, name);
            auto vc = queryOrFail<tgPlugIn::IVCPlugIn>(m_vcPlugIn.get(), tgPlugIn::IID_IVCPlugIn);
            tgPlugIn::IAttrIter* own = nullptr;
            vc->getAttributes(own);
            tgCommon::SPtr<tgPlugIn::IAttrIter> ownHeld = adopt(own);
            forEach(own, [&](const std::string& n, const std::string& v) { add(n.c_str(), v); });
        } catch (const tgCommon::IPlugInException&) {
            // The version-control part ends here; what was gathered stays.
        }
    }
    out = attrs;
    out->addRef();
}

void LibAttrs::setAttributes(tgPlugIn::IAttrIter* attrs)
{
    std::string vcClass;
    bool vcGiven = false;
    forEach(attrs, [&](const std::string& name, const std::string& value) {
        if ((name == serverHostNameAttr && value != serverInfo.hostName) ||
            (name == serverLibPathAttr && value != serverInfo.libPath) ||
            (name == serverLogFileNameAttr && value != logFileName) ||
            (name == serverLogVerbosityAttr && number(value) != logVerbosity) ||
            (name == serverPortNumAttr && number(value) != static_cast<long>(serverInfo.portNum)))
            throw Error(tgcTurboAttrFixed, name.c_str());
        if (name == vcSystemAttr) {
            std::string current;
            if (m_vcPlugIn && vcSystemName(current) && current != value)
                throw Error(tgcTurboVCSystemFixed);
            vcClass = value;
            vcGiven = true;
        } else if (name == libReadOnlyAttr) {
            libReadOnly = strcasecmp(value.c_str(), "Yes") == 0;
        }
    });
    if (vcGiven) {
        attachVersionControl(vcClass, attrs);
    } else if (m_vcPlugIn) {
        queryOrFail<tgPlugIn::IVCPlugIn>(m_vcPlugIn.get(), tgPlugIn::IID_IVCPlugIn)->setAttributes(attrs);
    }
    createAttrFile();
}

void LibAttrs::createAttrFile()
{
    std::string path = m_libPath + "/" + plugInFileName;
    std::string temp;
    int fd = openReplacement(path, temp, 0666);
    if (fd < 0)
        throw Error(tgcTurboCannotCreateFile, plugInFileName, m_libPath.c_str());
    close(fd);
    tgPlugIn::IAttrIter* attrs = nullptr;
    getAttributes(attrs, true);
    tgCommon::SPtr<tgPlugIn::IAttrIter> held = adopt(attrs);
    try {
        tgCommon::XmlWriter writer(temp.c_str());
        writer.beginOpenTag(libraryKeyWord);
        writer.attribute(dmSystemKeyWord, "tgDMTurbo");
        writer.endOpenTag();
        writer.beginOpenTag("tgDMTurbo");
        forEach(attrs, [&](const std::string& name, const std::string& value) {
            writer.attribute(name.c_str(), value.c_str());
        });
        writer.closeTag("tgDMTurbo");
        writer.closeTag(libraryKeyWord);
        writer.close();
    } catch (const tgCommon::tgPlugInError&) {
        unlink(temp.c_str());
        throw Error(tgcTurboCannotCreateFile, plugInFileName, m_libPath.c_str());
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        throw Error(tgcTurboCannotCreateFile, plugInFileName, m_libPath.c_str());
    }
}

tgCommon::IBase::Status LibAttrs::queryVersionControl(const tgCommon::Guid& iid, void** out)
{
    *out = nullptr;
    return m_vcPlugIn ? m_vcPlugIn->queryInterface(iid, out) : tgCommon::IBase::cNoInterface;
}

}  // namespace tgDMTurbo
