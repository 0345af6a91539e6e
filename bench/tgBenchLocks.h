// Shared by the benchmarks whose tables take pages from the page manager.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Pages come from the page manager, whose lock comes from the lock-system
// plug-in: point the plug-in search at description files naming the native
// lock library next to this kit's base library. anchor is the address of any
// function of the base library; the description files go to a fresh
// directory made from dirTemplate (mkdtemp form). Done once per process.
inline void tgBenchStageLocks(void* anchor, const char* dirTemplate)
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Dl_info info;
    if (!dladdr(anchor, &info) || !info.dli_fname) {
        return;
    }
    std::string lib = info.dli_fname;
    lib = lib.substr(0, lib.rfind('/'));
    std::string templ = dirTemplate;
    const char* dir = mkdtemp(templ.data());
    if (!dir) {
        return;
    }
    auto write = [&](const char* name, const std::string& text) {
        FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "w");
        if (f) {
            std::fputs(text.c_str(), f);
            std::fclose(f);
        }
    };
    write("tgLockSystem.plg", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<plugin treatAs=\"tgNativeLock\"/>\n");
    write("tgNativeLock.plg",
          "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<plugin lib=\"tgNativeLock\" directory=\"" + lib + "\"/>\n");
    setenv("TG_PLUGIN_PATH", dir, 1);
}
