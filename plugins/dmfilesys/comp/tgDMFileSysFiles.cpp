// Library files, their save-recover copies and temporary files.
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "FileLocking.h"
#include "tgDMFileSysComp.h"
#include "tgDir.h"
#include "tgDMFileSysError.h"
#include "tgDMFileSysPvt.h"
#include "tgFSDisk.h"
#include "tgLibFileNames.h"

namespace tgDMFileSys {

using tgCommon::SPtr;

namespace {

// Files owned by views are not kept on this back end.
void refuseViewOwner(tgPlugIn::IDMObject* owner, const char* operation, const char* name)
{
    if (owner && owner->isView())
        throw Error(tgcViewFileNotSupported, operation, name);
}

}  // namespace

std::string tgDMFileSysComp::getFilePath(const std::string& name, tgPlugIn::IDMObject* owner) const
{
    return getFullPath(owner) + "/" + getPhysicalName(owner, name);
}

bool tgDMFileSysComp::fileExists(const std::string& name, tgPlugIn::IDMObject* owner) const
{
    return tgFSDisk::isFile(getFilePath(name, owner));
}

std::string tgDMFileSysComp::getSaveRecoverFilePath(tgPlugIn::tgSaveRecoverTypeEnum type, const std::string& path)
{
    return path + (type == tgPlugIn::cCriticalSave ? tgLibFileNames::criticalSaveExt : tgLibFileNames::autoSaveExt);
}

bool tgDMFileSysComp::isSaveRecoverFile(const std::string& name)
{
    return tgLibFileNames::isSaveRecoverFile(name);
}

void tgDMFileSysComp::fileCreate(const char* name, tgPlugIn::IDMObject* owner, bool primary)
{
    guarded([&] {
        refuseViewOwner(owner, "fileCreate()", name);
        std::string physical = getPhysicalName(owner, name);
        // A file already on disk is adopted as it is: creating an entry for
        // it must not empty it.
        tgFSDisk::createFile(getFullPath(owner) + "/" + physical, true);
        if (primary) {
            SPtr<tgPlugIn::ICellView> cellView = tgAsKind<tgPlugIn::ICellView>(owner);
            writeMasterTagFile(cellView.get(), physical);
        }
    });
}

bool tgDMFileSysComp::fileFind(const char* name, tgPlugIn::IDMObject* owner)
{
    return guarded([&] {
        refuseViewOwner(owner, "fileFind()", name);
        return fileExists(name, owner);
    });
}

bool tgDMFileSysComp::fileValidate(const char* name, tgPlugIn::IDMObject* owner)
{
    // A view's path is the library directory: its "files" would be the
    // library's own.
    return guarded([&] { return !owner->isView() && fileExists(name, owner); });
}

void tgDMFileSysComp::filePreSetName(tgPlugIn::IDMFile* file, const char* newName)
{
    guarded([&] {
        SPtr<tgPlugIn::IDMObject> parent = tgParentOf(file);
        if (parent->isView())
            return;
        std::string oldPath = getFullPath(file);
        std::string newPath = getFullPath(parent.get()) + "/" + getPhysicalName(parent.get(), newName);
        unsigned status = getLockStatusPvt(file);
        if (tgFSDisk::isFile(oldPath)) {
            // Another file under the new name is not this file's to replace.
            if (tgFSDisk::exists(newPath))
                throw Tesselgrid_4::tgError(Tesselgrid_4::tgcUnableToRenameFile, oldPath.c_str(), newPath.c_str(),
                                            tgFSDisk::osText(EEXIST).c_str());
            tgFSDisk::rename(oldPath, newPath);
        } else {
            tgFSDisk::createFile(newPath, true);
        }
        if (status == FileLocking::cLockedByCurrentProcess && !m_nonShared)
            renameLock(file, newPath);
        if (file->isPrimary()) {
            SPtr<tgPlugIn::ICellView> cellView = tgAsKind<tgPlugIn::ICellView>(parent.get());
            writeMasterTagFile(cellView.get(), getPhysicalName(parent.get(), newName));
        }
    });
}

void tgDMFileSysComp::fileValidateDestroy(tgPlugIn::IDMFile* file)
{
    guarded([&] { validateDestroy(file); });
}

void tgDMFileSysComp::fileDestroy(tgPlugIn::IDMFile* file)
{
    guarded([&] {
        SPtr<tgPlugIn::IDMObject> parent = tgParentOf(file);
        if (parent->isView())
            return;
        std::string path = getFullPath(file);
        if (tgFSDisk::isFile(path) && !tgFSDisk::removeFile(path))
            throw Tesselgrid_4::tgError(Tesselgrid_4::tgcUnableToRemoveFile, path.c_str(),
                                        tgFSDisk::osText(errno).c_str());
        unlockObj(file);
        if (file->isPrimary())
            tgFSDisk::createFile(path, true);
    });
}

void tgDMFileSysComp::getPath(tgPlugIn::IDMFile* file, tgCommon::IString*& out)
{
    out = nullptr;
    guarded([&] { out = tgHandOutString(getPath(static_cast<tgPlugIn::IDMObject*>(file)), true); });
}

void tgDMFileSysComp::getPath(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type, tgCommon::IString*& out)
{
    out = nullptr;
    guarded([&] {
        std::string relative = getPath(static_cast<tgPlugIn::IDMObject*>(file));
        if (!relative.empty())
            out = tgHandOutString(getSaveRecoverFilePath(type, relative));
    });
}

void tgDMFileSysComp::fileCreate(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type)
{
    guarded([&] {
        SPtr<tgPlugIn::IDMObject> parent = tgParentOf(file);
        // A view's file would have the library directory as its path, and
        // its copy would lie beside the library.
        refuseViewOwner(parent.get(), "fileCreate()", tgTextOf(file->getName()).c_str());
        tgFSDisk::createFile(getSaveRecoverFilePath(type, getFullPath(file)), false);
    });
}

void tgDMFileSysComp::fileDestroy(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type)
{
    guarded([&] {
        if (getPath(static_cast<tgPlugIn::IDMObject*>(file)).empty())
            return;
        std::string path = getSaveRecoverFilePath(type, getFullPath(file));
        if (tgFSDisk::isFile(path) && !tgFSDisk::removeFile(path))
            throw Tesselgrid_4::tgError(Tesselgrid_4::tgcUnableToRemoveFile, path.c_str(),
                                        tgFSDisk::osText(errno).c_str());
    });
}

bool tgDMFileSysComp::exists(tgPlugIn::IDMFile* file, tgPlugIn::tgSaveRecoverTypeEnum type)
{
    return guarded([&] {
        if (getPath(static_cast<tgPlugIn::IDMObject*>(file)).empty())
            return false;
        return tgFSDisk::isFile(getSaveRecoverFilePath(type, getFullPath(file)));
    });
}

// ------------------------------------------------------------ temporary files

void tgDMFileSysComp::getTimeStr(std::string& out)
{
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char text[32];
    snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
             local.tm_hour, local.tm_min, local.tm_sec);
    out = text;
}

void tgDMFileSysComp::getAlternateWritePath(tgPlugIn::IDMObject* object, bool strict, std::string& directory) const
{
    if (!object || !object->isDMFile())
        return;
    SPtr<tgPlugIn::IDMFile> file = tgAsKind<tgPlugIn::IDMFile>(object);
    SPtr<tgPlugIn::IDMObject> parent = tgParentOf(file.get());
    std::string parentPath = getFullPath(parent.get());
    if (tgFSDisk::isWritable(parentPath)) {
        directory = parentPath;
        return;
    }
    if (strict)
        throw Error(tgcTempFileFailed, directory.c_str());
    Tesselgrid_4::tgString temp;
    Tesselgrid_4::tgDir::getTempDirPath(temp);
    directory = temp.getData();
}

void tgDMFileSysComp::getTempFile(tgPlugIn::IDMObject* object, bool strict, tgCommon::IString*& out)
{
    out = nullptr;
    guarded([&] {
        std::string directory = m_writePath;
        if (!directory.empty() && !tgFSDisk::isDir(directory)) {
            try {
                tgFSDisk::makeDir(directory);
            } catch (const Tesselgrid_4::tgException&) {
                // Another process may be making it at the same moment.
                sleep(2);
                if (!tgFSDisk::isDir(directory))
                    getAlternateWritePath(object, strict, directory);
            }
        } else if (!directory.empty() && !tgFSDisk::isWritable(directory)) {
            getAlternateWritePath(object, strict, directory);
        }

        std::string name = directory.empty() ? std::string() : directory + "/";
        if (object && object->isDMFile()) {
            SPtr<tgPlugIn::IDMFile> file = tgAsKind<tgPlugIn::IDMFile>(object);
            SPtr<tgPlugIn::IDMObject> parent = tgParentOf(file.get());
            name += getPhysicalName(parent.get(), tgTextOf(file->getName())) + ".";
        }
        std::string timeText;
        getTimeStr(timeText);
        const tgCommon::ProcInfo& proc = FileLocking::get()->getOwnProc();
        name += std::string(proc.getHostName()) + "." + std::to_string(static_cast<unsigned long>(proc.getId())) + ".";
        size_t timePos = name.size();
        name += timeText + ".tmp.a";
        size_t letterPos = name.size() - 1;
        for (int round = 0; round < 3; ++round) {
            for (char letter = 'a'; letter <= 'z'; ++letter) {
                name[letterPos] = letter;
                // Created exclusively, never through a link another user put
                // there, and private until the database is renamed over its
                // target.
                int fd = tgFSDisk::createExclusive(name, 0600);
                if (fd >= 0) {
                    close(fd);
                    out = tgHandOutString(name);
                    return;
                }
            }
            sleep(1);
            ++name[timePos];
        }
        name[letterPos] = '*';
        throw Error(tgcTempFileFailed, name.c_str());
    });
}

}  // namespace tgDMFileSys
