// The names by which the back end identifies a library object across
// processes: a cell by its name, a view by its name and view type, a cell view
// by cell name, view name and view type, the library by none, a file by its
// name and the names of the object that owns it.
#pragma once
#include <string>

namespace tgPlugIn {
class IDMObject;
class IDMFile;
}

namespace tgDMTurbo {

struct ObjectNames {
    // The kind doubles as the number of names of a container.
    enum Kind : unsigned { cLib = 0, cCell = 1, cView = 2, cCellView = 3, cFile = 4 };

    Kind kind = cLib;
    // cell; view and view type; cell, view and view type.
    std::string names[3];

    unsigned count() const { return kind == cFile ? 0u : static_cast<unsigned>(kind); }
};

// The kind and names of an object, tested in the order null or library,
// cell, view, cell view; anything else is a file (kind cFile, no names). An
// object that claims a kind and lacks its interface raises tgPlugInError
// (cNoInterface).
void describeObject(tgPlugIn::IDMObject* object, ObjectNames& out);
// The file's own name and the names of its owner (a follower's owner is the
// owner of its group; an owner that is itself a file counts as the library).
void describeFile(tgPlugIn::IDMFile* file, std::string& name, ObjectNames& owner);
// The same for any object that claims to be a file.
void describeFile(tgPlugIn::IDMObject* object, std::string& name, ObjectNames& owner);

}  // namespace tgDMTurbo
