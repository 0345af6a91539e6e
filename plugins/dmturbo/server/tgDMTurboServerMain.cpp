// tgDMTurboServer: the library server of the client/server library back
// end.
//   tgDMTurboServer [-portNumber n] [-logVerbosity n] [-logFile name]
//                   [-waitToClose seconds] [-bindAddress a.b.c.d]
//                   [-portFile path] [-frameSeconds n] [-foreground]
#include <cstdio>
#include <string>

#include "tgDMTurboServerLoop.h"

int main(int argc, char** argv)
{
    tgDMTurbo::ServerConfig config;
    std::string why;
    if (!tgDMTurbo::parseServerOptions(argc, argv, config, why)) {
        fprintf(stderr, "tgDMTurboServer: %s\n", why.c_str());
        return 2;
    }
    return tgDMTurbo::runServer(config);
}
