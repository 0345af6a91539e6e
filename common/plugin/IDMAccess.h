// The library side's object through which a storage plug-in reports what it
// finds on its storage: cells, views, cell views and library files it adds
// or removes, the leader of a follower file, name conversions and the
// library object itself. Objects are identified by their names, never by
// pointer. One per open library, handed to ILib::init.
#pragma once
#include <cstdint>

#include "IBase.h"
#include "IDMObject.h"
#include "IString.h"
#include "SPtr.h"

namespace tgPlugIn {

inline constexpr tgCommon::Guid IID_IDMAccess = {
    {0x97, 0xd4, 0x36, 0xd6, 0x4f, 0x2b, 0x40, 0x0a, 0x88, 0xb6, 0xf9, 0x8a, 0xaf, 0xaa, 0x65, 0xa8}};

class IDMAccess : public tgCommon::IBase {
public:
    static bool hasIid(const tgCommon::Guid& iid)
    {
        return iid == IID_IDMAccess || tgCommon::IBase::hasIid(iid);
    }
    static const tgCommon::Guid& getId() { return IID_IDMAccess; }

    // Name-space selectors of getMappedName; any value other than Windows
    // and Unix selects the native name space.
    enum NameSpace : uint32_t { cNativeNS = 1, cWindowsNS = 2, cUnixNS = 3 };

    // Registers the object's entry. With onlyIfMissing true an entry that
    // exists is left alone; with false it is added without looking first.
    virtual void add(IDMObject* object, bool onlyIfMissing) = 0;
    // Records the leader of a follower file.
    virtual void addLeader(IDMFile* follower) = 0;
    // Does nothing; kept for plug-ins that report creations.
    virtual void create(IDMObject* object) = 0;
    // Removes the object's entry, if there is one.
    virtual void destroy(IDMObject* object) = 0;
    // Converts name from one name space to another; out receives a new
    // string with one reference. Passes the name class's failure for a name
    // that is not legal in the source name space.
    virtual void getMappedName(uint32_t from, const char* name, uint32_t to, tgCommon::IString*& out) = 0;
    // The library object; empty when the library is not open.
    virtual tgCommon::SPtr<IDMLib> getDMLib() = 0;
};

}  // namespace tgPlugIn
