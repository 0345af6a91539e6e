// The message table of the client/server library back end: identifier,
// enumeration member and printf-style format of every message, in identifier
// order. The enumeration, the text table and the error replies of the library
// server are all built from this one list, so both ends share one numbering.
#pragma once
#include <cstdint>

namespace Tesselgrid_4 {
class tgString;
}

namespace tgDMTurbo {

// clang-format off
#define TG_DMTURBO_MSG_TABLE(X) \
    X(8000, tgcTurboLibReopened, "Client with port number %d trying to re-open a library at %s, while a library is already opened by that client at that directory.") \
    X(8001, tgcTurboInvalidLibKey, "Received invalid library key %d, from client with port number %d.") \
    X(8002, tgcTurboInvalidMsg, "Received an invalid message from client id %d.") \
    X(8003, tgcTurboUnknownServerException, "Received unknown exception processing message %d, for client with port number %d.") \
    X(8004, tgcTurboCannotStartServer, "Unable to start server using port %d, host %s. %s.") \
    X(8005, tgcTurboBadResponse, "Internal error: A communication error occurred in a response from the server. The server responded with '%d', but '%d' was expected.") \
    X(8006, tgcTurboClientsStillConnected, "%d clients still connected to the library %s, during library clean up.") \
    X(8007, tgcTurboLibExists, "An attempt was made to create an already existing library with the path %s.") \
    X(8008, tgcTurboIncompatibleServer, "The version of the server for this library is incompatible with the version of the Turbo plug-in that's loaded. Plug-in version %s, is not supported by server version %s.") \
    X(8009, tgcTurboLibNotFound, "An attempt was made to open a nonexistent library with the path %s.") \
    X(8010, tgcTurboCannotReadLibFile, "Failed to read the library XML file.") \
    X(8011, tgcTurboExclusiveDenied, "Exclusive Access (non-shared mode) to library with the path %s was denied.") \
    X(8012, tgcTurboLibOpenExclusive, "Cannot open library %s, it is already open with Exclusive Access (non-shared mode) by another client.") \
    X(8013, tgcTurboServerDied, "Server died on start with command line:\"%s\", using port %d.") \
    X(8014, tgcTurboVCSystemFixed, "The Version Control System is already defined and can't be changed.") \
    X(8015, tgcTurboAttrFixed, "Cannot change the value for attribute '%s'.") \
    X(8016, tgcTurboCannotCreateFile, "Unable to create the '%s' file in the directory %s.") \
    X(8017, tgcTurboTempFileExists, "Requested temp file path %s already exists.") \
    X(8018, tgcTurboCannotCreateTempFile, "Unable to create temp file for write at path %s.") \
    X(8019, tgcTurboObjectNotFound, "Could not find the requested DM object.") \
    X(8020, tgcTurboCannotStopServer, "Attempt to halt server on host %s (port %d) failed.") \
    X(8021, tgcTurboCannotCommunicate, "Cannot communicate with the library server during message %d. Check the server operation log for details.") \
    X(8022, tgcTurboNotAFile, "A file operation was attempted on an object that is not a file.") \
    X(8023, tgcTurboCannotDestroy, "Could not destroy object.  Either the object or a file within the object is locked or in use.") \
    X(8024, tgcTurboCannotConvert, "There was an error trying to convert library: %s. %s \"%s\".") \
    X(8025, tgcTurboServerError, "Server has an error processing %s from client.  Error from server is: (%d) %s.") \
    X(8026, tgcTurboSocketError, "Socket error code: '%d': \"%s\".") \
    X(8027, tgcTurboTgException, "tgException: #%d: %s.") \
    X(8028, tgcTurboUnknownException, "Unknown exception type.") \
    X(8029, tgcTurboCannotWriteLibFile, "Turbo server failed to write the library XML file at '%s'%s.") \
    X(8030, tgcTurboLibServedElsewhere, "Library at '%s' is already being served by another server process.") \
    X(8031, tgcTurboLibFileMismatch, "The DMTurbo server found a library file '%s' different than the one referred by the client.") \
    X(8032, tgcTurboSaveRecoverUnsupported, "SaveRecover feature not yet supported by the Turbo plug-in.") \
    X(8033, tgcTurboMsgUpperBound, "DM Turbo error upper bound")
// clang-format on

enum tgDMTurboMsgIds : uint32_t {
#define TG_DMTURBO_MSG_ENUM(id, name, text) name = id,
    TG_DMTURBO_MSG_TABLE(TG_DMTURBO_MSG_ENUM)
#undef TG_DMTURBO_MSG_ENUM
};

inline constexpr uint32_t tgcTurboFirstMsgId = 8000;
// Entries of the table, the upper bound included.
inline constexpr uint32_t tgcTurboMsgCount = tgcTurboMsgUpperBound - tgcTurboFirstMsgId + 1;

// The table of texts, indexed by identifier minus 8000; built on first use.
const Tesselgrid_4::tgString* getMsgsTable();
// The format of one identifier, or null outside 8000-8033.
const char* getMsgFormat(uint32_t id);

}  // namespace tgDMTurbo
