#pragma once

#include "model/ModelError.h"

namespace zv {

// Walks a collection one item at a time.
template <class T>
class Iterator {
public:
    virtual ~Iterator() = default;
    virtual bool hasNext() = 0;
    virtual T* getNext() = 0;
};

// Iterator over any list with count() and a 1-based At()/IndexItem()
// accessor given as `Access`.
template <class List, class T>
class CollectionIterator : public Iterator<T> {
public:
    void Initialize(const List& list)
    {
        m_list = &list;
        m_position = 1;
    }

    bool hasNext() override
    {
        check();
        return m_position <= m_list->count();
    }

    T* getNext() override
    {
        check();
        return itemAt(*m_list, m_position++);
    }

private:
    void check() const
    {
        if (!m_list)
            throw ModelError(kErrObjectState, QStringLiteral("CollectionIterator"),
                             QStringLiteral("初期化されていない状態で呼ばれました"));
    }
    template <class L>
    static auto itemAt(const L& list, int position) -> decltype(list.At(position))
    {
        return list.At(position);
    }
    template <class L>
    static auto itemAt(const L& list, int position) -> decltype(list.IndexItem(position))
    {
        return list.IndexItem(position);
    }

    const List* m_list = nullptr;
    int m_position = 1;
};

} // namespace zv
