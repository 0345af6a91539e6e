// The library side's link to the library-definition plug-in (class
// "tgLibDefSystem"), made on the first library-definition operation, and
// the access object handed to that plug-in, whose only call-back reports
// load warnings to the library definition list observers.
#pragma once
#include "tgTypes.h"

namespace tgCommon {
class IException;
}  // namespace tgCommon

namespace tgPlugIn {
class ILibDef;
}  // namespace tgPlugIn

namespace Tesselgrid_4 {

class tgLibDef;
class tgLibDefList;
class tgString;

class __attribute__((visibility("default"))) tgLibDefLink {
public:
    // The plug-in, made on first use (3116 when it cannot be made; the
    // next call tries again).
    static tgPlugIn::ILibDef* init();
    static tgPlugIn::ILibDef* iLibDef;
    // A plug-in failure as tgDMError 3117.
    [[noreturn]] static void iException(const tgCommon::IException& e);

    static bool hasPath();
    static bool hasWritePath();
    static void getLibPath(const tgLibDef* def, tgString& path);
    static void getLibWritePath(const tgLibDef* def, tgString& path);
};

class __attribute__((visibility("default"))) tgLibDefAccess {
public:
    // The generation-0 load-warning notification of the list observers
    // (type 2), whatever dispatcher is installed.
    static bool warn(const tgLibDefList* list, const tgString& message);
};

}  // namespace Tesselgrid_4
