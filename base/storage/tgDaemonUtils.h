// Starting the programs that storage plug-ins need to outlive the calling
// process (lock daemons, library servers). A program is run from the
// installation's program directory, optionally through a starter program (a
// wrapper an installation names in a plug-in's description file), and the
// call waits until the started process has exited: the program detaches its
// long-running part itself. Arguments go to the program as an argument
// vector, never through a shell.
#pragma once

#include "tgString.h"

namespace Tesselgrid_4 {

class tgDaemonUtil {
public:
    // start(starter, ...) with the process-wide starter when one is set.
    static void start(const char* program, char* const* args, unsigned count);
    // start(starter, ...) with the starter that the description file of
    // classId named (see getStarterFromPluginFile), else as start(program,
    // args, count).
    static void startForClass(const char* classId, const char* program, char* const* args, unsigned count);
    // Runs <program directory>/program with the count arguments, through
    // starter ("starter -- path args...") when starter is not null, and waits
    // for it. Base error 172 when no process can be made, 173 when the
    // process fails, cannot execute the program or is killed.
    static void start(const char* starter, const char* program, char* const* args, unsigned count);

    // The process-wide starter, for every daemon of the process.
    static void setStarter(const char* starter);
    static const tgString& getStarter() { return s_starterProgram; }

    // Reads the "daemonStarter" attribute of the description file of classId
    // (or, when it has none, of the one class its "treatAs" names). Only an
    // absolute path of an executable file is taken (no PATH search); it
    // applies to the daemons started for classId only. Every failure is
    // ignored: a starter read before stays.
    static void getStarterFromPluginFile(const char* classId);
    // The starter read for classId; false when none.
    static bool getClassStarter(const char* classId, tgString& starter);

    static tgString s_starterProgram;
};

// tgDaemonUtil::start(program, args, count).
void tgStartDaemon(const char* program, char* const* args, unsigned count);
// tgDaemonUtil::startForClass(classId, program, args, count).
void tgStartDaemon(const char* classId, const char* program, char* const* args, unsigned count);

}  // namespace Tesselgrid_4
