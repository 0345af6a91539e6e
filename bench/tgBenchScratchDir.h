// A fresh directory for the files a benchmark program writes, removed with
// everything in it when the program ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tgBench {

class ScratchDir {
public:
    // prefix: the start of the directory's name under /tmp.
    explicit ScratchDir(const std::string& prefix)
    {
        std::string templ = "/tmp/" + prefix + ".XXXXXX";
        if (mkdtemp(templ.data()))
            path = templ;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

}  // namespace tgBench
