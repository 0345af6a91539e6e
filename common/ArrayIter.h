// An iterator component over an array that grows as elements are added. The
// array holds counted references (Holder, an SPtr of the element interface);
// next() hands each element out with one reference for the caller. Made with
// count 0 like every PlugInBase component: the creator takes the first
// reference.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "PlugInBase.h"

namespace tgCommon {

template <class Iter, class Holder>
class ArrayIter : public PlugInBase<Iter> {
public:
    typedef decltype(std::declval<Holder>().get()) Element;

    explicit ArrayIter(unsigned capacity = 4) : m_pos(0) { m_items.reserve(capacity); }

    // Appends element and takes a reference on it.
    void add(Element element) { m_items.push_back(Holder(element)); }
    size_t size() const { return m_items.size(); }

    bool next(Element& out) override
    {
        if (m_pos >= m_items.size()) {
            out = nullptr;
            return false;
        }
        out = m_items[m_pos++].get();
        if (out)
            out->addRef();
        return true;
    }
    void reset() override { m_pos = 0; }

private:
    std::vector<Holder> m_items;
    size_t m_pos;
};

}  // namespace tgCommon
