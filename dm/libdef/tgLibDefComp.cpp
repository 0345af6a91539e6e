#include "tgLibDefComp.h"

#include <cstdlib>
#include <string>

#include "IException.h"
#include "InstallDir.h"
#include "LibDefFileWriter.h"
#include "tgDMInit.h"
#include "tgFile.h"
#include "tgLibDefError.h"
#include "tgLibDefList.h"
#include "tgNativeLibDefList.h"
#include "tgPlugInMgr.h"

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgLibDef;

const char* const tgLibDefComp::s_componentName = "tgLibDef";
const char* const tgLibDefComp::defaultFileName = "lib.defs";
tgCommon::Factory<tgLibDefComp> tgLibDefComp::s_factory(tgLibDefComp::s_componentName);

tgLibDefComp::tgLibDefComp() : memObserver(table, 1, 0), listObserver(table, 1, 0), access(nullptr), refCount(0) {}

tgLibDefComp::~tgLibDefComp() {}

tgCommon::IBase::Status tgLibDefComp::queryInterface(const tgCommon::Guid& iid, void** out)
{
    if (iid == tgCommon::IID_IBase || iid == tgPlugIn::IID_ILibDef) {
        *out = static_cast<tgPlugIn::ILibDef*>(this);
    } else if (iid == tgCommon::IID_ICompatibility) {
        *out = static_cast<tgCommon::ICompatibility*>(this);
    } else {
        *out = nullptr;
        return cNoInterface;
    }
    addRef();
    return cOK;
}

uint64_t tgLibDefComp::addRef()
{
    const uint64_t before = refCount;
    if (!tgCommon::IBase::s_refCountDisabled)
        refCount++;
    return before;
}

uint64_t tgLibDefComp::release()
{
    if (tgCommon::IBase::s_refCountDisabled)
        return refCount;
    if (--refCount == 0) {
        delete this;
        return 0;
    }
    return refCount;
}

int tgLibDefComp::init(tgPlugIn::ILibDefAccess* a)
{
    Tesselgrid_4::tgDMInit(5, 520);
    access = a;
    memObserver.enable(1);
    return 1;
}

tgLibDefList* tgLibDefComp::open()
{
    tgString path;
    getDefaultPath(path);
    return open(path, 1);
}

tgLibDefList* tgLibDefComp::open(const tgString& path, int followIncludes)
{
    // After the read both observers take the member observer's state.
    const int enabled = memObserver.isEnabled();
    memObserver.enable(0);
    listObserver.enable(0);
    try {
        tgLibDefList* list = table.load(path, access, followIncludes);
        memObserver.enable(enabled);
        listObserver.enable(enabled);
        return list;
    } catch (...) {
        memObserver.enable(enabled);
        listObserver.enable(enabled);
        throw;
    }
}

void tgLibDefComp::save(tgLibDefList* list)
{
    tgString full;
    list->getFullPath(full);
    saveAs(list, full);
}

void tgLibDefComp::saveAs(tgLibDefList* list, const tgString& path)
{
    std::string bytes;
    if (tgNativeLibDefList* mirror = table.findLibDefList(list)) {
        mirror->write(bytes);
    } else {
        // A list built on the library side only: its evaluated texts.
        Tesselgrid_4::tgIter<Tesselgrid_4::tgLibDefListMem> walk(list->getMembers());
        while (Tesselgrid_4::tgLibDefListMem* m = walk.getNext()) {
            if (m->getTypeNumber() == Tesselgrid_4::tgcLibDefType) {
                tgNativeLibDef::writeMem(static_cast<tgLibDef*>(m), bytes);
            } else {
                tgString ref;
                static_cast<Tesselgrid_4::tgLibDefListRef*>(m)->getRefListPath(ref);
                bytes += "INCLUDE ";
                bytes += ref.getData();
                bytes += "\n";
            }
        }
    }
    LibDefFileWriter::write(path, bytes);
}

void tgLibDefComp::getDefaultFileName(tgString& name) { name = defaultFileName; }

void tgLibDefComp::getDefaultPath(tgString& path)
{
    tgString name;
    getDefaultFileName(name);
    path = "";
    if (Tesselgrid_4::tgFile(name).exists()) {
        path = name;
        return;
    }
    if (const char* home = std::getenv("HOME")) {
        tgString candidate(home);
        candidate += "/";
        candidate += name;
        if (Tesselgrid_4::tgFile(candidate).exists()) {
            path = candidate;
            return;
        }
    }
    if (const char* data = tgCommon::InstallDir::getDataDir()) {
        tgString candidate(data);
        candidate += "/libraries/";
        candidate += name;
        if (Tesselgrid_4::tgFile(candidate).exists())
            path = candidate;
    }
}

}  // namespace tgNativeLibDefPI

TG_DEFINE_GET_CLASS_OBJECT()

extern "C" void tgNativeLibDefInit()
{
    using tgNativeLibDefPI::tgLibDefComp;
    try {
        tgCommon::tgPlugInMgr::registerFactory(tgLibDefComp::s_componentName, &tgLibDefComp::s_factory);
        tgCommon::tgPlugInMgr::registerFactory("tgLibDefSystem", &tgLibDefComp::s_factory);
    } catch (...) {
    }
}
