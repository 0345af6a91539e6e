#include "tgPlugInError.h"

namespace tgCommon {

namespace {

// Indexed by status value.
const char* const s_statusTexts[] = {
    "OK",
    "Fail",
    "No Interface",
    "Not Found",
    "Shared Library Not Found",
    "Symbol Not Found",
    "Not Implemented",
    "Out of Memory",
    "Invalid Argument",
    "No Aggregation",
    "Error in Plug-in Registration File",
    "Plug-in Registration File Not Found",
    "The Tesselgrid version is not compatible with this Plug-in",
};

}  // namespace

const char* tgPlugInError::getStatusText(IBase::Status status)
{
    if (status < sizeof s_statusTexts / sizeof s_statusTexts[0])
        return s_statusTexts[status];
    return "Unknown";
}

tgPlugInError::tgPlugInError(IBase::Status status, const char* msg) : m_status(status)
{
    if (msg) {
        m_msg = getStatusText(status);
        m_msg += ": ";
        m_msg += msg;
    }
}

const char* tgPlugInError::getMsg() const
{
    return m_msg.empty() ? getStatusText(m_status) : m_msg.c_str();
}

}  // namespace tgCommon
