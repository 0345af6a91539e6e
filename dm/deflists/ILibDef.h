// The contract between library management and its library-definition
// plug-in, the component that reads and writes library definition files.
// The plug-in builds and reads definition lists through the public
// operations of tgLibDefList, tgLibDef and tgLibDefListRef; besides those,
// it reaches library management only through the access object it is given
// at init. Paths and names are library-side strings valid for the call.
#pragma once

#include "IBase.h"

namespace Tesselgrid_4 {
class tgLibDef;
class tgLibDefList;
class tgString;
}  // namespace Tesselgrid_4

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_ILibDefAccess = {
    {0x5c, 0x0e, 0x7a, 0x41, 0x93, 0xd2, 0x4b, 0x6e, 0x8f, 0x17, 0x2a, 0xc4, 0x61, 0x3b, 0x9e, 0x05}};
inline constexpr tgCommon::Guid IID_ILibDef = {
    {0xa3, 0x61, 0x2f, 0x9c, 0x0b, 0x5e, 0x47, 0xd1, 0x96, 0x2a, 0xe8, 0x13, 0x7f, 0x40, 0xc5, 0x8b}};

// The library side's object handed to the plug-in.
class ILibDefAccess : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid) { return iid == IID_ILibDefAccess || tgCommon::IBase::hasIid(iid); }
    static const tgCommon::Guid& getId() { return IID_ILibDefAccess; }

    // Reports a problem met while loading list (which may be null) to the
    // load-warning observers of definition lists; false when an observer
    // did not accept it.
    virtual bool warn(const Tesselgrid_4::tgLibDefList* list, const Tesselgrid_4::tgString& text) = 0;
};

class ILibDef : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid) { return iid == IID_ILibDef || tgCommon::IBase::hasIid(iid); }
    static const tgCommon::Guid& getId() { return IID_ILibDef; }

    // Reads the default file.
    virtual Tesselgrid_4::tgLibDefList* open() = 0;
    // Reads the file at path into a new definition list and returns it;
    // null when a line of the file (or of a file it includes) failed. With
    // followIncludes 0 included files are recorded but not read.
    virtual Tesselgrid_4::tgLibDefList* open(const Tesselgrid_4::tgString& path, int followIncludes) = 0;
    // Writes the list to its own file / to the file at path.
    virtual void save(Tesselgrid_4::tgLibDefList* list) = 0;
    virtual void saveAs(Tesselgrid_4::tgLibDefList* list, const Tesselgrid_4::tgString& path) = 0;
    // The default definition file, or the empty text when there is none.
    virtual void getDefaultPath(Tesselgrid_4::tgString& path) = 0;
    virtual void getDefaultFileName(Tesselgrid_4::tgString& name) = 0;
    // Whether the plug-in supplies the path / write path of each defined
    // library itself (then the library side asks it).
    virtual bool hasPath() = 0;
    virtual bool hasWritePath() = 0;
    virtual void getLibPath(const Tesselgrid_4::tgLibDef* def, Tesselgrid_4::tgString& path) = 0;
    virtual void getLibWritePath(const Tesselgrid_4::tgLibDef* def, Tesselgrid_4::tgString& path) = 0;
    // Receives the access object; the result is not used.
    virtual int init(ILibDefAccess* access) = 0;
};

}  // namespace tgPlugIn
