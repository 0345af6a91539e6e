// A pointer to something built on first use that threads may read while
// one of them builds and publishes it: whoever sees the pointer sees the
// finished object. Reads and writes look like those of a plain pointer.
#pragma once

#include <atomic>

namespace Tesselgrid_4 {

template <class T>
class tgPublishedPtr {
public:
    constexpr tgPublishedPtr(T* p = nullptr) noexcept : ptr(p) {}
    tgPublishedPtr(const tgPublishedPtr&) = delete;
    tgPublishedPtr& operator=(const tgPublishedPtr&) = delete;

    tgPublishedPtr& operator=(T* p) noexcept
    {
        ptr.store(p, std::memory_order_release);
        return *this;
    }
    operator T*() const noexcept { return ptr.load(std::memory_order_acquire); }
    T* operator->() const noexcept { return ptr.load(std::memory_order_acquire); }
    T* get() const noexcept { return ptr.load(std::memory_order_acquire); }

private:
    std::atomic<T*> ptr;
};

}  // namespace Tesselgrid_4

