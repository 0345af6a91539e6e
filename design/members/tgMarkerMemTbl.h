// The attachments of objects to markers: one entry per object and marker.
// Every entry sits in two singly linked lists, newest first: the
// attachments of its marker (headed by the marker table's first-attachment
// column) and the attachments of its object (headed through
// tgObjMarkerHashTbl, which holds the first entry of every object's list).
// Objects are named by (object index, object data type). The marker table
// drives every change and implements tgMarkerMemOwner.
//
// Persistent: object index, object data type, next on marker; while a save
// writes the table and while a read has not finished, also the next-marker
// and first-marker columns, from which nothing is taken: the marker column,
// the object lists and the hash are rebuilt by postRead from the markers'
// lists.
#pragma once

#include "tgArray.h"
#include "tgDataTbl.h"
#include "tgHashTbl.h"
#include "tgIndexMemTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgMarkerMemOwner;
class tgMarkerMemTbl;

class __attribute__((visibility("default"))) tgObjMarkerHashTbl : public tgHashTbl<tgUInt4, tgSTPHashPolicy> {
public:
    explicit tgObjMarkerHashTbl(tgMarkerMemTbl& tbl) : tgHashTbl(32), tbl(tbl) {}
    ~tgObjMarkerHashTbl() override;

    // The first attachment of the object, or 0xFFFFFFFF.
    tgUInt4 find(tgUInt4 objIndex, tgUInt4 objDataType) const;
    void hash(tgUInt4 entry, tgUInt4& slot, tgUInt4& step) const override;
    bool compare(tgUInt4 entry, const void* key) const override;
    // Start slot and step of an object in a table of size slots.
    static void hashKey(tgUInt4 objIndex, tgUInt4 objDataType, tgUInt4 size, tgUInt4& slot, tgUInt4& step);

private:
    tgMarkerMemTbl& tbl;
};

class __attribute__((visibility("default"))) tgMarkerMemTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 markerMemDataType = 33;
    static constexpr tgUInt8 tblID = 278;
    static constexpr tgUInt8 objIndexID = 0x300;
    static constexpr tgUInt8 objDataTypeID = 0x301;
    static constexpr tgUInt8 nextMarkerID = 0x302;
    static constexpr tgUInt8 nextOnMarkerID = 0x303;
    static constexpr tgUInt8 firstMarkerID = 0x304;
    static constexpr tgUInt8 markerID = 0x305;
    static constexpr tgUInt8 nextOnObjectID = 0x306;

    tgMarkerMemTbl(tgDatabase* db, tgMarkerMemOwner* owner);
    ~tgMarkerMemTbl() override;

    // A new attachment, at the head of the object's list; the caller makes
    // it the marker's first attachment and sets the object's marker flag.
    tgUInt4 create(tgUInt4 marker, tgUInt4 objIndex, tgUInt4 objDataType);
    // Removes the attachment (which must exist) and returns the marker's
    // first attachment afterwards.
    tgUInt4 removeObjectOnMarker(tgUInt4 marker, tgUInt4 objIndex, tgUInt4 objDataType);
    void removeObjectsOnMarker(tgUInt4 marker);
    int isObjectAttachedToMarker(tgUInt4 marker, tgUInt4 objIndex, tgUInt4 objDataType);
    void getMarkers(tgUInt4 objIndex, tgUInt4 objDataType, tgArray<tgUInt4>& markers) const;
    tgUInt4 getMarkersCount(tgUInt4 objIndex, tgUInt4 objDataType) const;
    void destroy(tgUInt4 entry) override;

    void read(const tgLongMapMemoryLoc& loc) override;
    void postRead() override;
    tgWriteCache* preWrite() override;
    void postWrite(tgWriteCache* cache) override;
    void postDefragment(tgUInt4 defragmentedType, const tgDefragmentMap& map) override;

    tgObjMarkerHashTbl& getHash() { return hash; }
    tgUInt4 getObjIndex(tgUInt4 e) const { return objIndex.get(e); }
    tgUInt4 getObjDataType(tgUInt4 e) const { return objDataType.get(e); }
    tgUInt4 getMarker(tgUInt4 e) const { return marker.get(e); }
    tgUInt4 getNextOnMarker(tgUInt4 e) const { return nextOnMarker.get(e); }
    tgUInt4 getNextOnObject(tgUInt4 e) const { return nextOnObject.get(e); }
    // The write-time columns, while they exist (else null).
    const tgIndexMemTbl* getNextMarkerColumn() const { return nextMarker; }
    const tgIndexMemTbl* getFirstMarkerColumn() const { return firstMarker; }

private:
    void makeWriteColumns();
    void dropWriteColumns();

    tgMarkerMemOwner* owner;
    tgIndexMemTbl objIndex;
    tgIndexMemTbl objDataType;
    tgIndexMemTbl nextOnMarker;
    tgIndexMemTbl marker;
    tgIndexMemTbl nextOnObject;
    tgIndexMemTbl* nextMarker = nullptr;
    tgIndexMemTbl* firstMarker = nullptr;
    tgObjMarkerHashTbl hash;
};

}  // namespace Tesselgrid_4
