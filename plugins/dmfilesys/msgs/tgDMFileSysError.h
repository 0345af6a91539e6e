// The exceptions of the file-system back end and its failure policy. Every
// failure leaves the back end as a tgDMFileSys::Error (identifiers 9000 on,
// text formatted at construction); information messages are formatted the
// same way from their own table and handed to the plug-in message sink.
#pragma once
#include <cstdarg>

#include "IExceptionImpl.h"
#include "tgDMFileSysMsgs.h"
#include "tgException.h"

namespace tgDMFileSys {

class __attribute__((visibility("default"))) Exception : public Tesselgrid_4::IExceptionImpl {
public:
    explicit Exception(tgDMFileSysMsgIds id) : IExceptionImpl(id) {}

    const Tesselgrid_4::tgString* getMsgsTable() const override { return tgDMFileSysMsgs(); }
    Tesselgrid_4::tgUInt4 getMsgIdStartValue() const override { return tgcDMFileSysMsgsFirst; }
    Tesselgrid_4::tgUInt4 getMsgIdEndValue() const override { return tgcDMFileSysMsgsUpperBound; }

    void formatList(va_list& args) { format(args); }

protected:
    void formatArgs(int first, ...);
};

class __attribute__((visibility("default"))) Error : public Exception {
public:
    // The arguments are those the identifier's format names; %s takes a
    // character pointer.
    template <class... Args>
    explicit Error(tgDMFileSysMsgIds id, const Args&... args) : Exception(id)
    {
        static_assert(Tesselgrid_4::tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass a tgString's text as const char*");
        formatArgs(0, args...);
    }
    // 9014 carrying the database exception's identifier and text.
    explicit Error(const Tesselgrid_4::tgException& e);
};

class __attribute__((visibility("default"))) InfoMsg : public Tesselgrid_4::IExceptionImpl {
public:
    template <class... Args>
    explicit InfoMsg(tgDMFileSysInfoMsgIds id, const Args&... args) : IExceptionImpl(id)
    {
        static_assert(Tesselgrid_4::tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass a tgString's text as const char*");
        formatArgs(0, args...);
    }

    const Tesselgrid_4::tgString* getMsgsTable() const override { return tgDMFileSysInfoMsgs(); }
    Tesselgrid_4::tgUInt4 getMsgIdStartValue() const override { return tgcDMFileSysInfoFirst; }
    Tesselgrid_4::tgUInt4 getMsgIdEndValue() const override { return tgcDMFileSysInfoUpperBound; }

    void formatList(va_list& args) { format(args); }

private:
    void formatArgs(int first, ...);
};

// The failure policy of every operation of the back end: its own errors
// pass, other database exceptions become 9014, anything else 9015.
template <class F>
auto guarded(F&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const Error&) {
        throw;
    } catch (const Tesselgrid_4::tgException& e) {
        throw Error(e);
    } catch (...) {
        throw Error(tgcUnknownException);
    }
}

}  // namespace tgDMFileSys
