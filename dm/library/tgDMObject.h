// The public bases of library-management objects. tgDMObject is the base of
// the library (tgLib), cells, views, cell views and library files;
// tgDMContainer of those that own library files (all but the file). Their
// own operations are the version-control operations, which resolve the
// object to its table entry and go through the library's plug-in link, and
// the temporary file of an object.
#pragma once
#include "tgCollection.h"
#include "tgObject.h"
#include "tgVCEnums.h"
#include "tgVCVersion.h"

namespace tgCommon {
class IBase;
}  // namespace tgCommon

namespace Tesselgrid_4 {

class tgDMContainer;
class tgDMFile;
class tgLib;
class tgString;
class tgDMObjectStatusRefIter;

class tgDMObject : public tgObject {
public:
    // The behaviour object answers both isDM and isContainer.
    bool isContainer() const;
    // The library whose database holds the object.
    tgLib* getLib() const;

    // The path of a new temporary file for the object (flag passed to the
    // storage plug-in).
    void getTempFile(tgString& name, int flag) const;

    unsigned getVCStatus(unsigned statusMask) const;
    tgVCVersionIter getVersions() const;
    void update(const tgVCVersion& version, int flag, const char* options);
    void makeEditable(int flag1, int flag2, const char* options);
    void cancelEdit(int recursive, const char* options);
    void commitEdits(const char* comment, int recursive, int keepEditable, const char* options);
    void setControlled(int flag, const char* options);
    void unsetControlled(int flag1, int flag2, const char* options);
};

class tgDMContainer : public tgDMObject {
public:
    // The container's library files, after the storage plug-in has reported
    // them.
    tgCollection<tgDMFile, tgDMContainer> getDMFiles() const;
    // The status of the container and, by depth, of what it holds.
    tgDMObjectStatusRefIter getVCStatus(tgVCQueryDepth depth, unsigned statusMask) const;
    using tgDMObject::getVCStatus;
};

// Behaviour objects of library-management objects and containers.
class tgDMObjectV : public tgObjectV {
public:
    bool isDM() const override { return true; }
    virtual bool isContainer() const { return false; }
};

class tgDMContainerV : public tgDMObjectV {
public:
    bool isContainer() const override { return true; }
};

// An object with its version-control status; {null, 0} ends a walk.
class tgDMObjectStatusRef {
public:
    tgDMObjectStatusRef(tgDMObject* object = nullptr, unsigned status = 0) : object(object), status(status) {}
    tgDMObject* getObject() const { return object; }
    unsigned getStatus() const { return status; }

private:
    tgDMObject* object;
    unsigned status;
};

// An object with one of its versions; {null, empty} ends a walk.
class tgDMObjectVersionRef {
public:
    tgDMObjectVersionRef(tgDMObject* object = nullptr, const tgVCVersion& version = tgVCVersion())
        : object(object), version(version)
    {
    }
    tgDMObject* getObject() const { return object; }
    const tgVCVersion& getVersion() const { return version; }

private:
    tgDMObject* object;
    tgVCVersion version;
};

// Walks over what a version-control plug-in answers; each holds one
// reference to the plug-in's iterator (none for a null one), copies hold
// one more.
class __attribute__((visibility("default"))) tgDMObjectIter : public tgDMPlugInIterRef {
public:
    using tgDMPlugInIterRef::tgDMPlugInIterRef;

    // The next object, null at the end.
    tgDMObject* getNext();
    void reset();
};

class __attribute__((visibility("default"))) tgDMObjectStatusRefIter : public tgDMPlugInIterRef {
public:
    using tgDMPlugInIterRef::tgDMPlugInIterRef;

    tgDMObjectStatusRef getNext();
    void reset();
};

class __attribute__((visibility("default"))) tgDMObjectVersionRefIter : public tgDMPlugInIterRef {
public:
    using tgDMPlugInIterRef::tgDMPlugInIterRef;

    tgDMObjectVersionRef getNext();
    void reset();
};

}  // namespace Tesselgrid_4
