// The master tag file "master.tag" of a cell-view directory: a header line
// and the physical name of the cell view's master file. A reader skips
// leading lines that begin with "-" and takes the first word after them;
// a word that is not a single path component names nothing.
#pragma once
#include <string>
#include <string_view>

namespace tgDMFileSys {

class tgMasterTag {
public:
    static constexpr const char* fileName = "master.tag";
    static constexpr const char* header = "-- Master.tag File, Rev:1.0";
    // A master tag file is a few dozen bytes; reading stops here.
    static constexpr size_t maxFileSize = 64 * 1024;

    static std::string format(const std::string& masterName);
    // true and name set when text names a master file.
    static bool parse(std::string_view text, std::string& name);
};

}  // namespace tgDMFileSys
