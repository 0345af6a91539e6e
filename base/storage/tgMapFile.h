// The older, simpler mapped file and window: window lengths and positions
// inside a window are 32-bit, a window maps only a tgMapFile, and a failed
// mapping is always an error (no halving, no reserve, no buffered reading).
#pragma once

#include "tgFile.h"
#include "tgLongMapFile.h"
#include "tgPackedData.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgMapFileWindow;

class tgMapFile : public tgFile {
public:
    static const tgUInt4 alignment;
    static const tgUInt4 granularity;

    // Names the file (mode 'u'); the caller opens it.
    explicit tgMapFile(const tgString& path);
    ~tgMapFile() override;

    // The page-aligned region holding [offset, offset + size) (size 0: to
    // the end); offset and size receive it. Base errors 6, 7, 2; a failed
    // mmap closes the file and raises 176.
    unsigned char* map(tgUInt4& size, tgUInt8& offset, void* hint);
    void unmap(unsigned char* region, tgUInt4 size);
    void setSize(tgUInt8 size);
    void initMapping(tgUInt8 needed);
    void destroyMapping() { mapping.mappedSize = 0; }
    tgUInt8 getMappableSize() const;
    tgInt4 getLiveMappings() const { return mapping.liveMappings; }

    void setSwap(int swap);
    int getSwap() const { return swap; }
    void addWindow(tgMapFileWindow* window);
    void removeWindow(tgMapFileWindow* window);
    void closeWindows();
    tgMapFileWindow* getFirstWindow() const { return firstWindow; }

private:
    tgFileMapping mapping;
    tgMapFileWindow* firstWindow = nullptr;
    tgInt4 swap = 0;
};

// A view of bytes: a region, its file offset and its 32-bit size, with the
// packed-data view over them that carries the swap flag.
class tgMapWindow {
public:
    tgMapWindow() = default;
    tgMapWindow(unsigned char* bytes, tgUInt4 size, tgUInt8 start)
        : region(bytes), start(start), size(size), view(bytes, size) {}
    tgMapWindow(const tgMapWindow&) = delete;
    tgMapWindow& operator=(const tgMapWindow&) = delete;
    virtual ~tgMapWindow();

    // True, with position = offset - start, when the region covers
    // [offset, offset + size).
    bool isMapped(tgUInt4 size, tgUInt8 offset, tgUInt4& position) const;

    unsigned char* getRegion() const { return region; }
    tgUInt8 getStart() const { return start; }
    tgUInt4 getSize() const { return size; }
    const tgPackedData& getView() const { return view; }
    int getSwap() const { return view.getSwap(); }
    void setSwap(int newSwap) { view.setSwap(newSwap); }

protected:
    void setRegion(unsigned char* bytes, tgUInt4 newSize, tgUInt8 newStart) {
        region = bytes;
        size = bytes ? newSize : 0;
        start = bytes ? newStart : 0;
        view.setBuffer(region, size);
    }

    unsigned char* region = nullptr;
    tgUInt8 start = 0;
    tgUInt4 size = 0;
    tgPackedData view;
};

class tgMapFileWindow : public tgMapWindow {
public:
    explicit tgMapFileWindow(tgMapFile& file);
    // Presents bytes the file did not map (for example bytes of a 64-bit
    // window); reset it before destruction so they are never unmapped.
    tgMapFileWindow(unsigned char* bytes, tgUInt4 size, tgUInt8 start, tgMapFile& file);
    ~tgMapFileWindow() override;

    void unmap();
    // Gives back any region, then maps size bytes at offset; returns the size.
    tgUInt4 map(tgUInt4 size, tgUInt8 offset, void* hint);
    // Position of offset in a region covering [offset, offset + size).
    tgUInt4 move(tgUInt4 size, tgUInt8 offset, int force);
    tgUInt4 extend(tgUInt4 size);
    // Base error 8 when mapped.
    void setMapFile(tgMapFile& file);
    // Forgets the file and the region without giving the region back.
    void reset();
    void writeSwapCheck(tgUInt4& position);
    void readSwapCheck(tgUInt4& position);

    tgMapFile* getMapFile() const { return file; }
    tgMapFileWindow* getNext() const { return next; }
    void setNext(tgMapFileWindow* window) { next = window; }

private:
    tgMapFile* file;
    tgMapFileWindow* next = nullptr;
};

}  // namespace Tesselgrid_4
