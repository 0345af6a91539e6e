#pragma once

namespace tgCommon {

// A counted reference to a component: taking or copying a pointer adds a
// reference, reassignment and destruction give it back. Results that carry a
// reference for the caller are delivered in one.
template <class I>
class SPtr {
public:
    SPtr() : m_ptr(nullptr) {}
    SPtr(I* ptr) : m_ptr(ptr) { addRef(); }
    SPtr(const SPtr& other) : m_ptr(other.m_ptr) { addRef(); }
    SPtr(SPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    ~SPtr() { releaseRef(); }

    SPtr& operator=(I* ptr)
    {
        if (ptr)
            ptr->addRef();
        releaseRef();
        m_ptr = ptr;
        return *this;
    }
    SPtr& operator=(const SPtr& other) { return *this = other.m_ptr; }
    SPtr& operator=(SPtr&& other) noexcept
    {
        if (this != &other) {
            releaseRef();
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
        }
        return *this;
    }

    I* get() const { return m_ptr; }
    I* operator->() const { return m_ptr; }
    I& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    void addRef()
    {
        if (m_ptr)
            m_ptr->addRef();
    }
    void releaseRef()
    {
        if (m_ptr)
            m_ptr->release();
    }

    I* m_ptr;
};

}  // namespace tgCommon
