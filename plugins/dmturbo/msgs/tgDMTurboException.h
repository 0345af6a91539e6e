// The exceptions of the client/server library back end. Every failure that
// leaves the back end is a tgDMTurbo::Exception carrying a message identifier
// from 8000 to 8032 and the text formatted from the back end's table when the
// exception is made; the library-management link turns them into its own
// errors.
#pragma once
#include "IExceptionImpl.h"
#include "tgDMTurboMsgs.h"
#include "tgException.h"

namespace tgDMTurbo {

class Exception : public Tesselgrid_4::IExceptionImpl {
public:
    // The identifier with an empty text.
    explicit Exception(tgDMTurboMsgIds id) : IExceptionImpl(id) {}
    // The same identifier and text as another exception of the back end.
    Exception(uint32_t id, const char* text);
    Exception(const Exception& other) = default;

    const Tesselgrid_4::tgString* getMsgsTable() const override;
    Tesselgrid_4::tgUInt4 getMsgIdStartValue() const override { return tgcTurboFirstMsgId; }
    Tesselgrid_4::tgUInt4 getMsgIdEndValue() const override { return tgcTurboMsgUpperBound; }

protected:
    void formatArgs(int, ...);
};

// The text is the table entry formatted with the arguments (scalars only: a
// string argument is a NUL-terminated character pointer).
class Error : public Exception {
public:
    template <class... Args>
    explicit Error(tgDMTurboMsgIds id, const Args&... args) : Exception(id)
    {
        static_assert(Tesselgrid_4::tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass texts as const char*");
        formatArgs(0, args...);
    }
    // 8027 quoting the identifier and text of a database exception.
    explicit Error(const Tesselgrid_4::tgException& e);
};

// As Error, followed directly by the system's text for the errno that was
// current when the exception was made.
class OSError : public Exception {
public:
    template <class... Args>
    explicit OSError(tgDMTurboMsgIds id, const Args&... args) : Exception(id)
    {
        static_assert(Tesselgrid_4::tgIsMsgArgList<Args...>,
                      "message arguments must be scalars; pass texts as const char*");
        int savedErrno = currentErrno();
        formatArgs(0, args...);
        appendSystemText(savedErrno);
    }

private:
    static int currentErrno();
    void appendSystemText(int errorNumber);
};

// 8026 with the current errno and its system text.
class SocketError : public Exception {
public:
    SocketError();
    // 8026 with a given error number.
    explicit SocketError(int errorNumber);

    int getErrorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};

// Runs body under the rule of the plug-in boundary: exceptions of the back end
// pass unchanged, a database exception becomes 8027 quoting it, anything else
// becomes 8028.
template <class Body>
auto atBoundary(Body&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const Exception&) {
        throw;
    } catch (const Tesselgrid_4::tgException& e) {
        throw Error(e);
    } catch (...) {
        throw Error(tgcTurboUnknownException);
    }
}

}  // namespace tgDMTurbo
