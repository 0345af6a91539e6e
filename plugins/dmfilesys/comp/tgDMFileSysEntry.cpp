// The entries of the plug-in library: the class-object entry the plug-in
// manager looks up, the direct registration of the factory, and the exit
// handler that releases the process's edit locks.
#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgPlugInMgr.h"

TG_DEFINE_GET_CLASS_OBJECT()

extern "C" void tgDMFileSysInit()
{
    using tgDMFileSys::tgDMFileSysComp;
    tgCommon::tgPlugInMgr::registerFactory(tgDMFileSysComp::dmSystemName, &tgDMFileSysComp::factory);
    tgCommon::tgPlugInMgr::registerFactory(tgDMFileSysComp::genericClassId, &tgDMFileSysComp::factory);
}

extern "C" void FileSysExit()
{
    tgDMFileSys::FileLocking::get()->cleanUpOnExit();
}
