// The handle base of every object held in a design (objects of the block,
// module and occurrence domains and of the parasitic networks), and the
// behaviour classes from which the behaviour object of every design object
// type derives.
//
// A design object's kind is answered by its behaviour object: the kind
// predicates of the handle are false unless the behaviour object is a
// design one (tgDesignObjectV), and then its own answer.
#pragma once
#include "tgObject.h"

namespace Tesselgrid_4 {

class tgDesign;

class __attribute__((visibility("default"))) tgDesignObject : public tgObject {
public:
    // The design that holds the object.
    tgDesign* getDesign() const;
    bool isNode() const;
    bool isDevice() const;
    bool isStdDevice() const;
    bool isReducedModel() const;
    bool isBlockObject() const;
    bool isModObject() const;
    bool isOccObject() const;
};

class __attribute__((visibility("default"))) tgDesignObjectV : public tgObjectV {
public:
    bool isDesign() const override { return true; }
    virtual bool isNode() const { return false; }
    virtual bool isDevice() const { return false; }
    virtual bool isStdDevice() const { return false; }
    virtual bool isReducedModel() const { return false; }
    virtual bool isBlockObject() const { return false; }
    virtual bool isModObject() const { return false; }
    virtual bool isOccObject() const { return false; }
};

// The intermediate behaviour classes, each deriving from the one named
// after the colon; the classes of the object kinds derive from them
// (tgDesignKinds.h).
#define TG_DESIGN_BEHAVIOUR_CLASS(cls, base)                                      \
    class __attribute__((visibility("default"))) cls : public base {             \
    };

class __attribute__((visibility("default"))) tgBlockObjectV : public tgDesignObjectV {
public:
    bool isBlockObject() const override { return true; }
};
class __attribute__((visibility("default"))) tgModObjectV : public tgDesignObjectV {
public:
    bool isModObject() const override { return true; }
};
class __attribute__((visibility("default"))) tgOccObjectV : public tgDesignObjectV {
public:
    bool isOccObject() const override { return true; }
};
class __attribute__((visibility("default"))) tgDeviceV : public tgDesignObjectV {
public:
    bool isDevice() const override { return true; }
};
class __attribute__((visibility("default"))) tgStdDeviceV : public tgDeviceV {
public:
    bool isStdDevice() const override { return true; }
};
class __attribute__((visibility("default"))) tgReducedModelV : public tgDesignObjectV {
public:
    bool isReducedModel() const override { return true; }
};
class __attribute__((visibility("default"))) tgNodeV : public tgDesignObjectV {
public:
    tgType getType() const override { return tgType(static_cast<tgTypeEnum>(142)); }
    bool isNode() const override { return true; }
};
class __attribute__((visibility("default"))) tgViaVariantHeaderV : public tgObjectV {
public:
    bool isViaVariantHeader() const override { return true; }
};

// clang-format off
#define TG_DESIGN_INTERMEDIATE_CLASSES(X) \
    X(tgFigV, tgBlockObjectV) \
    X(tgConnFigV, tgFigV) \
    X(tgPinFigV, tgConnFigV) \
    X(tgShapeV, tgPinFigV) \
    X(tgTextDisplayV, tgShapeV) \
    X(tgRefV, tgPinFigV) \
    X(tgInstV, tgRefV) \
    X(tgBitInstV, tgInstV) \
    X(tgViaV, tgRefV) \
    X(tgBoundaryV, tgFigV) \
    X(tgBlockageV, tgFigV) \
    X(tgViaHeaderV, tgBlockObjectV) \
    X(tgNetV, tgBlockObjectV) \
    X(tgTermV, tgBlockObjectV) \
    X(tgConnectDefV, tgBlockObjectV) \
    X(tgAssignmentV, tgBlockObjectV) \
    X(tgOccShapeV, tgBlockObjectV) \
    X(tgBitNetV, tgNetV) \
    X(tgBitTermV, tgTermV) \
    X(tgOccTextDisplayV, tgOccShapeV) \
    X(tgOccInstV, tgOccObjectV) \
    X(tgOccDesignInstV, tgOccInstV) \
    X(tgOccModuleInstV, tgOccInstV) \
    X(tgOccBitInstV, tgOccDesignInstV) \
    X(tgOccModuleBitInstV, tgOccModuleInstV) \
    X(tgOccNetV, tgOccObjectV) \
    X(tgOccTermV, tgOccObjectV) \
    X(tgOccConnectDefV, tgOccObjectV) \
    X(tgOccAssignmentV, tgOccObjectV) \
    X(tgOccBitNetV, tgOccNetV) \
    X(tgOccBitTermV, tgOccTermV) \
    X(tgModInstV, tgModObjectV) \
    X(tgModDesignInstV, tgModInstV) \
    X(tgModModuleInstV, tgModInstV) \
    X(tgModBitInstV, tgModDesignInstV) \
    X(tgModModuleBitInstV, tgModModuleInstV) \
    X(tgModNetV, tgModObjectV) \
    X(tgModBitNetV, tgModNetV) \
    X(tgModTermV, tgModObjectV) \
    X(tgModBitTermV, tgModTermV) \
    X(tgModConnectDefV, tgModObjectV) \
    X(tgModAssignmentV, tgModObjectV)
// clang-format on

TG_DESIGN_INTERMEDIATE_CLASSES(TG_DESIGN_BEHAVIOUR_CLASS)

}  // namespace Tesselgrid_4
