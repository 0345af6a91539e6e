// The implementation base of the exceptions that plug-in components throw
// across the component boundary, each component with its own message table
// and identifier range.
#pragma once

#include <cstdarg>

#include "IException.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) IExceptionImpl : public tgCommon::IException {
public:
    uint32_t getMsgId() const override { return msgId; }
    const char* getMsg() const override { return msg; }

    // The component's message table: its first entry, the identifier of
    // that entry, and the identifier of the table's end marker.
    virtual const tgString* getMsgsTable() const = 0;
    virtual tgUInt4 getMsgIdStartValue() const = 0;
    virtual tgUInt4 getMsgIdEndValue() const = 0;

    // The format of this exception's identifier in the component's table; an
    // identifier outside the table's range gives a text naming it.
    const tgString& getFormatString() const;

    // Stores the system text of the current errno in out; returns errno.
    static int getOSErrorStr(tgString& out);

protected:
    // The derived class formats in its own constructor, once its table is
    // reachable through the virtual operations.
    explicit IExceptionImpl(tgUInt4 msgId);
    IExceptionImpl(const IExceptionImpl& other) = default;

    void format(va_list& args);
    // format() over the arguments that follow first (which is not one of
    // them): what the printf-style constructors of derived kinds call.
    void formatArgs(int first, ...);

    tgString msg;
    tgUInt4 msgId;
};

}  // namespace Tesselgrid_4
