// Test support for the column tables: a small owner table, writing and
// reading a table section or a lone column through a real file (plainly or
// with compressed member blocks), and hand-made section images in either
// byte order for the readers' byte-reversal paths.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tgBaseTbl.h"
#include "tgDiskTOC.h"
#include "tgIndexMemTbl.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgMemberTbl.h"
#include "tgPagedTestUtil.h"
#include "tgReversedWriter.h"
#include "tgString.h"

namespace tgColumnTest {

using namespace Tesselgrid_4;
using tgTestImage::tgReversedWriter;

// An owner table with a free list, holding count used entries.
struct Owner {
    tgIndexMemTbl freeList;
    tgBaseTbl tbl;

    explicit Owner(tgUInt4 count = 0, tgUInt8 id = 40) : tbl(&freeList, 4, id)
    {
        tbl.addMemTbl(freeList, 1000, tgColumn::stored);
        for (tgUInt4 i = 0; i < count; i++) {
            tbl.alloc();
        }
    }
};

// Runs fn on a location at offset start of a file opened for writing;
// returns where the location ended.
inline tgUInt8 withWriteLoc(const std::string& path, int level, tgUInt8 start,
                            const std::function<void(tgLongMapMemoryLoc&)>& fn)
{
    tgLongMapFile file(tgString(path.c_str()));
    file.open('w');
    tgUInt8 end = 0;
    {
        tgLongMapWindow window(file);
        tgLongMapMemoryLoc loc(&window, level, start);
        fn(loc);
        end = loc.offset;
    }
    file.close();
    return end;
}

// The same for reading, with the storage marked swapped when swap is set.
inline tgUInt8 withReadLoc(const std::string& path, int level, tgUInt8 start, int swap,
                           const std::function<void(tgLongMapMemoryLoc&)>& fn)
{
    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    tgUInt8 end = 0;
    {
        tgLongMapWindow window(file);
        file.setSwap(swap);
        tgLongMapMemoryLoc loc(&window, level, start);
        fn(loc);
        end = loc.offset;
    }
    file.close();
    return end;
}

// A table section image in the chosen byte order: the offset word 4, a
// table of contents for capacity entries, then the items in order.
struct ImageItem {
    tgUInt8 id;
    std::function<void(tgReversedWriter&)> body;
};

inline std::vector<unsigned char> sectionImage(bool reversed, tgUInt4 capacity, const std::vector<ImageItem>& items)
{
    tgReversedWriter w(reversed);
    w.u4(4);
    w.zeros(tgDiskTOC::calcDiskSize(capacity));
    std::vector<uint64_t> ids, offsets, sizes;
    for (const ImageItem& item : items) {
        const size_t start = w.size();
        item.body(w);
        ids.push_back(item.id);
        offsets.push_back(start);
        sizes.push_back(w.size() - start);
    }
    tgReversedWriter t(reversed);
    t.zeros(4);  // the offset word: the table of contents aligns from offset 4
    t.toc(0, capacity, ids, offsets, sizes);
    std::vector<unsigned char> bytes = w.data();
    std::copy(t.data().begin() + 4, t.data().end(), bytes.begin() + 4);
    return bytes;
}

// The four counter items of a base table with count entries, none deleted.
inline std::vector<ImageItem> counterItems(tgUInt4 count)
{
    return {{1, [=](tgReversedWriter& w) { w.u4(count); }},
            {2, [=](tgReversedWriter& w) { w.u4(count); }},
            {3, [](tgReversedWriter& w) { w.u4(0); }},
            {4, [](tgReversedWriter& w) { w.u4(0xFFFFFFFFu); }}};
}

// An index table of the given cell width (1, 2, 4 or 8) holding values
// (stored as value + 1).
inline void indexTbl(tgReversedWriter& w, tgUInt4 width, const std::vector<tgUInt8>& values)
{
    w.u4(width);
    for (tgUInt8 v : values) {
        const tgUInt8 c = v + 1;
        switch (width) {
        case 1: w.u1(static_cast<uint8_t>(c)); break;
        case 2: w.u2(static_cast<uint16_t>(c)); break;
        case 4: w.u4(static_cast<uint32_t>(c)); break;
        case 8: w.u8(c); break;
        default: break;
        }
    }
    w.align(4);
}

// The item of a variable-array column of 32-bit fields for a section image
// of the same byte order (reversed or not): entry k holds the fields of
// entries[k], no array when that is empty.
inline std::function<void(tgReversedWriter&)> wordArrayColumn(const std::vector<std::vector<tgInt4>>& entries,
                                                               bool reversed = true)
{
    return [entries, reversed](tgReversedWriter& w) {
        w.u4(0xC0000000u);  // persistent, holds data
        std::vector<tgUInt8> offsets, lengths;
        tgReversedWriter elems(reversed);
        for (const auto& e : entries) {
            offsets.push_back(e.empty() ? 0xFFFFFFFFull : elems.size());
            lengths.push_back(e.empty() ? 0xFFFFFFFFull : 4 * e.size());
            for (tgInt4 v : e)
                elems.u4(static_cast<tgUInt4>(v));
        }
        indexTbl(w, 1, offsets);
        indexTbl(w, 1, lengths);
        w.u4(64);  // one last page of 64 bytes
        w.u4(static_cast<tgUInt4>(elems.size()));
        w.u4(0);
        w.u4(0);
        w.u1(0);
        w.align(4);
        w.raw(elems.data().data(), elems.size());
        w.align(4);
        w.u4(100);
    };
}

}  // namespace tgColumnTest
