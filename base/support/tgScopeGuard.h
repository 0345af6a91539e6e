// Clean-up tied to a scope: tgScopeExit runs its function whenever the scope
// ends (unless dismissed), tgScopeFail only when it ends by an exception.
// They replace catch blocks that repeat the clean-up of the normal path and
// rethrow. The function must not throw: one that may wraps itself.
#pragma once

#include <exception>
#include <utility>

namespace Tesselgrid_4 {

template <class F>
class tgScopeExit {
public:
    explicit tgScopeExit(F f) : f(std::move(f)) {}
    ~tgScopeExit()
    {
        if (active) {
            f();
        }
    }
    tgScopeExit(const tgScopeExit&) = delete;
    tgScopeExit& operator=(const tgScopeExit&) = delete;

    // The scope ended as it should: nothing to undo.
    void dismiss() { active = false; }

private:
    F f;
    bool active = true;
};

template <class F>
class tgScopeFail {
public:
    explicit tgScopeFail(F f) : f(std::move(f)), pending(std::uncaught_exceptions()) {}
    ~tgScopeFail()
    {
        if (std::uncaught_exceptions() > pending) {
            f();
        }
    }
    tgScopeFail(const tgScopeFail&) = delete;
    tgScopeFail& operator=(const tgScopeFail&) = delete;

private:
    F f;
    int pending;
};

}  // namespace Tesselgrid_4
