#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace zv {

// Walks the items a model list owns (a vector of std::unique_ptr<T>) and
// gives the items themselves, not the pointers.
template <class T>
class OwnedItemIterator {
public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    explicit OwnedItemIterator(Base it) : m_it(it) {}
    T& operator*() const { return **m_it; }
    T* operator->() const { return m_it->get(); }
    OwnedItemIterator& operator++()
    {
        ++m_it;
        return *this;
    }
    OwnedItemIterator operator++(int)
    {
        auto before = *this;
        ++m_it;
        return before;
    }
    bool operator==(const OwnedItemIterator& o) const { return m_it == o.m_it; }
    bool operator!=(const OwnedItemIterator& o) const { return m_it != o.m_it; }

private:
    Base m_it;
};

} // namespace zv
