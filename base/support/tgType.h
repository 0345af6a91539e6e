// Object types, abstract object types, managed types, database types, feature
// categories and data-model modification types: small value classes over an
// enumeration, each with the fixed name table that turns values into the
// names printed by messages, observers and feature records, and back.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgString;

// The object types, in value order. X(Name) is the type "Name" with the
// enumerator tgcNameType; XN(Stem, "text") a type whose name is not its
// enumerator stem (retired slots, and names that already end in "Type").
#define TG_OBJECT_TYPE_LIST(X, XN) \
    X(Unknown)                                  /*   0 */ \
    X(Session)                                  /*   1 */ \
    X(Lib)                                      /*   2 */ \
    X(Tech)                                     /*   3 */ \
    X(Design)                                   /*   4 */ \
    X(Wafer)                                    /*   5 */ \
    X(Block)                                    /*   6 */ \
    X(Module)                                   /*   7 */ \
    X(Occurrence)                               /*   8 */ \
    X(LPPHeader)                                /*   9 */ \
    X(LayerHeader)                              /*  10 */ \
    X(Arc)                                      /*  11 */ \
    X(Donut)                                    /*  12 */ \
    X(Dot)                                      /*  13 */ \
    X(Ellipse)                                  /*  14 */ \
    X(Line)                                     /*  15 */ \
    X(Path)                                     /*  16 */ \
    X(PathSeg)                                  /*  17 */ \
    X(Polygon)                                  /*  18 */ \
    X(Rect)                                     /*  19 */ \
    X(Text)                                     /*  20 */ \
    X(EvalText)                                 /*  21 */ \
    X(PropDisplay)                              /*  22 */ \
    X(AttrDisplay)                              /*  23 */ \
    X(TextOverride)                             /*  24 */ \
    X(InstPropDisplay)                          /*  25 */ \
    X(InstAttrDisplay)                          /*  26 */ \
    X(Route)                                    /*  27 */ \
    X(Marker)                                   /*  28 */ \
    X(TrackPattern)                             /*  29 */ \
    X(Row)                                      /*  30 */ \
    X(RowHeader)                                /*  31 */ \
    X(Pin)                                      /*  32 */ \
    X(Cluster)                                  /*  33 */ \
    X(AreaBoundary)                             /*  34 */ \
    X(PRBoundary)                               /*  35 */ \
    X(SnapBoundary)                             /*  36 */ \
    X(ClusterBoundary)                          /*  37 */ \
    X(AreaBlockage)                             /*  38 */ \
    X(AreaHalo)                                 /*  39 */ \
    X(LayerBlockage)                            /*  40 */ \
    X(LayerHalo)                                /*  41 */ \
    X(Steiner)                                  /*  42 */ \
    X(StdVia)                                   /*  43 */ \
    X(CustomVia)                                /*  44 */ \
    X(StdViaHeader)                             /*  45 */ \
    X(CustomViaHeader)                          /*  46 */ \
    X(GCellPattern)                             /*  47 */ \
    X(CMap)                                     /*  48 */ \
    X(ArrayInst)                                /*  49 */ \
    X(ScalarInst)                               /*  50 */ \
    X(VectorInst)                               /*  51 */ \
    X(VectorInstBit)                            /*  52 */ \
    X(VectorInstDef)                            /*  53 */ \
    X(BundleNet)                                /*  54 */ \
    X(BusNet)                                   /*  55 */ \
    X(BusNetBit)                                /*  56 */ \
    X(ScalarNet)                                /*  57 */ \
    X(BusNetDef)                                /*  58 */ \
    X(BundleTerm)                               /*  59 */ \
    X(BusTerm)                                  /*  60 */ \
    X(BusTermBit)                               /*  61 */ \
    X(ScalarTerm)                               /*  62 */ \
    X(BusTermDef)                               /*  63 */ \
    X(InstTerm)                                 /*  64 */ \
    X(NetConnectDef)                            /*  65 */ \
    X(TermConnectDef)                           /*  66 */ \
    X(AssignValue)                              /*  67 */ \
    X(AssignAssignment)                         /*  68 */ \
    X(ScanChain)                                /*  69 */ \
    X(ScanChainInst)                            /*  70 */ \
    X(ScanChainSet)                             /*  71 */ \
    X(InstHeader)                               /*  72 */ \
    X(OccScalarInst)                            /*  73 */ \
    X(OccVectorInst)                            /*  74 */ \
    X(OccVectorInstBit)                         /*  75 */ \
    X(OccVectorInstDef)                         /*  76 */ \
    X(OccBundleNet)                             /*  77 */ \
    X(OccBusNet)                                /*  78 */ \
    X(OccBusNetBit)                             /*  79 */ \
    X(OccScalarNet)                             /*  80 */ \
    X(OccBusNetDef)                             /*  81 */ \
    X(OccBundleTerm)                            /*  82 */ \
    X(OccBusTerm)                               /*  83 */ \
    X(OccBusTermBit)                            /*  84 */ \
    X(OccScalarTerm)                            /*  85 */ \
    X(OccBusTermDef)                            /*  86 */ \
    X(OccInstTerm)                              /*  87 */ \
    X(OccNetConnectDef)                         /*  88 */ \
    X(OccTermConnectDef)                        /*  89 */ \
    X(OccAssignValue)                           /*  90 */ \
    X(OccAssignAssignment)                      /*  91 */ \
    XN(Obsolete92, "** obsolete **")            /*  92 */ \
    XN(Obsolete93, "** obsolete **")            /*  93 */ \
    XN(Obsolete94, "** obsolete **")            /*  94 */ \
    X(OccInstHeader)                            /*  95 */ \
    X(ModScalarInst)                            /*  96 */ \
    X(ModVectorInst)                            /*  97 */ \
    X(ModVectorInstBit)                         /*  98 */ \
    X(ModVectorInstDef)                         /*  99 */ \
    X(ModBundleNet)                             /* 100 */ \
    X(ModBusNet)                                /* 101 */ \
    X(ModBusNetBit)                             /* 102 */ \
    X(ModScalarNet)                             /* 103 */ \
    X(ModBusNetDef)                             /* 104 */ \
    X(ModBundleTerm)                            /* 105 */ \
    X(ModBusTerm)                               /* 106 */ \
    X(ModBusTermBit)                            /* 107 */ \
    X(ModScalarTerm)                            /* 108 */ \
    X(ModBusTermDef)                            /* 109 */ \
    X(ModInstTerm)                              /* 110 */ \
    X(ModNetConnectDef)                         /* 111 */ \
    X(ModTermConnectDef)                        /* 112 */ \
    X(ModAssignValue)                           /* 113 */ \
    X(ModAssignAssignment)                      /* 114 */ \
    XN(Obsolete115, "** obsolete **")           /* 115 */ \
    XN(Obsolete116, "** obsolete **")           /* 116 */ \
    XN(Obsolete117, "** obsolete **")           /* 117 */ \
    X(ModInstHeader)                            /* 118 */ \
    X(ModModuleScalarInst)                      /* 119 */ \
    X(ModModuleVectorInst)                      /* 120 */ \
    X(ModModuleVectorInstBit)                   /* 121 */ \
    X(OccArrayInst)                             /* 122 */ \
    X(OccModuleScalarInst)                      /* 123 */ \
    X(OccModuleVectorInst)                      /* 124 */ \
    X(OccModuleVectorInstBit)                   /* 125 */ \
    X(OccModuleInstHeader)                      /* 126 */ \
    X(ModModuleInstHeader)                      /* 127 */ \
    XN(AnalysisPoint, "AnalysisPointType")      /* 128 */ \
    XN(AnalysisOpPoint, "AnalysisOpPointType")  /* 129 */ \
    XN(OpPointHeader, "OpPointHeaderType")      /* 130 */ \
    X(ReducedDriver)                            /* 131 */ \
    X(ParasiticNetwork)                         /* 132 */ \
    X(SubNetwork)                               /* 133 */ \
    X(SubNetworkMem)                            /* 134 */ \
    X(Resistor)                                 /* 135 */ \
    X(CouplingCap)                              /* 136 */ \
    X(Inductor)                                 /* 137 */ \
    X(Diode)                                    /* 138 */ \
    X(SeriesRL)                                 /* 139 */ \
    X(MutualInductor)                           /* 140 */ \
    X(ExternalDevice)                           /* 141 */ \
    X(Node)                                     /* 142 */ \
    X(GroundedNode)                             /* 143 */ \
    X(Guide)                                    /* 144 */ \
    X(LumpedElmore)                             /* 145 */ \
    X(PiElmore)                                 /* 146 */ \
    X(PiPoleResidue)                            /* 147 */ \
    X(Elmore)                                   /* 148 */ \
    X(PoleResidue)                              /* 149 */ \
    X(OccArc)                                   /* 150 */ \
    X(OccDonut)                                 /* 151 */ \
    X(OccDot)                                   /* 152 */ \
    X(OccEllipse)                               /* 153 */ \
    X(OccLine)                                  /* 154 */ \
    X(OccPath)                                  /* 155 */ \
    X(OccPathSeg)                               /* 156 */ \
    X(OccPolygon)                               /* 157 */ \
    X(OccRect)                                  /* 158 */ \
    X(OccText)                                  /* 159 */ \
    X(OccEvalText)                              /* 160 */ \
    X(OccPropDisplay)                           /* 161 */ \
    X(OccAttrDisplay)                           /* 162 */ \
    X(OccTextOverride)                          /* 163 */ \
    X(OccInstPropDisplay)                       /* 164 */ \
    X(OccInstAttrDisplay)                       /* 165 */ \
    X(IntProp)                                  /* 166 */ \
    X(IntRangeProp)                             /* 167 */ \
    X(FloatProp)                                /* 168 */ \
    X(FloatRangeProp)                           /* 169 */ \
    X(StringProp)                               /* 170 */ \
    X(AppProp)                                  /* 171 */ \
    X(DoubleProp)                               /* 172 */ \
    X(DoubleRangeProp)                          /* 173 */ \
    X(BooleanProp)                              /* 174 */ \
    X(HierProp)                                 /* 175 */ \
    X(TimeProp)                                 /* 176 */ \
    X(TimeRangeProp)                            /* 177 */ \
    X(EnumProp)                                 /* 178 */ \
    X(Group)                                    /* 179 */ \
    X(GroupMember)                              /* 180 */ \
    X(PhysicalLayer)                            /* 181 */ \
    X(DerivedLayer)                             /* 182 */ \
    X(SizedLayer)                               /* 183 */ \
    X(Purpose)                                  /* 184 */ \
    X(ScalarSiteDef)                            /* 185 */ \
    X(ArraySiteDef)                             /* 186 */ \
    X(ViaSpec)                                  /* 187 */ \
    X(StdViaDef)                                /* 188 */ \
    X(CustomViaDef)                             /* 189 */ \
    X(OpPoint)                                  /* 190 */ \
    X(AnalysisLib)                              /* 191 */ \
    X(AppObject)                                /* 192 */ \
    X(Cell)                                     /* 193 */ \
    X(View)                                     /* 194 */ \
    X(CellView)                                 /* 195 */ \
    X(DMFile)                                   /* 196 */ \
    X(WaferDesc)                                /* 197 */ \
    X(Frame)                                    /* 198 */ \
    X(Reticle)                                  /* 199 */ \
    X(ReticleRef)                               /* 200 */ \
    X(WaferFeature)                             /* 201 */ \
    X(StepperMap)                               /* 202 */ \
    X(Image)                                    /* 203 */ \
    X(FrameInst)                                /* 204 */ \
    X(DesignInst)                               /* 205 */ \
    X(ViewType)                                 /* 206 */ \
    X(ConstraintParamDef)                       /* 207 */ \
    XN(ConstraintParam, "ConstraintParamType")  /* 208 */ \
    X(SimpleConstraintDef)                      /* 209 */ \
    X(LayerConstraintDef)                       /* 210 */ \
    X(LayerPairConstraintDef)                   /* 211 */ \
    X(SimpleConstraint)                         /* 212 */ \
    X(LayerConstraint)                          /* 213 */ \
    X(LayerPairConstraint)                      /* 214 */ \
    X(ConstraintGroup)                          /* 215 */ \
    X(ConstraintGroupMem)                       /* 216 */ \
    X(ConstraintGroupHeader)                    /* 217 */ \
    X(BooleanValue)                             /* 218 */ \
    X(IntValue)                                 /* 219 */ \
    X(FltValue)                                 /* 220 */ \
    X(LayerArrayValue)                          /* 221 */ \
    X(Int1DTblValue)                            /* 222 */ \
    X(Flt1DTblValue)                            /* 223 */ \
    X(Int2DTblValue)                            /* 224 */ \
    X(Flt2DTblValue)                            /* 225 */ \
    X(IntFltTblValue)                           /* 226 */ \
    X(FltIntFltTblValue)                        /* 227 */ \
    X(DualIntValue)                             /* 228 */ \
    X(DualInt1DTblValue)                        /* 229 */ \
    X(BoxArrayValue)                            /* 230 */ \
    X(ValueArrayValue)                          /* 231 */ \
    X(ViaDefArrayValue)                         /* 232 */ \
    X(LayerValue)                               /* 233 */ \
    X(AntennaRatioValue)                        /* 234 */ \
    X(AntennaRatioArrayValue)                   /* 235 */ \
    X(ViaDef2DTblValue)                         /* 236 */ \
    X(AppIntDef)                                /* 237 */ \
    X(AppFloatDef)                              /* 238 */ \
    X(AppStringDef)                             /* 239 */ \
    X(AppIntraPointerDef)                       /* 240 */ \
    X(AppInterPointerDef)                       /* 241 */ \
    X(AppDataDef)                               /* 242 */ \
    X(AppVarDataDef)                            /* 243 */ \
    X(AppTimeDef)                               /* 244 */ \
    X(AppDoubleDef)                             /* 245 */ \
    X(AppVoidPointerDef)                        /* 246 */ \
    X(AppBooleanDef)                            /* 247 */ \
    X(AppObjectDef)                             /* 248 */ \
    X(LibDefList)                               /* 249 */ \
    X(LibDef)                                   /* 250 */ \
    X(LibDefListRef)                            /* 251 */ \
    X(LibDMData)                                /* 252 */ \
    X(CellDMData)                               /* 253 */ \
    X(ViewDMData)                               /* 254 */ \
    X(CellViewDMData)                           /* 255 */ \
    X(Feature)                                  /* 256 */ \
    X(FigGroup)                                 /* 257 */ \
    X(FigGroupMem)                              /* 258 */ \
    X(TechHeader)                               /* 259 */ \
    X(TechLayerHeader)                          /* 260 */ \
    X(TechViaDefHeader)                         /* 261 */ \
    X(LayerArrayConstraintDef)                  /* 262 */ \
    X(LayerArrayConstraint)                     /* 263 */ \
    X(UInt8Value)                               /* 264 */ \
    X(IntDualIntArrayTblValue)                  /* 265 */ \
    X(IntRangeValue)                            /* 266 */ \
    X(UInt8RangeValue)                          /* 267 */ \
    X(DerivedLayerParamDef)                     /* 268 */ \
    X(DerivedLayerParam)                        /* 269 */ \
    X(DerivedLayerDef)                          /* 270 */ \
    X(PurposeValue)                             /* 271 */ \
    X(ConstraintGroupDef)                       /* 272 */ \
    X(StdViaVariant)                            /* 273 */ \
    X(CustomViaVariant)                         /* 274 */ \
    X(TechViaVariantHeader)                     /* 275 */ \
    X(DesignViaVariantHeader)                   /* 276 */ \
    X(ViaTopologyArrayValue)                    /* 277 */ \
    X(ViaTopology2DTblValue)                    /* 278 */ \
    X(StringValue)                              /* 279 */ \
    X(LayerRangeBlockage)                       /* 280 */ \
    X(LayerRangeHalo)                           /* 281 */ \
    X(IntRangeArrayValue)                       /* 282 */ \
    X(IntRangeArray1DTblValue)                  /* 283 */ \
    X(IntRangeArray2DTblValue)                  /* 284 */ \
    X(FlatGroupDef)                             /* 285 */ \
    X(HierGroupDef)                             /* 286 */

// The abstract object types (named groups of object types), in index order.
// A name that is also an object type name gets the stem "Abstract<Name>".
#define TG_ABSTRACT_TYPE_LIST(X, XN) \
    X(DesignObject)                             /*   0 */ \
    X(Device)                                   /*   1 */ \
    X(ReducedModel)                             /*   2 */ \
    X(BlockObject)                              /*   3 */ \
    X(Assignment)                               /*   4 */ \
    X(ConnectDef)                               /*   5 */ \
    X(Fig)                                      /*   6 */ \
    X(Net)                                      /*   7 */ \
    X(OccShape)                                 /*   8 */ \
    X(RefHeader)                                /*   9 */ \
    X(Term)                                     /*  10 */ \
    X(StdDevice)                                /*  11 */ \
    X(Blockage)                                 /*  12 */ \
    X(Boundary)                                 /*  13 */ \
    X(ConnFig)                                  /*  14 */ \
    X(BitNet)                                   /*  15 */ \
    X(OccTextDisplay)                           /*  16 */ \
    X(ViaHeader)                                /*  17 */ \
    X(BitTerm)                                  /*  18 */ \
    X(PinFig)                                   /*  19 */ \
    X(Ref)                                      /*  20 */ \
    X(Shape)                                    /*  21 */ \
    X(TextDisplay)                              /*  22 */ \
    X(Inst)                                     /*  23 */ \
    X(BitInst)                                  /*  24 */ \
    X(Via)                                      /*  25 */ \
    X(ModObject)                                /*  26 */ \
    X(ModAssignment)                            /*  27 */ \
    X(ModConnectDef)                            /*  28 */ \
    X(ModTerm)                                  /*  29 */ \
    X(ModInst)                                  /*  30 */ \
    X(ModDesignInst)                            /*  31 */ \
    X(ModModuleInst)                            /*  32 */ \
    X(ModBitInst)                               /*  33 */ \
    X(ModModuleBitInst)                         /*  34 */ \
    X(ModNet)                                   /*  35 */ \
    X(ModBitNet)                                /*  36 */ \
    X(ModBitTerm)                               /*  37 */ \
    X(OccObject)                                /*  38 */ \
    X(OccInst)                                  /*  39 */ \
    X(OccNet)                                   /*  40 */ \
    X(OccBitNet)                                /*  41 */ \
    X(OccTerm)                                  /*  42 */ \
    X(OccBitTerm)                               /*  43 */ \
    X(OccAssignment)                            /*  44 */ \
    X(OccConnectDef)                            /*  45 */ \
    X(OccDesignInst)                            /*  46 */ \
    X(OccModuleInst)                            /*  47 */ \
    X(OccBitInst)                               /*  48 */ \
    X(OccModuleBitInst)                         /*  49 */ \
    X(Object)                                   /*  50 */ \
    X(Constraint)                               /*  51 */ \
    X(Prop)                                     /*  52 */ \
    X(SessionObject)                            /*  53 */ \
    X(Value)                                    /*  54 */ \
    X(AppDef)                                   /*  55 */ \
    X(ConstraintDef)                            /*  56 */ \
    X(DMData)                                   /*  57 */ \
    X(DMObject)                                 /*  58 */ \
    X(DMContainer)                              /*  59 */ \
    X(LibDefListMem)                            /*  60 */ \
    X(TechObject)                               /*  61 */ \
    X(Layer)                                    /*  62 */ \
    X(SiteDef)                                  /*  63 */ \
    X(ViaDef)                                   /*  64 */ \
    X(WaferObject)                              /*  65 */ \
    XN(AbstractText, "Text")                    /*  66 */ \
    XN(AbstractNode, "Node")                    /*  67 */ \
    XN(AbstractOccText, "OccText")              /*  68 */ \
    X(ViaVariant)                               /*  69 */ \
    X(ViaVariantHeader)                         /*  70 */ \
    X(GroupDef)                                 /*  71 */

#define TG_TYPE_ENUMERATOR(stem) tgc##stem##Type,
#define TG_TYPE_ENUMERATOR_N(stem, text) tgc##stem##Type,

enum tgTypeEnum { TG_OBJECT_TYPE_LIST(TG_TYPE_ENUMERATOR, TG_TYPE_ENUMERATOR_N) };

enum tgAbstractTypeEnum { TG_ABSTRACT_TYPE_LIST(TG_TYPE_ENUMERATOR, TG_TYPE_ENUMERATOR_N) };

#undef TG_TYPE_ENUMERATOR
#undef TG_TYPE_ENUMERATOR_N

// The built-in database types; Base and Future are the two special values.
enum tgDBTypeEnum {
    tgcFutureDBType = -2,
    tgcBaseDBType = -1,
    tgcDesignDBType = 0,
    tgcTechDBType = 1,
    tgcLibDBType = 2,
    tgcWaferDBType = 3,
    tgcSessionDBType = 4,
    tgcDMDataDBType = 5
};

#define TG_CATEGORY_LIST(X) \
    X(Future) X(Constraint) X(Value) X(Annotation) X(ApplicationDefined) X(Name) X(Observer) \
    X(DesignManagement) X(Technology) X(Wafer) X(DesignHierarchy) X(Geometry) X(PlaceAndRoute) \
    X(Connectivity) X(Parasitics) X(PlugIn) X(GroupManagement) X(ViaVariant)

#define TG_CATEGORY_ENUMERATOR(name) tgc##name##Category,
enum tgCategoryEnum { TG_CATEGORY_LIST(TG_CATEGORY_ENUMERATOR) };
#undef TG_CATEGORY_ENUMERATOR

#define TG_DATA_MODEL_MOD_TYPE_LIST(X) X(Future) X(Addition) X(Removal) X(Change)

#define TG_DATA_MODEL_MOD_TYPE_ENUMERATOR(name) tgc##name##DataModelModType,
enum tgDataModelModTypeEnum { TG_DATA_MODEL_MOD_TYPE_LIST(TG_DATA_MODEL_MOD_TYPE_ENUMERATOR) };
#undef TG_DATA_MODEL_MOD_TYPE_ENUMERATOR

// Names are compared exactly (case matters) in ascending value order, so a
// name that occurs twice converts to its lowest value. getName() references
// stay valid for the life of the process. An unknown name throws tgError
// (67 for object, abstract and managed types, 79 database types, 139
// categories, 140 modification types); getName() of a value outside its
// table throws tgError 132.

class tgType {
public:
    static constexpr tgUInt4 numTypes = 287;

    tgType(tgTypeEnum v = tgcUnknownType) : value(v) {}
    explicit tgType(const tgString& name);

    operator tgTypeEnum() const { return value; }

    const tgString& getName() const;

private:
    tgTypeEnum value;
};

class tgAbstractType {
public:
    static constexpr tgUInt4 numTypes = 72;

    tgAbstractType(tgAbstractTypeEnum v = tgcDesignObjectType) : value(v) {}
    explicit tgAbstractType(const tgString& name);

    operator tgAbstractTypeEnum() const { return value; }

    const tgString& getName() const;

private:
    tgAbstractTypeEnum value;
};

// Which object types are kinds of which abstract type: entry a * 287 + t is
// non-zero when object type t is a kind of abstract type a. All zero until
// the library start-up fills it.
class tgAbstractValidatorBase {
public:
    static tgUInt4 descendants[tgAbstractType::numTypes * tgType::numTypes];
};

// Either an object type (bit 31 clear, the type's value) or an abstract type
// (0x80000000 plus its index).
class tgManagedType {
public:
    static constexpr tgUInt4 abstractBit = 0x80000000u;

    tgManagedType(tgTypeEnum type = tgcUnknownType) : value(static_cast<tgUInt4>(type)) {}
    tgManagedType(tgAbstractTypeEnum type) : value(abstractBit | static_cast<tgUInt4>(type)) {}
    // Object type names first, then abstract type names.
    explicit tgManagedType(const tgString& name);

    bool operator==(const tgManagedType& other) const { return value == other.value; }
    bool operator<(const tgManagedType& other) const { return value < other.value; }

    const tgString& getName() const;
    bool isConcrete() const { return (value & abstractBit) == 0; }
    // tgError 204 for an abstract type.
    tgType getConcreteType() const;
    // tgError 203 for an object type.
    tgAbstractType getAbstractType() const;
    // Whether objects of type t are of this managed type.
    bool isValid(tgType t) const;

private:
    tgUInt4 value;
};

class tgDBType {
public:
    tgDBType(tgDBTypeEnum v = tgcDesignDBType) : value(v) {}
    // The built-in names first, then "Base" and "Future".
    explicit tgDBType(const tgString& name);

    operator tgDBTypeEnum() const { return value; }

    const tgString& getName() const;

private:
    tgDBTypeEnum value;
};

class tgCategory {
public:
    tgCategory(tgCategoryEnum v = tgcFutureCategory) : value(v) {}
    explicit tgCategory(const tgString& name);

    operator tgCategoryEnum() const { return value; }

    const tgString& getName() const;

private:
    tgCategoryEnum value;
};

class tgDataModelModType {
public:
    tgDataModelModType(tgDataModelModTypeEnum v = tgcFutureDataModelModType) : value(v) {}
    explicit tgDataModelModType(const tgString& name);

    operator tgDataModelModTypeEnum() const { return value; }

    const tgString& getName() const;

private:
    tgDataModelModTypeEnum value;
};

}  // namespace Tesselgrid_4
