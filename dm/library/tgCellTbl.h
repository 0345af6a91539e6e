// Cells: named design objects of a library (object type 193), whose
// representations are their cell views. The cell table (slot 12 of the
// library database) holds the cells the application asked for or made; the
// storage plug-in is the authority: a name the table does not hold is
// asked of the plug-in, a held one is confirmed with it on every look-up,
// and creation and destruction go to it.
#pragma once
#include "tgDMDataTbl.h"
#include "tgDMObject.h"
#include "tgNameMemTbl.h"
#include "tgNameRef.h"

namespace tgPlugIn {
class ICell;
}  // namespace tgPlugIn

namespace Tesselgrid_4 {

class tgCellView;
class tgLib;
class tgNameSpace;
class tgScalarName;

class __attribute__((visibility("default"))) tgCell : public tgDMContainer {
public:
    // Needs access to the library (3057 "read").
    static tgCell* find(const tgLib* lib, const tgScalarName& name);
    // The cell, made when missing; needs write access (3057 "write").
    static tgCell* get(const tgLib* lib, const tgScalarName& name);
    // Destroys the cell, its cell views and its files; needs write access.
    void destroy();

    void getName(tgScalarName& name) const;
    void getName(const tgNameSpace& ns, tgString& name) const;
    tgCollection<tgCellView, tgCell> getCellViews() const;
};

class tgCellV : public tgDMContainerV {
public:
    tgType getType() const override { return tgType(tgcCellType); }
};

class __attribute__((visibility("default"))) tgCellTbl : public tgDMContainerDataTbl {
public:
    static constexpr tgUInt8 tableID = 260;
    static constexpr tgUInt8 nameID = 1280;
    static constexpr tgUInt8 firstCellViewID = 1281;

    explicit tgCellTbl(tgLibData* db);
    ~tgCellTbl() override;

    // The cell of that name from the table's own hash, or 0xFFFFFFFF; the
    // plug-in is not asked.
    tgUInt4 rawFind(const tgScalarName& name) const;
    // rawFind, then the plug-in: a cell it has is added silently, a held
    // cell it no longer confirms is dropped.
    tgUInt4 find(const tgScalarName& name);
    // A new cell through the plug-in, with the create notifications.
    tgUInt4 create(const tgScalarName& name);
    // Enters a cell the plug-in has: no notification, no plug-in call.
    tgUInt4 add(tgNameRef name);
    // The name reference of a name, added to the library's name table.
    tgNameRef createName(const tgScalarName& name) { return names.createName(name); }
    // Destroys the cell with its cell views and files; validate asks the
    // plug-in first and tells it afterwards.
    void destroy(tgUInt4 i, int validate);
    // The generic destroy must not be used: base error 133.
    void destroy(tgUInt4 i) override;
    // Lets the plug-in report the cell's cell views.
    void preFindCellViews(tgUInt4 i);
    tgUInt4 getFirstCellView(tgUInt4 i) const override;
    tgIndexMemTbl& getFirstCellViewMemTbl() { return firstCellView; }
    // The cell's plug-in object as ICell, with one reference.
    tgPlugIn::ICell* getICell(tgUInt4 i);
    void getName(tgUInt4 i, tgScalarName& name) const { names.getName(i, name); }

    tgPlugIn::IDMObject* createDMIObj(tgUInt4 i) override;
    void getNameString(tgUInt4 i, tgString& out) const override;
    void getDescription(tgUInt4 i, tgString& out) const override;

private:
    tgNameMemTbl names;
    tgIndexMemTbl firstCellView;
};

}  // namespace Tesselgrid_4
