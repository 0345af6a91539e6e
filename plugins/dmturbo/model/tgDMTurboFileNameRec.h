// A library file identified by names (cell name, view name, view type, file
// name; the parts its owner lacks stay empty) and the map from such names to
// the file's data-file number.
#pragma once
#include <cstdint>
#include <string>

#include "HashTable.h"

namespace tgPlugIn {
class IDMFile;
}

namespace tgDMTurbo {

struct ObjectNames;

class FileNameRec {
public:
    FileNameRec() = default;
    FileNameRec(const std::string& cell, const std::string& view, const std::string& viewType,
                const std::string& file)
        : m_cell(cell), m_view(view), m_viewType(viewType), m_file(file)
    {
    }
    explicit FileNameRec(tgPlugIn::IDMFile* file);
    FileNameRec(const ObjectNames& owner, const std::string& file);

    // The exclusive or of the string hash of the four names.
    uint32_t hash() const;
    bool operator==(const FileNameRec& other) const
    {
        return m_file == other.m_file && m_cell == other.m_cell && m_view == other.m_view &&
               m_viewType == other.m_viewType;
    }

    const std::string& getCell() const { return m_cell; }
    const std::string& getView() const { return m_view; }
    const std::string& getViewType() const { return m_viewType; }
    const std::string& getFile() const { return m_file; }

private:
    std::string m_cell;
    std::string m_view;
    std::string m_viewType;
    std::string m_file;
};

struct FileNameRecHash {
    uint32_t operator()(const FileNameRec& rec) const { return rec.hash(); }
};

// Data-file numbers by file names; inserting a known name replaces its number.
class FileNumMap : public tgCommon::HashMap<FileNameRec, uint32_t, FileNameRecHash> {
public:
    FileNumMap() : tgCommon::HashMap<FileNameRec, uint32_t, FileNameRecHash>(2048) {}
};

}  // namespace tgDMTurbo
