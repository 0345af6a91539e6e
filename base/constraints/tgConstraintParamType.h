// Names of the constraint parameter unit: tgConstraintParamType numbers the
// built-in and contributed constraint parameter definitions (a value's name
// is its definition's name, and the value is that definition's index in the
// session), and fourteen small enumerations whose values are read and
// written by name. Names compare exactly (case matters) in value order; an
// unknown name throws the enumeration's own base error with the text given.
#pragma once

#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

// The vocabulary of parameter definitions, in value order:
// X(enumerator stem, name, value kind of the definition's parameters).
// Values 0-23 are built in at every data-model revision, 24-38 from
// revision 4 on, and 39-160 are the contributed ones (revision 4 on).
#define TG_CONSTRAINT_PARAM_TYPE_LIST(X) \
    X(Distance, "distance", Int)                              /*   0 */ \
    X(Frequency, "frequency", Flt)                            /*   1 */ \
    X(Length, "length", Int)                                  /*   2 */ \
    X(NumCuts, "numCuts", Int)                                /*   3 */ \
    X(Width, "width", Int)                                    /*   4 */ \
    X(LengthSum, "lengthSum", Int)                            /*   5 */ \
    X(LowerLayer, "lowerLayer", Layer)                        /*   6 */ \
    X(UpperLayer, "upperLayer", Layer)                        /*   7 */ \
    X(CoincidentAllowed, "coincidentAllowed", Boolean)        /*   8 */ \
    X(WidthLengthTableType, "widthLengthTableType", Int)      /*   9 */ \
    X(DistanceMeasureType, "distanceMeasureType", Int)        /*  10 */ \
    X(Count, "count", Int)                                    /*  11 */ \
    X(ParallelEdgeSpace, "parallelEdgeSpace", Int)            /*  12 */ \
    X(ParallelEdgeWithin, "parallelEdgeWithin", Int)          /*  13 */ \
    X(MaxLength, "maxLength", Int)                            /*  14 */ \
    X(MaxEdgeCount, "maxEdgeCount", Int)                      /*  15 */ \
    X(MinNumCuts, "minNumCuts", Int)                          /*  16 */ \
    X(AntennaAreaFactor, "antennaAreaFactor", Flt)            /*  17 */ \
    X(AntennaDiffPlusFactor, "antennaDiffPlusFactor", Flt)    /*  18 */ \
    X(AntennaDiffMinusFactor, "antennaDiffMinusFactor", Flt)  /*  19 */ \
    X(AntennaDiffAreaReduceFactor, "antennaDiffAreaReduceFactor", Flt1DTbl)/*  20 */ \
    X(AntennaCumRoutingPlusCut, "antennaCumRoutingPlusCut", Boolean)/*  21 */ \
    X(AlignmentType, "alignmentType", Int)                    /*  22 */ \
    X(EndOfLineSpace, "endOfLineSpace", Int)                  /*  23 */ \
    X(SpacingDirection, "tgSpacingDirection", Int)            /*  24 */ \
    X(DistanceWithin, "tgDistanceWithin", Int)                /*  25 */ \
    X(NotchLength, "tgNotchLength", Int)                      /*  26 */ \
    X(NotchSpacing, "tgNotchSpacing", Int)                    /*  27 */ \
    X(NotchWidth, "tgNotchWidth", Int)                        /*  28 */ \
    X(CutDistance, "tgCutDistance", Int)                      /*  29 */ \
    X(NoSharedEdge, "tgNoSharedEdge", Boolean)                /*  30 */ \
    X(Obsolete, "** obsolete **", Int)                        /*  31 */ \
    X(CenterToCenter, "tgCenterToCenter", Boolean)            /*  32 */ \
    X(Area, "tgArea", Int)                                    /*  33 */ \
    X(Stack, "tgStack", Boolean)                              /*  34 */ \
    X(NoSingleCutVia, "tgNoSingleCutVia", Boolean)            /*  35 */ \
    X(ConnectivityType, "tgConnectivityType", Int)            /*  36 */ \
    X(PGNet, "tgPGNet", Boolean)                              /*  37 */ \
    X(ExceptSamePGNet, "tgExceptSamePGNet", Boolean)          /*  38 */ \
    X(AboveOnly, "aboveOnly", Boolean)                        /*  39 */ \
    X(AllCuts, "allCuts", Boolean)                            /*  40 */ \
    X(ClassName, "className", String)                         /*  41 */ \
    X(CutClassCenterToCenter, "cutClassCenterToCenter", Int2DTbl)/*  42 */ \
    X(CutClass, "cutClass", DualInt)                          /*  43 */ \
    X(CutClassList, "cutClassList", ValueArray)               /*  44 */ \
    X(CutToMetalSpacing, "cutToMetalSpacing", Int)            /*  45 */ \
    X(EnclosedCut, "enclosedCut", Int)                        /*  46 */ \
    X(EnclosedDistance, "enclosedDistance", Int)              /*  47 */ \
    X(EndOfLinePerpWidth, "endOfLinePerpWidth", Int)          /*  48 */ \
    X(EndOfLineWidth, "endOfLineWidth", Int)                  /*  49 */ \
    X(EndToEndSpacing, "endToEndSpacing", Int)                /*  50 */ \
    X(EqualRectWidth, "equalRectWidth", Boolean)              /*  51 */ \
    X(ExactAligned, "exactAligned", Int)                      /*  52 */ \
    X(ExactParallelRunLength, "exactParallelRunLength", Int)  /*  53 */ \
    X(ExactSpacing, "exactSpacing", Boolean)                  /*  54 */ \
    X(ExceptConnectivityType, "exceptConnectivityType", Int)  /*  55 */ \
    X(ExceptEdgeLength, "exceptEdgeLength", Int)              /*  56 */ \
    X(ExceptExtraCut, "exceptExtraCut", Boolean)              /*  57 */ \
    X(ExceptLineTouch, "exceptLineTouch", IntRange)           /*  58 */ \
    X(ExceptMinSize, "exceptMinSize", DualInt)                /*  59 */ \
    X(ExceptPointTouch, "exceptPointTouch", Boolean)          /*  60 */ \
    X(ExceptSameCorner, "exceptSameCorner", Boolean)          /*  61 */ \
    X(ExceptSameViaCount, "exceptSameViaCount", Int)          /*  62 */ \
    X(ExceptTwoEdges, "exceptTwoEdges", Boolean)              /*  63 */ \
    X(FloatingAreaSpacing, "floatingAreaSpacing", IntDualIntArrayTbl)/*  64 */ \
    X(FloatingMetal, "floatingMetal", Int)                    /*  65 */ \
    X(InLayerDirection, "inLayerDirection", Layer)            /*  66 */ \
    X(InterSpace, "interSpace", Int)                          /*  67 */ \
    X(MaxChannelLength, "maxChannelLength", Int)              /*  68 */ \
    X(MinJogLength, "minJogLength", Int)                      /*  69 */ \
    X(MinLength, "minLength", Int)                            /*  70 */ \
    X(MinLengthRatio, "minLengthRatio", Flt)                  /*  71 */ \
    X(MinOppositeWidth, "minOppositeWidth", Int)              /*  72 */ \
    X(OtherEndWidth, "otherEndWidth", Int)                    /*  73 */ \
    X(ParallelEdgeLength, "parallelEdgeLength", Int)          /*  74 */ \
    X(ParallelEdgeMinLength, "parallelEdgeMinLength", Int)    /*  75 */ \
    X(ParallelOverlap, "parallelOverlap", Boolean)            /*  76 */ \
    X(ParallelRunLength, "parallelRunLength", Int)            /*  77 */ \
    X(ParallelRunLengthTable, "parallelRunLengthTable", Boolean)/*  78 */ \
    X(RedundantCutDistance, "redundantCutDistance", Int)      /*  79 */ \
    X(RoutingLayers, "routingLayers", LayerArray)             /*  80 */ \
    X(SpanLength, "spanLength", Int)                          /*  81 */ \
    X(SubtractEndOfLineWidth, "subtractEndOfLineWidth", Boolean)/*  82 */ \
    X(TwoSides, "twoSides", Boolean)                          /*  83 */ \
    X(ViaExtensionType, "viaExtensionType", Int)              /*  84 */ \
    X(ViaLengthMin, "viaLengthMin", Boolean)                  /*  85 */ \
    X(ViaWidthMin, "viaWidthMin", Boolean)                    /*  86 */ \
    X(WindowStepSize, "windowStepSize", Int1DTbl)             /*  87 */ \
    X(ExtensionSpacing, "extensionSpacing", DualInt1DTbl)     /*  88 */ \
    X(ConvexCorner, "convexCorner", Boolean)                  /*  89 */ \
    X(HasParallelRunLength, "hasParallelRunLength", Boolean)  /*  90 */ \
    X(JointWidth, "jointWidth", Int)                          /*  91 */ \
    X(WrongDirection, "wrongDirection", Boolean)              /*  92 */ \
    X(ExceptEdgeLengthPRL, "exceptEdgeLengthPRL", ValueArray) /*  93 */ \
    X(EndSideOverhang, "endSideOverhang", Boolean)            /*  94 */ \
    X(JointToEdgeEndLength, "jointToEdgeEndLength", Int)      /*  95 */ \
    X(SideParallelOverlap, "sideParallelOverlap", Boolean)    /*  96 */ \
    X(NeighborLayerMetal, "neighborLayerMetal", Int)          /*  97 */ \
    X(ExceptCutMetalEdgeExtension, "exceptCutMetalEdgeExtension", Boolean)/*  98 */ \
    X(CutClassProfile, "cutClassProfile", Int2DTbl)           /*  99 */ \
    X(ExceptMinSizeArray, "exceptMinSizeArray", ValueArray)   /* 100 */ \
    X(ExceptMinEdgeLength, "exceptMinEdgeLength", Int)        /* 101 */ \
    X(EndOfLineOnly, "endOfLineOnly", Boolean)                /* 102 */ \
    X(EndExclusionArea, "endExclusionArea", DualInt)          /* 103 */ \
    X(SideExclusionArea, "sideExclusionArea", ValueArray)     /* 104 */ \
    X(OrthogonalSpacing, "orthogonalSpacing", Int)            /* 105 */ \
    X(CutClassMeasureType, "cutClassMeasureType", Int2DTbl)   /* 106 */ \
    X(CurrentDensityType, "currentDensityType", Int)          /* 107 */ \
    X(HoursFactor, "hoursFactor", IntFltTbl)                  /* 108 */ \
    X(TempFactor, "tempFactor", IntFltTbl)                    /* 109 */ \
    X(NonEolCornerOnly, "nonEolCornerOnly", Boolean)          /* 110 */ \
    X(SideLength, "sideLength", Int)                          /* 111 */ \
    X(NoBetweenEol, "noBetweenEol", Boolean)                  /* 112 */ \
    X(CornerOnly, "cornerOnly", Boolean)                      /* 113 */ \
    X(CutEolSpace, "cutEolSpace", Int)                        /* 114 */ \
    X(CutLayerEol, "cutLayerEol", Int)                        /* 115 */ \
    X(EnclosureEndWidth, "enclosureEndWidth", Int)            /* 116 */ \
    X(EnclosureEndWithin, "enclosureEndWithin", Int)          /* 117 */ \
    X(WrongDirWithin, "wrongDirWithin", Int)                  /* 118 */ \
    X(OneCutSpace, "oneCutSpace", Int)                        /* 119 */ \
    X(TwoCutSpace, "twoCutSpace", Int)                        /* 120 */ \
    X(RightDirExtension, "rightDirExtension", Int)            /* 121 */ \
    X(WrongDirExtension, "wrongDirExtension", Int)            /* 122 */ \
    X(Orthogonal, "orthogonal", Boolean)                      /* 123 */ \
    X(MinDistanceWithin, "minDistanceWithin", Int)            /* 124 */ \
    X(MaxDistanceWithin, "maxDistanceWithin", Int)            /* 125 */ \
    X(DiagonalNumCut, "diagonalNumCut", Int)                  /* 126 */ \
    X(DiagonalSpacing, "diagonalSpacing", Int)                /* 127 */ \
    X(BendSpacing, "bendSpacing", Int)                        /* 128 */ \
    X(DiagonalDistanceWithin, "diagonalDistanceWithin", Int)  /* 129 */ \
    X(SideExtension, "sideExtension", Int)                    /* 130 */ \
    X(EdgeExtension, "edgeExtension", Int)                    /* 131 */ \
    X(ShortEdgeOnly, "shortEdgeOnly", Boolean)                /* 132 */ \
    X(NoParallelRunLength, "noParallelRunLength", Boolean)    /* 133 */ \
    X(OffCenterline, "offCenterline", Boolean)                /* 134 */ \
    X(ShortEdgeOnEol, "shortEdgeOnEol", Boolean)              /* 135 */ \
    X(ArraySpace, "arraySpace", Int)                          /* 136 */ \
    X(InterViaSpace, "interViaSpace", Int)                    /* 137 */ \
    X(DualExtension, "dualExtension", DualInt)                /* 138 */ \
    X(CenterLineDef, "centerLineDef", Int)                    /* 139 */ \
    X(MaxEffectiveWidth, "maxEffectiveWidth", Int)            /* 140 */ \
    X(EndOfLineWidthRange, "endOfLineWidthRange", DualInt)    /* 141 */ \
    X(NotchSpan, "notchSpan", Int)                            /* 142 */ \
    X(ExceptNotchLength, "exceptNotchLength", Int)            /* 143 */ \
    X(ExactExtension, "exactExtension", Int)                  /* 144 */ \
    X(LongEdgeOnly, "longEdgeOnly", Boolean)                  /* 145 */ \
    X(ExactAlignedSpacing, "exactAlignedSpacing", ValueArray) /* 146 */ \
    X(ToConcaveCorner, "toConcaveCorner", Boolean)            /* 147 */ \
    X(ExactWidth, "exactWidth", Int)                          /* 148 */ \
    X(RectOnly, "rectOnly", Boolean)                          /* 149 */ \
    X(ExceptConcaveCornerWithin, "exceptConcaveCornerWithin", Int)/* 150 */ \
    X(ToConvexCorner, "toConvexCorner", Boolean)              /* 151 */ \
    X(EolMinLength, "eolMinLength", Int)                      /* 152 */ \
    X(TwoCuts, "twoCuts", Int)                                /* 153 */ \
    X(OtherExtension, "otherExtension", Int)                  /* 154 */ \
    X(LongSideEdge, "longSideEdge", Boolean)                  /* 155 */ \
    X(WidthRangeArray, "widthRangeArray", IntRangeArray)      /* 156 */ \
    X(OtherWidthRangeArray, "otherWidthRangeArray", IntRangeArray)/* 157 */ \
    X(OrthogonalLength, "orthogonalLength", Int)              /* 158 */ \
    X(OtherSpanLength, "otherSpanLength", Int)                /* 159 */ \
    X(ViaLayerDirection, "viaLayerDirection", IntDualIntArrayTbl)/* 160 */

#define TG_CONSTRAINT_PARAM_TYPE_ENUMERATOR(stem, name, kind) tgc##stem##ConstraintParamType,
enum tgConstraintParamTypeEnum { TG_CONSTRAINT_PARAM_TYPE_LIST(TG_CONSTRAINT_PARAM_TYPE_ENUMERATOR) };
#undef TG_CONSTRAINT_PARAM_TYPE_ENUMERATOR

class tgConstraintParamType {
public:
    static constexpr tgUInt4 numValues = 161;
    // Values below this are built in at every data-model revision; values
    // from firstContributed on are contributed.
    static constexpr tgUInt4 numAlwaysBuiltIn = 24;
    static constexpr tgUInt4 firstContributed = 39;
    static constexpr tgUInt4 numLeadingNames = 9;

    tgConstraintParamType(tgConstraintParamTypeEnum v = tgcDistanceConstraintParamType) : value(v) {}
    // Base error 75 for a name that is no value's.
    explicit tgConstraintParamType(const tgString& name);
    operator tgConstraintParamTypeEnum() const { return value; }

    const tgString& getName() const;
    // The names of all values (the leading nine from names, then the rest).
    static const tgString* initNames();

    // The names of values 0 to 8, filled when the library loads.
    static tgString names[numLeadingNames];

private:
    tgConstraintParamTypeEnum value;
};

// The small enumerations: X(wrapper stem, name-table member, error id,
// name list, further members). Each name list is L(W, value stem, name) in value order; the
// enumerators are tgc<value stem><wrapper stem>.
#define TG_DISTANCE_MEASURE_TYPE_NAMES(L, W) L(W, Euclidian, "euclidian") L(W, Manhattan, "manhattan")
#define TG_WIDTH_LENGTH_TABLE_TYPE_NAMES(L, W)                                                       \
    L(W, WidthParallelRunLength, "widthParallelRunLengthTableType") L(W, WidthWidth, "widthWidthTableType") \
    L(W, TwoWidthParallelRunLength, "twoWidthParallelRunLengthTableType")
#define TG_ALIGNMENT_TYPE_NAMES(L, W) L(W, Inside, "inside") L(W, Outside, "outside") L(W, InsideOutside, "insideOutside")
#define TG_SPACING_DIRECTION_TYPE_NAMES(L, W) L(W, Any, "any") L(W, Horizontal, "horizontal") L(W, Vertical, "vertical")
#define TG_CONNECTIVITY_TYPE_NAMES(L, W)                                                          \
    L(W, Any, "anyConnectivityType") L(W, SameNet, "sameNetConnectivityType")                    \
    L(W, ContiguousShapes, "contiguousShapesConnectivityType")                                    \
    L(W, DirectShapes, "directShapesConnectivityType") L(W, SameVia, "sameViaConnectivityType")
#define TG_VIA_EXTENSION_TYPE_NAMES(L, W) L(W, OneThree, "oneThree") L(W, OneOneTwo, "oneOneTwo") L(W, Diagonal, "diagonal")
#define TG_CONNECT_LAYER_TYPE_NAMES(L, W) L(W, Single, "single") L(W, Connected, "connected") L(W, AllConnected, "allConnected")
#define TG_SPACING_TYPE_NAMES(L, W)                                                               \
    L(W, EndToEnd, "endToEnd") L(W, EndToJoint, "endToJoint") L(W, JointToEnd, "jointToEnd")     \
    L(W, JointToJoint, "jointToJoint")
#define TG_SPACING_MEASURE_TYPE_NAMES(L, W)                                                       \
    L(W, EdgeToEdge, "edgeToEdge") L(W, CenterToCenter, "centerToCenter")                        \
    L(W, CenterAndEdge, "centerAndEdge") L(W, CenterAndEdgeNoPRL, "centerAndEdgeNoPRL")
#define TG_ENCLOSED_CUT_TYPE_NAMES(L, W) L(W, All, "all") L(W, Below, "below") L(W, Above, "above")
#define TG_NEIGHBOR_LAYER_METAL_TYPE_NAMES(L, W) L(W, UpperLower, "upperLower") L(W, Upper, "upper") L(W, Lower, "lower")
#define TG_CURRENT_DENSITY_TYPE_NAMES(L, W) L(W, Peak, "peak") L(W, Rms, "rms") L(W, Average, "average")
#define TG_CUT_LAYER_EOL_TYPE_NAMES(L, W)                                                         \
    L(W, CutEolAboveBelow, "cutEolAboveBelow") L(W, CutEolAbove, "cutEolAbove") L(W, CutEolBelow, "cutEolBelow")
#define TG_VIA_LAYER_DIRECTION_TYPE_NAMES(L, W) L(W, Any, "any") L(W, Horizontal, "horizontal") L(W, Vertical, "vertical")

// Value 3 of the connectivity types is also accepted under an older
// spelling of its name.
#define TG_CONNECTIVITY_TYPE_OLD_NAME static tgString s_directShapesConnecitivtyOldName;

#define TG_CONSTRAINT_PARAM_ENUM_LIST(X)                                          \
    X(DistanceMeasureType, names, 155, TG_DISTANCE_MEASURE_TYPE_NAMES, )            \
    X(WidthLengthTableType, names, 156, TG_WIDTH_LENGTH_TABLE_TYPE_NAMES, )         \
    X(AlignmentType, names, 160, TG_ALIGNMENT_TYPE_NAMES, )                         \
    X(SpacingDirectionType, names, 191, TG_SPACING_DIRECTION_TYPE_NAMES, )          \
    X(ConnectivityType, names, 208, TG_CONNECTIVITY_TYPE_NAMES, TG_CONNECTIVITY_TYPE_OLD_NAME)                   \
    X(ViaExtensionType, s_names, 234, TG_VIA_EXTENSION_TYPE_NAMES, )                \
    X(ConnectLayerType, s_names, 235, TG_CONNECT_LAYER_TYPE_NAMES, )                \
    X(SpacingType, s_names, 236, TG_SPACING_TYPE_NAMES, )                           \
    X(SpacingMeasureType, s_names, 237, TG_SPACING_MEASURE_TYPE_NAMES, )            \
    X(EnclosedCutType, s_names, 238, TG_ENCLOSED_CUT_TYPE_NAMES, )                  \
    X(NeighborLayerMetalType, s_names, 239, TG_NEIGHBOR_LAYER_METAL_TYPE_NAMES, )   \
    X(CurrentDensityType, s_names, 247, TG_CURRENT_DENSITY_TYPE_NAMES, )            \
    X(CutLayerEolType, s_names, 255, TG_CUT_LAYER_EOL_TYPE_NAMES, )                 \
    X(ViaLayerDirectionType, s_names, 258, TG_VIA_LAYER_DIRECTION_TYPE_NAMES, )

#define TG_PARAM_ENUM_ENUMERATOR(W, stem, name) tgc##stem##W,
#define TG_PARAM_ENUM_COUNT(W, stem, name) +1
#define TG_DECLARE_PARAM_ENUM(W, member, err, NAMES, EXTRA)                                  \
    enum tg##W##Enum { NAMES(TG_PARAM_ENUM_ENUMERATOR, W) };                         \
    class tg##W {                                                                     \
    public:                                                                           \
        static constexpr tgUInt4 numValues = 0 NAMES(TG_PARAM_ENUM_COUNT, W);         \
        tg##W(tg##W##Enum v = static_cast<tg##W##Enum>(0)) : value(v) {}              \
        explicit tg##W(const tgString& name);                                         \
        operator tg##W##Enum() const { return value; }                                \
        const tgString& getName() const { return initNames()[value]; }                \
        static const tgString* initNames();                                           \
        static const tgString* member;                                                \
        EXTRA                                                                         \
                                                                                      \
    private:                                                                          \
        tg##W##Enum value;                                                            \
    };
TG_CONSTRAINT_PARAM_ENUM_LIST(TG_DECLARE_PARAM_ENUM)
#undef TG_DECLARE_PARAM_ENUM
#undef TG_PARAM_ENUM_COUNT
#undef TG_PARAM_ENUM_ENUMERATOR

}  // namespace Tesselgrid_4
