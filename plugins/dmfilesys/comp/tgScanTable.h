// The tables a directory scan fills: the objects found, keyed by their
// names (never by identity), each holding a reference to its object. Keys
// hash as the library side's names do: the sum of the text hashes of the
// names that identify the object.
#pragma once
#include <cstdint>
#include <string>

#include "DMObject.h"
#include "HashTable.h"
#include "SPtr.h"

namespace tgDMFileSys {

// Cell: its name. View: name and view type. Cell view: cell name, view name
// and view type. Library file: its name (the owner is not compared).
struct tgScanKey {
    std::string first;
    std::string second;
    std::string third;
    uint32_t hash = 0;

    bool operator==(const tgScanKey& other) const
    {
        return hash == other.hash && first == other.first && second == other.second && third == other.third;
    }

    static tgScanKey of(tgPlugIn::ICell* cell);
    static tgScanKey of(tgPlugIn::IView* view);
    static tgScanKey of(tgPlugIn::ICellView* cellView);
    static tgScanKey of(tgPlugIn::IDMFile* file);
    static tgScanKey make(const std::string& a, const std::string& b = std::string(),
                          const std::string& c = std::string());
};

struct tgScanKeyHash {
    uint32_t operator()(const tgScanKey& key) const { return key.hash; }
};

template <class I>
using tgScanTable = tgCommon::HashTable<tgScanKey, tgCommon::SPtr<I>, tgScanKeyHash>;
template <class I>
using tgScanTableIter = tgCommon::HashTableIter<tgScanKey, tgCommon::SPtr<I>, tgScanKeyHash>;

typedef tgScanTable<tgPlugIn::ICell> tgCellTable;
typedef tgScanTable<tgPlugIn::IView> tgViewTable;
typedef tgScanTable<tgPlugIn::ICellView> tgCellViewTable;
typedef tgScanTable<tgPlugIn::IDMFile> tgFileTable;

// Initial and smallest capacity of a scan table.
inline constexpr uint32_t tgScanTableSize = 2048;

// The text of a string result; empty for none.
std::string tgTextOf(const tgPlugIn::StringResult& text);

}  // namespace tgDMFileSys
