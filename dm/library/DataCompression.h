// The data compression level of a library: 0 (off) or 1 to 9, kept as the
// integer application extension "tgDataCompressionLevel" on the library's
// own library-management data, so that it travels with the library. The
// library database keeps a copy, read when the library is opened.
#pragma once

namespace Tesselgrid_4 {

class tgAppDef;
class tgDMData;
class tgLib;

class __attribute__((visibility("default"))) DataCompression {
public:
    static const char* const appDefName;  // "tgDataCompressionLevel"

    // Defines the extension (start-up).
    static void init();
    static bool verifyLevel(int level) { return level >= 1 && level <= 9; }
    static bool isEnabled(int level) { return level != 0; }
    static tgAppDef* getAppDef();
    // The value on data, the default (0) for null.
    static int getValue(const tgDMData* data);
    // A level of 0 or less removes the value.
    static void setValue(tgDMData* data, int level);
    // The stored level: from the open data, else from its file when there
    // is one (opened and closed again), else 0. Nothing is created.
    static int getLevel(const tgLib* lib);
    // Stores the level, saving the data unless it holds other unsaved
    // changes (then its owner's next save writes it).
    static void setLevel(tgLib* lib, int level);
};

}  // namespace Tesselgrid_4
