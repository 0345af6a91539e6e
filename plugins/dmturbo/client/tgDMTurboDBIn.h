// Reads a library image on the client: every cell, view, cell view and file
// it holds is announced to the library-management layer through its access
// object, and every file's data-file number is recorded. Counts are checked
// against the bytes that follow and identifiers against the string table;
// followers have no followers of their own. Damage raises StreamDamage.
#pragma once
#include <cstdint>

#include "SPtr.h"

namespace tgPlugIn {
class IDMAccess;
class IDMObject;
}

namespace tgDMTurbo {

class DataFiles;
class Stream;
class StringTbl;

class DBIn {
public:
    DBIn(StringTbl& strings, tgPlugIn::IDMAccess* access, DataFiles& files)
        : m_strings(strings), m_access(access), m_files(files)
    {
    }
    virtual ~DBIn() = default;

    void doLib(Stream& s);

private:
    // The file list of owner (a follower list when leader is given).
    void doFiles(Stream& s, tgPlugIn::IDMObject* owner, bool cellView, tgPlugIn::IDMObject* leader);
    void doViews(Stream& s);
    void doCells(Stream& s);

    StringTbl& m_strings;
    tgPlugIn::IDMAccess* m_access;
    DataFiles& m_files;
};

}  // namespace tgDMTurbo
