// What the marker member table needs of the markers and of the tables of
// the objects attached to them: the marker table implements it (its
// first-attachment column, the detaching of one object, and the marker flag
// of an object in its own table).
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgMarkerMemOwner {
public:
    virtual ~tgMarkerMemOwner();

    // The marker's first attachment, or 0xFFFFFFFF.
    virtual tgUInt4 getFirstAttachment(tgUInt4 marker) = 0;
    // Markers are numbered below this; isLiveMarker tells which exist.
    virtual tgUInt4 getNumMarkers() = 0;
    virtual bool isLiveMarker(tgUInt4 marker) = 0;
    // Detaches the object from the marker (which comes back through
    // tgMarkerMemTbl::removeObjectOnMarker and stores the marker's new first
    // attachment); applyDeleteWhen 0 leaves the marker's delete-when setting
    // alone.
    virtual void detachObjectFromMarker(tgUInt4 marker, tgUInt4 objIndex, tgUInt4 objDataType,
                                        int applyDeleteWhen) = 0;
    // The marker flag of an object in its own table.
    virtual void setMarkerFlag(tgUInt4 objIndex, tgUInt4 objDataType, bool on) = 0;
};

}  // namespace Tesselgrid_4
