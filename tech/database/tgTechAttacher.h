// The attachment of a library that has no technology file of its own: the
// string property "techLibName" of its library-management data names the
// library whose technology it uses. Attachments chain; every walk along a
// chain visits each library once, so that a chain that comes back to an
// earlier library (A to B to A, or longer) ends there.
//
// Attaching writes the property at once and binds the library (and every
// unbound library whose chain ends at it) to the technology the named
// library is bound to, when there is one; detaching removes the property
// and unbinds the libraries that reached a technology through it, with the
// headers of other technologies that reached it through them.
#pragma once
#include <vector>

#include "tgName.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgLibData;
class tgLibDMData;
class tgNativeNS;
class tgString;
class tgTechData;

class __attribute__((visibility("default"))) tgTechAttacher {
public:
    static const char* const propName;  // "techLibName"
    // The name space in which the property's text is read and written.
    static const tgNativeNS& nameSpace();

    // A walk along attachment chains that passes each library once: a chain
    // that comes back to a library already passed ends there.
    class Walk {
    public:
        explicit Walk(tgLibData* start) : passed(1, start) {}
        // The open library lib is attached to, when it was not passed yet;
        // else null.
        tgLibData* next(tgLibData* lib);

    private:
        std::vector<tgLibData*> passed;
    };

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
    // The technology the named library is bound to, or null.
    static tgTechData* getAttachedTech(const tgScalarName& name);

    // Replaces the attachment (the old one is removed first, with its
    // notifications).
    void attach(const tgScalarName& name);
    // 2105 without attachment.
    void detach();

private:
    // The attached library's name when the library has an attachment.
    bool readAttachment(tgScalarName& name) const;
    void addAttachment(const tgScalarName& name);
    void removeAttachment();
    // The library, then every open library bound to tech whose chain ends
    // at the library.
    void findAttachedLibs(const tgTechData* tech);
    void attachToLibs(tgTechData* tech);
    void detachFromLibs(tgTechData* tech);

    tgLibData* lib;
    std::vector<tgLibData*> libs;
};

}  // namespace Tesselgrid_4
