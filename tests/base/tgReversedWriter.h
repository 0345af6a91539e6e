// Builds file images in a chosen byte order, so that the readers' swap paths
// run on this little-endian host: multi-byte values are stored most
// significant byte first when the writer is reversed (as a big-endian
// machine writes them), raw bytes as they are. Building blocks for the formats that
// every database file uses: the byte-order word, tables of contents,
// compressed frames and long byte table headers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "tgCommonZlib.h"

namespace tgTestImage {

class tgReversedWriter {
public:
    // reversed: the other byte order than this host's; false writes this
    // host's order (for images that mix in the writer's own layout).
    explicit tgReversedWriter(bool reversed = true) : reversed(reversed) {}

    size_t size() const { return bytes.size(); }
    const std::vector<unsigned char>& data() const { return bytes; }
    std::vector<unsigned char>& data() { return bytes; }

    void u1(uint8_t v) { bytes.push_back(v); }
    void u2(uint16_t v) { put(v, 2); }
    void u4(uint32_t v) { put(v, 4); }
    void u8(uint64_t v) { put(v, 8); }
    void raw(const void* p, size_t n) {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    }
    // Zero bytes up to a multiple of `multiple`.
    void align(size_t multiple) {
        while (bytes.size() % multiple) bytes.push_back(0);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }

    // The byte-order word 0x01234567 in the writer's order.
    void swapWord() { u4(0x01234567); }

    // A table of contents: 8-aligned base offset and capacity; count and the
    // three columns when the capacity is not 0.
    void toc(uint64_t base, uint32_t capacity, const std::vector<uint64_t>& ids,
             const std::vector<uint64_t>& offsets, const std::vector<uint64_t>& sizes) {
        align(8);
        u8(base);
        u4(capacity);
        if (!capacity) return;
        u4(static_cast<uint32_t>(ids.size()));
        for (uint64_t v : ids) u8(v);
        for (uint64_t v : offsets) u8(v);
        for (uint64_t v : sizes) u8(v);
    }

    // One compressed frame: 8-aligned uncompressed length, compressed length,
    // zlib data, padding to 4. The lengths may be overridden to build damaged
    // frames.
    void frame(const std::vector<unsigned char>& block, int level = 6, uint64_t lengthOverride = ~0ull,
               uint64_t compressedOverride = ~0ull) {
        unsigned long destLen = tgCommonZlib::compressBound(block.size());
        std::vector<unsigned char> z(destLen);
        if (tgCommonZlib::compress2(z.data(), &destLen, block.data(), block.size(), level) != 0)
            throw std::runtime_error("compress2 failed");
        z.resize(destLen);
        align(8);
        u8(lengthOverride != ~0ull ? lengthOverride : block.size());
        u8(compressedOverride != ~0ull ? compressedOverride : z.size());
        raw(z.data(), z.size());
        align(4);
    }

    // The header of a long byte table: the capacity word and the used size,
    // narrow (32-bit, at the current offset) or wide (64-bit, 8-aligned).
    // The table's own data follows, written by the caller.
    void longByteTblHeader(uint64_t capacityWord, uint64_t usedSize, bool wide) {
        if (wide) {
            align(8);
            u8(capacityWord);
            if (!capacityWord) return;
            align(8);
            u8(usedSize);
        } else {
            u4(static_cast<uint32_t>(capacityWord));
            if (!capacityWord) return;
            u4(static_cast<uint32_t>(usedSize));
        }
    }

    // Writes the image to a file.
    void save(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) throw std::runtime_error("cannot create " + path);
        size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        if (n != bytes.size()) throw std::runtime_error("cannot write " + path);
    }

private:
    void put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            int shift = reversed ? 8 * (n - 1 - i) : 8 * i;
            bytes.push_back(static_cast<unsigned char>(v >> shift));
        }
    }

    bool reversed;
    std::vector<unsigned char> bytes;
};

// A database file image being built: the header (byte-order word, kind,
// compressed schema) with room for a table of contents of numItems, items
// appended with their positions (item 1, the header data, first), and the
// table of contents filled in by finish.
class tgDatabaseImage {
public:
    tgDatabaseImage(bool reversed, uint16_t kind, uint16_t schema, uint32_t numItems, size_t tocSize)
        : w(reversed), reversed(reversed), numItems(numItems) {
        w.swapWord();
        w.u2(kind);
        w.u2(schema);
        w.zeros(tocSize);
        hs = w.size();
        ids = {1};
        offs = {hs};
        sizes = {0};
    }

    // Appends item id written by body, its offset counted from base.
    template <class F>
    void item(uint64_t id, uint64_t base, F body) {
        const uint64_t s = w.size();
        body();
        ids.push_back(id);
        offs.push_back(s - base);
        sizes.push_back(w.size() - s);
    }

    // The fixed header items: compression info (42), data-model revision and
    // release name (28), flags (4), time stamp (5), creation and save times
    // (25, 6).
    void headerItems(uint32_t zInfo, uint16_t dataModelRev, const char (&release)[9], uint32_t stamp) {
        item(42, hs, [&] { w.u4(zInfo); });
        item(28, hs, [&] {
            w.u2(dataModelRev);
            w.raw(release, 8);
            w.align(4);
        });
        item(4, hs, [&] { w.u4(0); });
        item(5, hs, [&] { w.u4(stamp); });
        w.align(8);
        item(25, hs, [&] { w.u8(1000); });
        w.align(8);
        item(6, hs, [&] { w.u8(2000); });
    }

    // Ends the header data (item 1's size) here.
    void endHeaderData() { sizes[0] = w.size() - hs; }

    // The end marker (item 40), then the bytes with the table of contents.
    std::vector<unsigned char> finish() {
        item(40, 0, [&] { w.swapWord(); });
        tgReversedWriter t(reversed);
        t.zeros(8);
        t.toc(0, numItems, ids, offs, sizes);
        std::vector<unsigned char> bytes = w.data();
        std::copy(t.data().begin() + 8, t.data().end(), bytes.begin() + 8);
        return bytes;
    }

    tgReversedWriter w;
    uint64_t hs = 0;
    std::vector<uint64_t> ids, offs, sizes;

private:
    bool reversed;
    uint32_t numItems;
};

}  // namespace tgTestImage
