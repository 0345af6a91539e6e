// What the string and name tables, and the member tables that hold
// references into them, ask of the database that owns them: registration
// of their accessors for minimisation, the byte form of string references
// in files, and the calls back after a compaction. The database lies above
// these tables, so they hold it as an opaque pointer and reach it through
// these functions, which the database installs when the first one is made.
#pragma once

namespace Tesselgrid_4 {

class tgDatabase;
class tgNameAccessor;
class tgStringAccessor;

class tgDatabaseStrings {
public:
    struct Hooks {
        void (*registerStringAccessor)(tgDatabase* db, tgStringAccessor* a);
        void (*registerNameAccessor)(tgDatabase* db, tgNameAccessor* a);
        // Whether string references take 8 bytes in the file being written
        // (writing) or in the file the database was read from.
        bool (*hasWideStrings)(const tgDatabase* db, bool writing);
        void (*postStringCompression)(tgDatabase* db);
        void (*postNameCompression)(tgDatabase* db);
    };
    static void install(const Hooks& hooks) { installed = hooks; }

    static void registerStringAccessor(tgDatabase* db, tgStringAccessor* a) { installed.registerStringAccessor(db, a); }
    static void registerNameAccessor(tgDatabase* db, tgNameAccessor* a) { installed.registerNameAccessor(db, a); }
    static bool hasWideStrings(const tgDatabase* db, bool writing) { return installed.hasWideStrings(db, writing); }
    static void postStringCompression(tgDatabase* db) { installed.postStringCompression(db); }
    static void postNameCompression(tgDatabase* db) { installed.postNameCompression(db); }

private:
    static inline Hooks installed = {};
};

}  // namespace Tesselgrid_4
