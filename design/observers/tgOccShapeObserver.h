// Observers of occurrence shapes: invalidated (begin and end around the
// destruction of an occurrence shape that its master's change removes) and
// modified. There is no dispatcher: the occurrence-shape code calls the
// notify operations directly, so these observers hear every event whatever
// component initialised the library. A throwing callback goes to the
// exception policy, a change of the database during undo or redo to the
// undo policy.
#pragma once

#include "tgBaseObserver.h"
#include "tgObserver.h"
#include "tgObserverCollection.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgDesign;
class tgOccShape;
enum tgOccShapeModTypeEnum : int;

// Why an occurrence shape is destroyed; 0 (a release, or the plain
// destruction of a path) is not announced.
enum tgOccShapeInvalidateTypeEnum : int {
    tgcShapeDestroyOccShapeInvalidateType = 1,
    tgcRefDestroyOccShapeInvalidateType = 2,
    tgcDesignPurgeOccShapeInvalidateType = 3,
    tgcRefModifyOccShapeInvalidateType = 4
};

template <>
struct tgObserverTraits<tgOccShape> {
    static constexpr tgObserverKindEnum kind = tgcOwnObserverKind;
};

// Occurrence shapes have generation-0 observers only.
template <>
constexpr unsigned tgNewestObserverGeneration<tgOccShape>()
{
    return 0u;
}

template <>
class __attribute__((visibility("default")))
tgVersionedObserver<tgOccShape, 0u, tgcOwnObserverKind> : public tgBaseObserver {
public:
    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1);
    ~tgVersionedObserver() override;

    // The scope identifier is the same in the begin and the end of one
    // invalidation; the end names the design that held the shape.
    virtual void onBeginInvalidate(tgOccShape*, tgOccShapeInvalidateTypeEnum, unsigned) {}
    virtual void onEndInvalidate(tgDesign*, tgOccShapeInvalidateTypeEnum, unsigned) {}
    // Around an occurrence shape taking over a change of its master shape.
    virtual void onPreModify(tgOccShape*, tgOccShapeModTypeEnum) {}
    virtual void onPostModify(tgOccShape*, tgOccShapeModTypeEnum) {}
    // Reserved; never called.
    virtual void dummyNotifyObserver1() {}
    virtual void dummyNotifyObserver2() {}
    virtual void dummyNotifyObserver3() {}
    virtual void dummyNotifyObserver4() {}
    virtual void dummyNotifyObserver5() {}
    virtual void dummyNotifyObserver6() {}
    virtual void dummyNotifyObserver7() {}
    virtual void dummyNotifyObserver8() {}

    static tgObserverList& first();

    static void notifyBeginInvalidateObservers(tgOccShape* shape, tgOccShapeInvalidateTypeEnum type, unsigned scopeId);
    static void notifyEndInvalidateObservers(tgDesign* design, tgOccShapeInvalidateTypeEnum type, unsigned scopeId);
    static void notifyPreModifyObservers(tgOccShape* shape, tgOccShapeModTypeEnum modType);
    static void notifyPostModifyObservers(tgOccShape* shape, tgOccShapeModTypeEnum modType);

private:
    tgObserverNode node;
};

typedef tgVersionedObserver<tgOccShape, 0u> tgOccShapeObserver;

// Brackets the destruction of one occurrence shape with its invalidation:
// a scope of a type other than 0 sends onBeginInvalidate when it is made and
// onEndInvalidate, with the design it read from the shape at the start, when
// it ends; the scope identifier is the index of the database that holds the
// occurrence shapes.
class __attribute__((visibility("default"))) tgOccShapeNotifierScope {
public:
    tgOccShapeNotifierScope(tgOccShape* shape, tgOccShapeInvalidateTypeEnum type, unsigned scopeId);
    // May pass on a thread's cancellation from a callback.
    ~tgOccShapeNotifierScope() noexcept(false);
    tgOccShapeNotifierScope(const tgOccShapeNotifierScope&) = delete;
    tgOccShapeNotifierScope& operator=(const tgOccShapeNotifierScope&) = delete;

private:
    tgDesign* design;
    tgOccShapeInvalidateTypeEnum type;
    unsigned scopeId;
};

}  // namespace Tesselgrid_4
