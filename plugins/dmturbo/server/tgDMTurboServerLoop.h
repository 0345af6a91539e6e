// The library server program around the protocol: options, the listening
// socket (loopback unless another address is configured), moving into the
// background once it listens, and the loop that reads frames with a deadline
// for each, sends replies and ends on request, on a signal or after the
// configured idle time without clients.
#pragma once
#include <cstdint>
#include <string>

namespace tgDMTurbo {

struct ServerConfig {
    uint32_t port = 55576;
    unsigned verbosity = 1;
    std::string logFile;
    // Seconds without any client after which the server ends; 0: never.
    unsigned waitToClose = 0;
    // Where to listen. Other hosts reach the server only when an address
    // other than the loopback one is given here.
    std::string bindAddress = "127.0.0.1";
    // Written with the port the server listens on (useful with port 0).
    std::string portFile;
    bool foreground = false;
    // Seconds a client may take to deliver one frame once it has begun.
    unsigned frameSeconds = 30;
};

// Reads the command line; false with a reason on a bad one.
bool parseServerOptions(int argc, char** argv, ServerConfig& config, std::string& why);

// Runs the server; returns the process's exit status. Unless foreground,
// the calling process returns 0 once the server listens in a background
// process of its own (which never returns from here).
int runServer(const ServerConfig& config);

}  // namespace tgDMTurbo
