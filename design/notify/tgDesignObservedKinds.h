// The observed kinds of design objects, as one table.
//
// A row KIND(T, M, OBJ, OWNER) names the handle class T of the kind, its
// modification-type enumeration M, and the domain in which its dispatcher
// makes the handle of the object (OBJ) and of the object's owner (OWNER,
// for begin-create and end-destroy): tgcNoDomain takes the table's first
// object page table; a domain takes the first page table of a table that
// keeps one, else that domain's page table.
//
// The rows stand in the order of their class names' character codes, which
// is the order in which the observer start-up fills the dispatcher slots;
// the slots of design events (DESIGN) and of parasitic networks (NETWORK)
// take their places in that order among them. Everything that exists once
// per kind (traits, observer classes, dispatchers, collections, the start-up
// sequence) is generated from this table.
#pragma once

#define TG_DESIGN_OBSERVER_SLOTS(KIND, DESIGN, NETWORK)                                            \
    KIND(tgAnalysisOpPoint, tgAnalysisOpPointModTypeEnum, tgcNoDomain, tgcNoDomain)                \
    KIND(tgAnalysisPoint, tgAnalysisPointModTypeEnum, tgcNoDomain, tgcNoDomain)                    \
    KIND(tgAssignment, tgAssignmentModTypeEnum, tgcBlockDomain, tgcBlockDomain)                    \
    KIND(tgBlock, tgBlockModTypeEnum, tgcNoDomain, tgcNoDomain)                                    \
    KIND(tgBlockage, tgBlockageModTypeEnum, tgcNoDomain, tgcNoDomain)                              \
    KIND(tgBoundary, tgBoundaryModTypeEnum, tgcNoDomain, tgcNoDomain)                              \
    KIND(tgBusNetDef, tgBusNetDefModTypeEnum, tgcBlockDomain, tgcNoDomain)                         \
    KIND(tgBusTermDef, tgBusTermDefModTypeEnum, tgcBlockDomain, tgcNoDomain)                       \
    KIND(tgCMap, tgCMapModTypeEnum, tgcNoDomain, tgcNoDomain)                                      \
    KIND(tgCluster, tgClusterModTypeEnum, tgcNoDomain, tgcNoDomain)                                \
    KIND(tgConnectDef, tgConnectDefModTypeEnum, tgcBlockDomain, tgcNoDomain)                       \
    DESIGN(tgDesign)                                                                               \
    KIND(tgDevice, tgDeviceModTypeEnum, tgcNoDomain, tgcNoDomain)                                  \
    KIND(tgElmore, tgElmoreModTypeEnum, tgcNoDomain, tgcNoDomain)                                  \
    KIND(tgFigGroup, tgFigGroupModTypeEnum, tgcNoDomain, tgcNoDomain)                              \
    KIND(tgFigGroupMem, tgFigGroupMemModTypeEnum, tgcNoDomain, tgcNoDomain)                        \
    KIND(tgGCellPattern, tgGCellPatternModTypeEnum, tgcNoDomain, tgcNoDomain)                      \
    KIND(tgGuide, tgGuideModTypeEnum, tgcNoDomain, tgcNoDomain)                                    \
    KIND(tgInst, tgInstModTypeEnum, tgcBlockDomain, tgcNoDomain)                                   \
    KIND(tgInstHeader, tgInstHeaderModTypeEnum, tgcNoDomain, tgcNoDomain)                          \
    KIND(tgInstTerm, tgInstTermModTypeEnum, tgcBlockDomain, tgcBlockDomain)                        \
    KIND(tgLPPHeader, tgLPPHeaderModTypeEnum, tgcNoDomain, tgcNoDomain)                            \
    KIND(tgLayerHeader, tgLayerHeaderModTypeEnum, tgcNoDomain, tgcNoDomain)                        \
    KIND(tgMarker, tgMarkerModTypeEnum, tgcNoDomain, tgcNoDomain)                                  \
    KIND(tgModAssignment, tgAssignmentModTypeEnum, tgcModDomain, tgcModDomain)                     \
    KIND(tgModBusNetDef, tgBusNetDefModTypeEnum, tgcModDomain, tgcModDomain)                       \
    KIND(tgModBusTermDef, tgBusTermDefModTypeEnum, tgcModDomain, tgcModDomain)                     \
    KIND(tgModConnectDef, tgConnectDefModTypeEnum, tgcModDomain, tgcModDomain)                     \
    KIND(tgModInst, tgInstModTypeEnum, tgcModDomain, tgcModDomain)                                 \
    KIND(tgModInstHeader, tgInstHeaderModTypeEnum, tgcModDomain, tgcModDomain)                     \
    KIND(tgModInstTerm, tgInstTermModTypeEnum, tgcModDomain, tgcModDomain)                         \
    KIND(tgModModuleInstHeader, tgModuleInstHeaderModTypeEnum, tgcModDomain, tgcModDomain)         \
    KIND(tgModNet, tgNetModTypeEnum, tgcModDomain, tgcModDomain)                                   \
    KIND(tgModTerm, tgTermModTypeEnum, tgcModDomain, tgcModDomain)                                 \
    KIND(tgModVectorInstDef, tgVectorInstDefModTypeEnum, tgcModDomain, tgcModDomain)               \
    KIND(tgModule, tgModuleModTypeEnum, tgcModDomain, tgcNoDomain)                                 \
    KIND(tgNet, tgNetModTypeEnum, tgcBlockDomain, tgcNoDomain)                                     \
    KIND(tgNode, tgNodeModTypeEnum, tgcNoDomain, tgcNoDomain)                                      \
    KIND(tgOccAssignment, tgAssignmentModTypeEnum, tgcOccDomain, tgcOccDomain)                     \
    KIND(tgOccBusNetDef, tgBusNetDefModTypeEnum, tgcOccDomain, tgcOccDomain)                       \
    KIND(tgOccBusTermDef, tgBusTermDefModTypeEnum, tgcOccDomain, tgcOccDomain)                     \
    KIND(tgOccConnectDef, tgConnectDefModTypeEnum, tgcOccDomain, tgcOccDomain)                     \
    KIND(tgOccInst, tgInstModTypeEnum, tgcOccDomain, tgcOccDomain)                                 \
    KIND(tgOccInstHeader, tgInstHeaderModTypeEnum, tgcOccDomain, tgcOccDomain)                     \
    KIND(tgOccInstTerm, tgInstTermModTypeEnum, tgcOccDomain, tgcOccDomain)                         \
    KIND(tgOccModuleInstHeader, tgModuleInstHeaderModTypeEnum, tgcOccDomain, tgcOccDomain)         \
    KIND(tgOccNet, tgNetModTypeEnum, tgcOccDomain, tgcOccDomain)                                   \
    KIND(tgOccTerm, tgTermModTypeEnum, tgcOccDomain, tgcOccDomain)                                 \
    KIND(tgOccVectorInstDef, tgVectorInstDefModTypeEnum, tgcOccDomain, tgcOccDomain)               \
    KIND(tgOccurrence, tgOccurrenceModTypeEnum, tgcOccDomain, tgcNoDomain)                         \
    KIND(tgOpPointHeader, tgOpPointHeaderModTypeEnum, tgcNoDomain, tgcNoDomain)                    \
    NETWORK(tgParasiticNetwork)                                                                    \
    KIND(tgPin, tgPinModTypeEnum, tgcNoDomain, tgcBlockDomain)                                     \
    KIND(tgPoleResidue, tgPoleResidueModTypeEnum, tgcNoDomain, tgcNoDomain)                        \
    KIND(tgReducedModel, tgReducedModTypeEnum, tgcNoDomain, tgcNoDomain)                           \
    KIND(tgRoute, tgRouteModTypeEnum, tgcNoDomain, tgcNoDomain)                                    \
    KIND(tgRow, tgRowModTypeEnum, tgcNoDomain, tgcNoDomain)                                        \
    KIND(tgRowHeader, tgRowHeaderModTypeEnum, tgcNoDomain, tgcNoDomain)                            \
    KIND(tgScanChain, tgScanChainModTypeEnum, tgcNoDomain, tgcNoDomain)                            \
    KIND(tgScanChainInst, tgScanChainInstModTypeEnum, tgcNoDomain, tgcNoDomain)                    \
    KIND(tgScanChainSet, tgScanChainSetModTypeEnum, tgcNoDomain, tgcNoDomain)                      \
    KIND(tgShape, tgShapeModTypeEnum, tgcNoDomain, tgcNoDomain)                                    \
    KIND(tgSteiner, tgSteinerModTypeEnum, tgcNoDomain, tgcNoDomain)                                \
    KIND(tgSubNetwork, tgSubNetworkModTypeEnum, tgcNoDomain, tgcNoDomain)                          \
    KIND(tgTerm, tgTermModTypeEnum, tgcBlockDomain, tgcBlockDomain)                                \
    KIND(tgTrackPattern, tgTrackPatternModTypeEnum, tgcNoDomain, tgcNoDomain)                      \
    KIND(tgVectorInstDef, tgVectorInstDefModTypeEnum, tgcBlockDomain, tgcNoDomain)                 \
    KIND(tgVia, tgViaModTypeEnum, tgcNoDomain, tgcNoDomain)                                        \
    KIND(tgViaHeader, tgViaHeaderModTypeEnum, tgcNoDomain, tgcNoDomain)

#define TG_DESIGN_IGNORE_SLOT(T)

// The 67 observed object kinds alone.
#define TG_DESIGN_OBSERVED_KINDS(KIND) TG_DESIGN_OBSERVER_SLOTS(KIND, TG_DESIGN_IGNORE_SLOT, TG_DESIGN_IGNORE_SLOT)
