// Layers of a technology: a number and a name, both unique in every graph
// that can see them. Physical layers add a material, a mask number that
// orders them from bottom to top, a preferred routing direction, an own
// manufacturing grid, and names that no layer of the graph may bear while
// they exist (excluded layers).
#pragma once
#include "tgCollection.h"
#include "tgArray.h"
#include "tgString.h"
#include "tgTechEnums.h"
#include "tgTechTbl.h"

namespace Tesselgrid_4 {

class tgValue;

class tgTech;

enum tgMaterialEnum : tgUInt4 {
    tgcOtherMaterial = 0,
    tgcNWellMaterial = 1,
    tgcPWellMaterial = 2,
    tgcNDiffMaterial = 3,
    tgcPDiffMaterial = 4,
    tgcNImplantMaterial = 5,
    tgcPImplantMaterial = 6,
    tgcPolyMaterial = 7,
    tgcCutMaterial = 8,
    tgcMetalMaterial = 9,
    tgcContactlessMetalMaterial = 10,
    tgcDiffusionMaterial = 11,
    tgcRecognitionMaterial = 12,
    tgcPassivationCutMaterial = 13
};

struct tgMaterialNames {
    static constexpr const char* texts[] = {"other",    "nWell",     "pWell",     "nDiff",     "pDiff",
                                            "nImplant", "pImplant",  "poly",      "cut",       "metal",
                                            "contactlessMetal",       "diffusion", "recognition", "passivationCut"};
    static constexpr tgUInt4 errorId = tgcInvalidMaterialName;
};

class tgMaterial : public tgTechNamedEnum<tgMaterialEnum, tgMaterialNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

enum tgPrefRoutingDirEnum : tgUInt4 {
    tgcNotApplicablePrefRoutingDir = 0,
    tgcNonePrefRoutingDir = 1,
    tgcHorzPrefRoutingDir = 2,
    tgcVertPrefRoutingDir = 3,
    tgcLeftDiagPrefRoutingDir = 4,
    tgcRightDiagPrefRoutingDir = 5
};

struct tgPrefRoutingDirNames {
    static constexpr const char* texts[] = {"notApplicable", "none", "horizontal", "vertical", "leftDiag", "rightDiag"};
    static constexpr tgUInt4 errorId = tgcInvalidPrefRoutingDirName;
};

class tgPrefRoutingDir : public tgTechNamedEnum<tgPrefRoutingDirEnum, tgPrefRoutingDirNames> {
public:
    using tgDMNamedEnum::tgDMNamedEnum;
};

class tgLayerNameArray : public tgArray<tgString> {
public:
    explicit tgLayerNameArray(tgUInt4 capacity = 0) : tgArray<tgString>(capacity) {}
};

class __attribute__((visibility("default"))) tgLayer : public tgTechObject {
public:
    // The first layer of that name or number in the technology's graph
    // (local: only when it lies in the technology itself), or null.
    static tgLayer* find(const tgTech* tech, const tgString& name, int local = 0);
    static tgLayer* find(const tgTech* tech, unsigned number, int local = 0);

    unsigned getNumber() const;
    void getName(tgString& name) const;
    // The current densities, null when unset.
    tgValue* getPeakACCurrentDensity() const;
    tgValue* getAvgACCurrentDensity() const;
    tgValue* getRmsACCurrentDensity() const;
    tgValue* getAvgDCCurrentDensity() const;

    // 2012 for a handle that is no live layer; 2013 for a number some
    // technology that sees the layer shows; renumbering moves the layer
    // headers of other technologies along.
    void setNumber(unsigned number);
    // 2014 / 2117 as for creation (the layer's own name included).
    void setName(const tgString& name);
    // Null clears the density. Otherwise the layer owns the value and the
    // one it held is destroyed: base error 102 for a handle that is no
    // value, 105 for a value of another database, 100 for an owned value;
    // 2048 (AC) unless a float, float 1-D table or float-integer-float
    // table value, 2049 (DC) unless a float or integer-to-float table
    // value.
    void setPeakACCurrentDensity(tgValue* value);
    void setAvgACCurrentDensity(tgValue* value);
    void setRmsACCurrentDensity(tgValue* value);
    void setAvgDCCurrentDensity(tgValue* value);
    void destroy();
};

class __attribute__((visibility("default"))) tgPhysicalLayer : public tgLayer {
public:
    // 2054 for a database that is no technology; 2013 for a number, 2014
    // for a name that a technology which would see the layer shows, 2117
    // for an excluded name.
    static tgPhysicalLayer* create(tgTech* tech, const tgString& name, unsigned number, tgMaterial material,
                                   unsigned maskNumber = 0xFFFFFFFFu);
    // As tgLayer::find, null for a layer of another kind.
    static tgPhysicalLayer* find(const tgTech* tech, const tgString& name, int local = 0);
    static tgPhysicalLayer* find(const tgTech* tech, unsigned number, int local = 0);

    tgMaterial getMaterial() const;
    tgPrefRoutingDir getPrefRoutingDir() const;
    // 0xFFFFFFFF for none.
    unsigned getMaskNumber() const;
    // The layer's own grid, else the technology's default.
    unsigned getManufacturingGrid() const;
    // The nearest physical layer of the material above (below) this one by
    // mask number in its technology, layers of an equal mask number
    // skipped; null without one or without a mask number.
    tgPhysicalLayer* getLayerAbove(tgMaterial material) const;
    tgPhysicalLayer* getLayerBelow(tgMaterial material) const;
    // The nearest physical layers of the material above (below) this one by
    // mask number seen from tech's graph: every layer of the nearest mask
    // number, in graph order. local: only the first layer table of this
    // layer's own technology's graph. 2090 when no physical layer of this
    // layer's name is found in tech's graph.
    tgCollection<tgPhysicalLayer, tgPhysicalLayer> getLayerAbove(const tgTech* tech, tgMaterial material,
                                                                 int local) const;
    tgCollection<tgPhysicalLayer, tgPhysicalLayer> getLayerBelow(const tgTech* tech, tgMaterial material,
                                                                 int local) const;
    void getExcludedLayers(tgLayerNameArray& names) const;
    bool hasExcludedLayers() const;

    // 2012 for a handle that is no live physical layer.
    void setMaterial(tgMaterial material);
    void setPrefRoutingDir(tgPrefRoutingDir dir);
    void setMaskNumber(unsigned maskNumber);
    void setManufacturingGrid(unsigned grid);
    void resetManufacturingGrid();
    // 2137 for a name given twice (checked first), 2119 for the name of a
    // layer that a technology which would see the exclusion shows.
    void setExcludedLayers(const tgLayerNameArray& names);
    void unsetExcludedLayers();
};

}  // namespace Tesselgrid_4
