/*
 * Keeps one list of photo keys for the process and signals each replacement, identical or not.
 */
#include "editing/PhotoClipboard.h"

namespace zv {

PhotoClipboard& PhotoClipboard::instance()
{
    static PhotoClipboard* clipboard = new PhotoClipboard;
    return *clipboard;
}

void PhotoClipboard::setKeys(const QStringList& keys)
{
    m_keys = keys;
    emit changed();
}

} // namespace zv
