#include "tgDMFileSysComp.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArrayIter.h"
#include "FileLocking.h"
#include "IVersionControl.h"
#include "StringImp.h"
#include "XmlWriter.h"
#include "tgDMFileSysError.h"
#include "tgFSDisk.h"
#include "tgPlugInError.h"
#include "tgPlugInMgr.h"

namespace tgDMFileSys {

using tgCommon::SPtr;
using tgPlugIn::IAttr;
using tgPlugIn::IAttrIter;

typedef tgCommon::ArrayIter<IAttrIter, SPtr<IAttr>> AttrArray;

tgCommon::Factory<tgDMFileSysComp> tgDMFileSysComp::factory(tgDMFileSysComp::dmSystemName);
bool tgDMFileSysComp::exitHandlerSetUp = false;

namespace {

bool isYes(const std::string& value)
{
    return value == "Yes" || value == "yes";
}

// Calls visit(name, value) for each attribute of a (possibly null) iterator.
template <class F>
void forEachAttr(IAttrIter* attrs, F visit)
{
    if (!attrs)
        return;
    attrs->reset();
    IAttr* attr = nullptr;
    while (attrs->next(attr)) {
        SPtr<IAttr> held(attr);
        attr->release();
        visit(tgTextOf(held->getName()), tgTextOf(held->getValue()));
    }
}

}  // namespace

tgDMFileSysComp::tgDMFileSysComp()
    : m_readOnly(false), m_nameSpace(tgPlugIn::IDMAccess::cUnixNS), m_refCount(0), m_total(0)
{
    // The process's record serves every library: the host name is looked
    // up once per process, not once per library.
    m_proc = FileLocking::get()->getOwnProc();
    m_proc.setCreationTime(time(nullptr));
    m_hostName = m_proc.getHostName();
}

tgDMFileSysComp::~tgDMFileSysComp()
{
    try {
        if (m_nonShared && !m_libPath.empty())
            exclusiveUnLock(m_libPath);
    } catch (...) {
        // A destructor cannot report; the lock goes at exit.
    }
    m_access = nullptr;
    m_hostSet.clear();
    m_vcPlugIn = nullptr;
}

tgCommon::IBase::Status tgDMFileSysComp::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (iid == tgCommon::IID_IBase || iid == tgPlugIn::IID_ILib) {
        *out = static_cast<tgPlugIn::ILib*>(this);
    } else if (iid == tgPlugIn::IID_ILocking) {
        *out = static_cast<tgPlugIn::ILocking*>(this);
    } else if (iid == tgPlugIn::IID_IDMSystemCaps) {
        *out = static_cast<tgPlugIn::IDMSystemCaps*>(this);
    } else {
        Status status = FileLocking::get()->queryInterface(iid, out);
        if (status != cNoInterface)
            return status;
        if (m_vcPlugIn) {
            status = m_vcPlugIn->queryInterface(iid, out);
            if (status != cNoInterface)
                return status;
        }
        *out = nullptr;
        return cNoInterface;
    }
    addRef();
    return cOK;
}

uint64_t tgDMFileSysComp::addRef()
{
    uint64_t before = m_refCount;
    if (!tgCommon::IBase::s_refCountDisabled)
        ++m_refCount;
    return before;
}

uint64_t tgDMFileSysComp::release()
{
    if (tgCommon::IBase::s_refCountDisabled)
        return m_refCount;
    if (--m_refCount == 0) {
        delete this;
        return 0;
    }
    return m_refCount;
}

void tgDMFileSysComp::loadVCPlugIn(const std::string& name, IAttrIter* attrs)
{
    m_vcPlugIn = nullptr;
    SPtr<tgCommon::IBase> plugIn;
    try {
        void* made = nullptr;
        tgCommon::tgPlugInMgr::getPlugInMgr()->createInstance(name.c_str(), static_cast<tgPlugIn::ILib*>(this),
                                                               tgCommon::IID_IBase, &made);
        plugIn = static_cast<tgCommon::IBase*>(made);
        static_cast<tgCommon::IBase*>(made)->release();
        void* vc = nullptr;
        if (plugIn->queryInterface(tgPlugIn::IID_IVCPlugIn, &vc) != cOK || !vc)
            throw tgCommon::tgPlugInError(cNoInterface, nullptr);
        SPtr<tgPlugIn::IVCPlugIn> vcPlugIn(static_cast<tgPlugIn::IVCPlugIn*>(vc));
        vcPlugIn->release();
        if (vcPlugIn->init(dmSystemName, m_libName.c_str(), m_access.get(), attrs))
            m_vcPlugIn = plugIn;
    } catch (const tgCommon::IException&) {
        // A version-control plug-in that cannot serve leaves the library
        // without version control.
        m_vcPlugIn = nullptr;
    }
}

void tgDMFileSysComp::init(const char* libName, const char* libPath, tgPlugIn::tgLibModeEnum mode,
                           const char* writePath, tgPlugIn::IDMAccess* access, IAttrIter* attrs)
{
    guarded([&] {
        m_libName = libName ? libName : "";
        m_libPath = libPath ? libPath : "";
        m_access = access;
        m_nameSpace = tgPlugIn::IDMAccess::cUnixNS;
        std::string vcName;
        forEachAttr(attrs, [&](const std::string& name, const std::string& value) {
            if (name == fileSystemAttrName) {
                if (value == unixFileSystemName)
                    m_nameSpace = tgPlugIn::IDMAccess::cUnixNS;
                else if (value == windowsFileSystemName)
                    m_nameSpace = tgPlugIn::IDMAccess::cWindowsNS;
            } else if (name == vcSystemAttrName) {
                vcName = value;
            } else if (name == libReadOnlyAttrName) {
                m_readOnly = isYes(value);
            }
        });
        m_writePath = writePath && *writePath ? writePath : m_libPath;
        if (!vcName.empty())
            loadVCPlugIn(vcName, attrs);
        if (mode == tgPlugIn::cNonSharedMode)
            m_nonShared = true;
        if (!exitHandlerSetUp) {
            atexit(FileSysExit);
            exitHandlerSetUp = true;
        }
    });
}

bool tgDMFileSysComp::exists(const std::string& path) const
{
    return tgFSDisk::isFile(path) || (tgFSDisk::isDir(path) && !tgFSDisk::isEmptyDir(path));
}

bool tgDMFileSysComp::libExists(const char* path)
{
    return guarded([&] {
        std::string dir = path ? path : "";
        return tgFSDisk::isDir(dir) && !tgFSDisk::isEmptyDir(dir);
    });
}

void tgDMFileSysComp::libPreCreate()
{
    guarded([&] {
        if (exists(m_libPath))
            throw Error(tgcLibExists);
        bool created = false;
        if (!tgFSDisk::isDir(m_libPath)) {
            tgFSDisk::makeDir(m_libPath);
            created = true;
        }
        try {
            if (hasExclusiveLock(m_libPath) || (m_nonShared && !exclusiveLock(m_libPath)))
                throw Error(tgcLibNonSharedMode, m_libName.c_str());
        } catch (...) {
            if (created)
                rmdir(m_libPath.c_str());
            throw;
        }
    });
}

void tgDMFileSysComp::libPostCreate()
{
    guarded([&] { createPlugInFile(true); });
}

void tgDMFileSysComp::libPreOpen()
{
    guarded([&] {
        if (hasExclusiveLock(m_libPath))
            throw Error(tgcLibNonSharedMode, m_libName.c_str());
        std::string descPath = m_libPath + "/" + plugInFileName;
        if (!tgFSDisk::exists(descPath) && tgFSDisk::isWritable(m_libPath))
            createPlugInFile(false);
        if (m_nonShared && !exclusiveLock(m_libPath))
            throw Error(tgcLibNonSharedMode, m_libName.c_str());
    });
}

void tgDMFileSysComp::libPreClose()
{
    guarded([&] {
        if (m_nonShared) {
            exclusiveUnLock(m_libPath);
            m_nonShared = false;
        }
    });
}

void tgDMFileSysComp::createPlugInFile(bool withAttributes)
{
    guarded([&] {
        std::string path = m_libPath + "/" + plugInFileName;
        // Written beside the old file and renamed over it: a failure leaves
        // the old description in place.
        std::string tempPath = path + ".XXXXXX";
        int fd = mkostemp(tempPath.data(), O_CLOEXEC);
        if (fd < 0)
            throw Error(tgcLibDescFileOpenFailed, plugInFileName, m_libPath.c_str());
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        close(fd);
        try {
            tgCommon::XmlWriter writer;
            try {
                writer.open(tempPath.c_str());
            } catch (const tgCommon::IException&) {
                throw Error(tgcLibDescFileOpenFailed, plugInFileName, m_libPath.c_str());
            }
            writer.beginOpenTag(libraryKeyWord);
            writer.attribute(dmSystemKeyWord, dmSystemName);
            writer.endOpenTag();
            if (withAttributes) {
                writer.beginOpenTag(dmSystemName);
                IAttrIter* attrs = nullptr;
                getAttributes(attrs);
                SPtr<IAttrIter> held(attrs);
                if (attrs)
                    attrs->release();
                forEachAttr(attrs, [&](const std::string& name, const std::string& value) {
                    writer.attribute(name.c_str(), value.c_str());
                });
                writer.closeTag(dmSystemName);
            }
            writer.closeTag(libraryKeyWord);
            try {
                writer.close();
            } catch (const tgCommon::IException&) {
                throw Tesselgrid_4::tgError(Tesselgrid_4::tgcFileWriteFailed, path.c_str(),
                                            tgFSDisk::osText(EIO).c_str());
            }
            tgFSDisk::rename(tempPath, path);
        } catch (...) {
            unlink(tempPath.c_str());
            throw;
        }
    });
}

void tgDMFileSysComp::getDMSystemName(tgCommon::IString*& name)
{
    name = new tgCommon::StringImp(dmSystemName);
    name->addRef();
}

void tgDMFileSysComp::getAttributes(IAttrIter*& out)
{
    guarded([&] {
        AttrArray* attrs = new AttrArray(5);
        SPtr<IAttrIter> held(attrs);
        attrs->add(new tgPlugIn::DMAttr(libReadOnlyAttrName, m_readOnly ? "Yes" : "No"));
        attrs->add(new tgPlugIn::DMAttr(fileSystemAttrName, m_nameSpace == tgPlugIn::IDMAccess::cWindowsNS
                                                                ? windowsFileSystemName
                                                                : unixFileSystemName));
        if (m_vcPlugIn) {
            try {
                void* made = nullptr;
                if (m_vcPlugIn->queryInterface(tgPlugIn::IID_IVersionControl, &made) == cOK && made) {
                    SPtr<tgPlugIn::IVersionControl> vc(static_cast<tgPlugIn::IVersionControl*>(made));
                    vc->release();
                    tgPlugIn::IVCSystem* system = nullptr;
                    vc->getVCSystem(system);
                    SPtr<tgPlugIn::IVCSystem> heldSystem(system);
                    if (system) {
                        system->release();
                        attrs->add(new tgPlugIn::DMAttr(vcSystemAttrName, tgTextOf(system->getName()).c_str()));
                    }
                }
                made = nullptr;
                if (m_vcPlugIn->queryInterface(tgPlugIn::IID_IVCPlugIn, &made) == cOK && made) {
                    SPtr<tgPlugIn::IVCPlugIn> vcPlugIn(static_cast<tgPlugIn::IVCPlugIn*>(made));
                    vcPlugIn->release();
                    IAttrIter* more = nullptr;
                    vcPlugIn->getAttributes(more);
                    SPtr<IAttrIter> heldMore(more);
                    if (more)
                        more->release();
                    forEachAttr(more, [&](const std::string& name, const std::string& value) {
                        attrs->add(new tgPlugIn::DMAttr(name.c_str(), value.c_str()));
                    });
                }
            } catch (...) {
                // What was gathered so far is the answer.
            }
        }
        out = attrs;
        out->addRef();
    });
}

void tgDMFileSysComp::setAttributes(IAttrIter* attrs)
{
    guarded([&] {
        std::string currentVC;
        if (m_vcPlugIn) {
            IAttrIter* mine = nullptr;
            getAttributes(mine);
            SPtr<IAttrIter> held(mine);
            mine->release();
            forEachAttr(mine, [&](const std::string& name, const std::string& value) {
                if (name == vcSystemAttrName)
                    currentVC = value;
            });
        }
        std::string vcName;
        bool readOnly = m_readOnly;
        forEachAttr(attrs, [&](const std::string& name, const std::string& value) {
            if (name == vcSystemAttrName) {
                if (m_vcPlugIn && currentVC != value)
                    throw Error(tgcVCSystemDefined);
                vcName = value;
            } else if (name == libReadOnlyAttrName) {
                readOnly = isYes(value);
            }
        });
        if (readOnly != m_readOnly)
            setLibReadOnly(readOnly);
        if (!vcName.empty()) {
            loadVCPlugIn(vcName, attrs);
        } else if (m_vcPlugIn) {
            void* made = nullptr;
            if (m_vcPlugIn->queryInterface(tgPlugIn::IID_IVCPlugIn, &made) == cOK && made) {
                SPtr<tgPlugIn::IVCPlugIn> vcPlugIn(static_cast<tgPlugIn::IVCPlugIn*>(made));
                vcPlugIn->release();
                vcPlugIn->setAttributes(attrs);
            }
        }
        createPlugInFile(true);
    });
}

bool tgDMFileSysComp::queryCapability(const char*)
{
    return false;
}

bool tgDMFileSysComp::getMetric(const char* name, uint32_t& value)
{
    if (!name)
        return false;
    if (strcmp(name, "MaxCellViews") == 0) {
        value = 20000;
        return true;
    }
    if (strcmp(name, "MaxNameLength") == 0) {
        value = 220;
        return true;
    }
    return false;
}

bool tgDMFileSysComp::getMetric(const char*, double&)
{
    return false;
}

}  // namespace tgDMFileSys
