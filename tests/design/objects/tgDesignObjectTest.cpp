// Design object handles: the design that holds an object and the kind
// predicates answered through the behaviour objects.
#include "tgDesignFileTestUtil.h"

#include "tgDesignObject.h"

using namespace tgDesignFileTest;

namespace {

struct tgDesignObjectHandle : DesignFileTest {};

}  // namespace

TEST_F(tgDesignObjectHandle, DesignAndPredicates)
{
    makeLib("lib");
    tgDesign* d = open("c", 'w');
    const tgDesignObject* o = d;
    EXPECT_EQ(o->getDesign(), d);
    EXPECT_FALSE(o->isNode());
    EXPECT_FALSE(o->isBlockObject());
    EXPECT_FALSE(o->isOccObject());
    EXPECT_TRUE(d->getV()->isDesign());
    // A property of the design is no design object.
    tgStringProp* p = tgStringProp::create(d, tgString("p"), tgString("v"));
    const tgDesignObject* notDesign = reinterpret_cast<const tgDesignObject*>(static_cast<tgObject*>(p));
    EXPECT_FALSE(notDesign->isBlockObject());
    EXPECT_FALSE(notDesign->isNode());
}
