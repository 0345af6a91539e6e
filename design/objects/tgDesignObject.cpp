#include "tgDesignObject.h"

namespace Tesselgrid_4 {

namespace {

// The behaviour object of a handle when it is a design one, else null.
const tgDesignObjectV* designV(const tgDesignObject* o)
{
    const tgObjectV* v = o->getV();
    return v->isDesign() ? static_cast<const tgDesignObjectV*>(v) : nullptr;
}

}  // namespace

tgDesign* tgDesignObject::getDesign() const { return reinterpret_cast<tgDesign*>(getDatabase()); }

bool tgDesignObject::isNode() const
{
    const tgDesignObjectV* v = designV(this);
    return v && v->isNode();
}

bool tgDesignObject::isDevice() const
{
    const tgDesignObjectV* v = designV(this);
    return v && v->isDevice();
}

bool tgDesignObject::isStdDevice() const
{
    const tgDesignObjectV* v = designV(this);
    return v && v->isStdDevice();
}

bool tgDesignObject::isReducedModel() const
{
    const tgDesignObjectV* v = designV(this);
    return v && v->isReducedModel();
}

bool tgDesignObject::isBlockObject() const
{
    const tgDesignObjectV* v = designV(this);
    return v && v->isBlockObject();
}

bool tgDesignObject::isModObject() const
{
    const tgDesignObjectV* v = designV(this);
    return v && v->isModObject();
}

bool tgDesignObject::isOccObject() const
{
    const tgDesignObjectV* v = designV(this);
    return v && v->isOccObject();
}

}  // namespace Tesselgrid_4
