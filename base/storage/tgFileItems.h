// The items of a database file, declared once: every identifier a table of
// contents of the base core holds, with a short name, where its offset
// counts from and what it holds. The writer and the reader use these rows,
// never bare numbers; docs/FILE-FORMAT.md describes each item byte by byte,
// and a test checks that every row here is described there.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

// Where an item of the database's table of contents lies.
enum class tgFileItemPlace : tgUInt1 {
    region,        // offset from the region start (tables, strings, names)
    header,        // offset from the header data start; never compressed
    databaseData,  // offset from the header data start, or inside the
                   // database data stream when the schema is compressed
    marker,        // present without data
};

struct tgFileItemRow {
    tgUInt8 id;
    const char* name;
    tgFileItemPlace place;
    const char* holds;
};

// The items of a database region: X(name, id, place, what it holds).
#define TG_DATABASE_FILE_ITEMS(X)                                                                                 \
    X(header, 1, region, "header data: the header items, then the database data")                               \
    X(flags, 4, header, "stored flags: the first flag word of the database")                                     \
    X(timeStamp, 5, header, "database time stamp (modification counter)")                                       \
    X(saveTime, 6, header, "time of the last save")                                                              \
    X(map, 7, databaseData, "data-table map: the identifier and key of every table slot")                       \
    X(appData, 8, databaseData, "extension data of the database object")                                        \
    X(appObjectDefs, 9, databaseData, "application-object definitions used by the database")                    \
    X(strings, 10, region, "string table; the older layout where item 43 is present")                           \
    X(names, 11, region, "name table")                                                                           \
    X(createTime, 25, header, "creation time")                                                                   \
    X(dataModel, 28, header, "data-model revision and its release name")                                         \
    X(software, 29, header, "revisions and build names of the writing software")                                 \
    X(apart, 31, databaseData, "built-in tables listed apart from the map")                                     \
    X(appConsistent, 37, marker, "marker: the application data is consistent")                                   \
    X(end, 40, region, "end marker: the swap word again")                                                        \
    X(minimize, 41, header, "sizes recorded by the last string minimisation")                                   \
    X(compression, 42, header, "compression word: compressed schema, level, algorithm version and algorithm")   \
    X(wideStrings, 43, region, "string table, current layout")

// The tables of the base core, each an item of the database region under
// the identifier its slot records in the map: X(name, id, what it holds).
// Kinds add tables of their own under identifiers they choose; application
// object tables use 2^63 + the string reference of their definition's name.
#define TG_BASE_TABLE_ITEMS(X)                                                                                    \
    X(propTbl, 12, "properties")                                                                                 \
    X(groupTbl, 13, "groups")                                                                                    \
    X(groupMemTbl, 14, "group members")                                                                          \
    X(avatarTbl, 15, "avatars")                                                                                  \
    X(valueTbl, 16, "typed values")                                                                              \
    X(constraintParamDefTbl, 17, "constraint parameter definitions")                                            \
    X(constraintParamTbl, 18, "constraint parameters")                                                          \
    X(constraintDefTbl, 19, "constraint definitions")                                                           \
    X(constraintTbl, 20, "constraints")                                                                          \
    X(constraintGroupTbl, 21, "constraint groups")                                                              \
    X(constraintGroupMemTbl, 22, "constraint group members")                                                    \
    X(constraintGroupHeaderTbl, 24, "constraint group headers")                                                 \
    X(featureTbl, 26, "features the database records")                                                          \
    X(policyTbl, 27, "feature policies")                                                                         \
    X(databaseTbl, 36, "the database table: the database object's own entry")                                   \
    X(groupDefTbl, 38, "group definitions the database uses")                                                   \
    X(constraintGroupDefTbl, 39, "constraint-group definitions the database uses")

// The items of a table section (every table item, and the name table):
// X(name, id, what it holds). Columns follow under their member keys.
#define TG_TABLE_SECTION_ITEMS(X)                                                                                 \
    X(capacity, 1, "capacity (entries allocated)")                                                               \
    X(numUsed, 2, "entries in use")                                                                              \
    X(numDeleted, 3, "deleted entries")                                                                          \
    X(firstDeleted, 4, "first deleted entry")                                                                    \
    X(timeStamp, 256, "data table: time stamp")                                                                  \
    X(sparseData, 257, "data table: sparse values")                                                              \
    X(appData, 258, "data table: application data")                                                              \
    X(flagsData, 259, "data table: flag words")

namespace tgDatabaseItem {
#define TG_FILE_ITEM_ENUM(name, id, ...) name = id,
enum : tgUInt8 { TG_DATABASE_FILE_ITEMS(TG_FILE_ITEM_ENUM) };
}  // namespace tgDatabaseItem

namespace tgTableItem {
enum : tgUInt8 { TG_BASE_TABLE_ITEMS(TG_FILE_ITEM_ENUM) };
}  // namespace tgTableItem

namespace tgSectionItem {
enum : tgUInt8 { TG_TABLE_SECTION_ITEMS(TG_FILE_ITEM_ENUM) };
#undef TG_FILE_ITEM_ENUM
}  // namespace tgSectionItem

#define TG_DATABASE_ITEM_ROW(name, id, place, holds) {id, #name, tgFileItemPlace::place, holds},
inline constexpr tgFileItemRow tgDatabaseItemRows[] = {TG_DATABASE_FILE_ITEMS(TG_DATABASE_ITEM_ROW)};
#undef TG_DATABASE_ITEM_ROW

#define TG_TABLE_ITEM_ROW(name, id, holds) {id, #name, tgFileItemPlace::region, holds},
inline constexpr tgFileItemRow tgBaseTableItemRows[] = {TG_BASE_TABLE_ITEMS(TG_TABLE_ITEM_ROW)};
inline constexpr tgFileItemRow tgSectionItemRows[] = {TG_TABLE_SECTION_ITEMS(TG_TABLE_ITEM_ROW)};
#undef TG_TABLE_ITEM_ROW

// The row of a database item; nullptr for an identifier that is none.
constexpr const tgFileItemRow* tgFindDatabaseItem(tgUInt8 id)
{
    for (const tgFileItemRow& r : tgDatabaseItemRows) {
        if (r.id == id) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace Tesselgrid_4
