#pragma once

#include <string>

#include "IBase.h"
#include "IException.h"

namespace tgCommon {

// An exception that also carries a component status.
class IPlugInException : public IException {
public:
    virtual IBase::Status getStatus() const = 0;
};

// The exception the component infrastructure throws. Thrown by value, caught
// by reference. The message, when given, is the status text, ": " and the
// given text.
class tgPlugInError : public IPlugInException {
public:
    tgPlugInError(IBase::Status status, const char* msg);

    uint32_t getMsgId() const override { return m_status; }
    // The message, or the status text when no message was given.
    const char* getMsg() const override;
    IBase::Status getStatus() const override { return m_status; }

    // Fixed text of a status; "Unknown" for values without one.
    static const char* getStatusText(IBase::Status status);

private:
    IBase::Status m_status;
    std::string m_msg;
};

}  // namespace tgCommon
