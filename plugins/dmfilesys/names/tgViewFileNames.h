// Logical and physical names of library files. Inside a cell view the
// primary file's logical name is its view type and its disk file carries the
// fixed name of that view type; two further logical names are reserved
// everywhere ("DMData" and "techDB"); other names without a dot get the
// suffix ".file". Every physical name is a single path component: names that
// could leave the owner directory are refused.
#pragma once
#include <map>
#include <string>

namespace tgDMFileSys {

// View type -> file name of the primary file of its cell views.
// clang-format off
#define TG_VIEW_FILE_NAME_TABLE(X)          \
    X("maskLayout", "layout.tg")            \
    X("schematic", "sch.tg")                \
    X("schematicSymbol", "symbol.tg")       \
    X("netlist", "netlist.tg")              \
    X("wafer", "wafer.tg")                  \
    X("verilogAMSText", "verilog.vams")     \
    X("VHDLAMSText", "vhdl.vhms")           \
    X("verilogText", "verilog.v")           \
    X("VHDLText", "vhdl.vhd")               \
    X("verilogAText", "veriloga.va")        \
    X("tgHierDesign", "hierDesign.tg")      \
    X("systemVerilogText", "verilog.sv")    \
    X("SPECTREText", "spectre.scs")         \
    X("SPICEText", "spice.spc")             \
    X("HSPICEText", "hspice.hsp")           \
    X("CDLText", "netlist.cdl")
// clang-format on

class tgViewFileNames {
public:
    typedef std::map<std::string, std::string> Map;

    static constexpr const char* dmDataName = "DMData";
    static constexpr const char* techDBName = "techDB";
    static constexpr const char* dataDMstr = "data.dm";
    static constexpr const char* techDBstr = "tech.db";
    static constexpr const char* fileExt = ".file";

    // View type -> file name, then "techDB" and "DMData"; 18 entries.
    static const Map& getPhysicalMap();
    // File name -> view type; 16 entries.
    static const Map& getLogicalMap();

    // The physical name of a logical name in a cell view (inCellView) or
    // another owner. Error 9000 for a reserved file name used as a logical
    // name in a cell view; base errors 41/42/43 for a name that is not one
    // path component.
    static std::string getPhysicalName(bool inCellView, const std::string& logicalName);
    // Rewrites a disk name as its logical name; false (name unchanged) when
    // it is no library file name.
    static bool getLogicalName(std::string& name, bool inCellView);
};

}  // namespace tgDMFileSys
