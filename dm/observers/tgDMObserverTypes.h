// The nine observed kinds of library management, their modification types
// and their observer shapes. Cells, views, cell views, library files and
// members of library definition lists are table-held object kinds served by
// the base observer templates; libraries, library-management data, library
// definition lists and view types have observer classes of their own
// (tgLibObserver.h, tgDMDataObserver.h, tgLibDefListObserver.h,
// tgViewTypeObserver.h).
#pragma once
#include "tgObserver.h"

namespace Tesselgrid_4 {

class tgCell;
class tgCellView;
class tgDMData;
class tgDMFile;
class tgLib;
class tgLibDefList;
class tgLibDefListMem;
class tgView;
class tgViewType;

// Modifications reported by library management; every other value is never
// reported. Cells and views report none.
enum tgDMLibModTypeEnum : int { tgcSetAttributesDMLibModType = 2 };
enum tgCellModTypeEnum : int {};
enum tgViewModTypeEnum : int {};
enum tgCellViewModTypeEnum : int { tgcSetViewCellViewModType = 2 };
enum tgDMFileModTypeEnum : int { tgcSetLeaderDMFileModType = 2 };
enum tgLibDefListMemModTypeEnum : int {
    tgcMoveAfterLibDefListMemModType = 2,
    tgcMoveToLastLibDefListMemModType = 3,
    tgcMoveToFirstLibDefListMemModType = 4,
    tgcSetWritePathLibDefListMemModType = 5,
    tgcSetModeLibDefListMemModType = 6,
    tgcAddAttributeLibDefListMemModType = 7,
    tgcRemoveAttributeLibDefListMemModType = 8
};

// The kinds of problem reported while library definitions are loaded.
enum tgLibDefListWarningTypeEnum : int {
    tgcNoDefaultFileLibDefListWarningType = 0,
    tgcDefaultFileNotReadableLibDefListWarningType = 1,
    tgcPlugInLibDefListWarningType = 2,
    tgcMultipleDefinitionsLibDefListWarningType = 5,
    tgcOpenFailedLibDefListWarningType = 6
};

#define TG_DM_OBJECT_OBSERVER_KIND(T, M)                                  \
    template <>                                                           \
    struct tgObserverTraits<T> {                                          \
        static constexpr tgObserverKindEnum kind = tgcObjectObserverKind; \
        typedef M modType;                                                \
    };
#define TG_DM_OWN_OBSERVER_KIND(T)                                     \
    template <>                                                        \
    struct tgObserverTraits<T> {                                       \
        static constexpr tgObserverKindEnum kind = tgcOwnObserverKind; \
    };

TG_DM_OBJECT_OBSERVER_KIND(tgCell, tgCellModTypeEnum)
TG_DM_OBJECT_OBSERVER_KIND(tgView, tgViewModTypeEnum)
TG_DM_OBJECT_OBSERVER_KIND(tgCellView, tgCellViewModTypeEnum)
TG_DM_OBJECT_OBSERVER_KIND(tgDMFile, tgDMFileModTypeEnum)
TG_DM_OBJECT_OBSERVER_KIND(tgLibDefListMem, tgLibDefListMemModTypeEnum)
TG_DM_OWN_OBSERVER_KIND(tgLib)
TG_DM_OWN_OBSERVER_KIND(tgDMData)
TG_DM_OWN_OBSERVER_KIND(tgLibDefList)
TG_DM_OWN_OBSERVER_KIND(tgViewType)

#undef TG_DM_OBJECT_OBSERVER_KIND
#undef TG_DM_OWN_OBSERVER_KIND

}  // namespace Tesselgrid_4
