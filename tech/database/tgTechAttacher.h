// The attachment of a library that has no technology file of its own: the
// string property "techLibName" of its library-management data names the
// library whose technology it uses. Attachments chain; every walk along a
// chain visits each library once, so that a chain that comes back to an
// earlier library (A to B to A, or longer) ends there.
#pragma once
#include "tgName.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLibData;
class tgNativeNS;
class tgString;
class tgTechData;

class __attribute__((visibility("default"))) tgTechAttacher {
public:
    static const char* const propName;  // "techLibName"
    // The name space in which the property's text is read.
    static const tgNativeNS& nameSpace();

    explicit tgTechAttacher(tgLibData* lib) : lib(lib) {}

    // The library's management data holds the attachment property.
    bool hasAttachment() const;
    // The attached library's name (the library has an attachment).
    void getAttachmentValue(tgScalarName& name) const;
    // The open library the attachment names; null without attachment, when
    // that library is not open, or when it is the library itself.
    tgLibData* getNextAttachedLib() const;
    // The end of the chain: the first library with a technology file of its
    // own, or one without attachment; null when the chain leads nowhere
    // (a library that is not open, or back to a library already passed).
    tgLibData* getAttachedLib() const;

private:
    // The attached library's name when the library has an attachment.
    bool readAttachment(tgScalarName& name) const;

    tgLibData* lib;
};

}  // namespace Tesselgrid_4
