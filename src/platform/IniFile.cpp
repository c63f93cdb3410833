/*
 * Wraps each call in its own IniDocument, so no state is kept between calls. Reads go through load
 * and treat a file that cannot be read as empty. Changes go through loadForChange, edit the
 * document in memory and then save it, stopping at the first failure so that a rejected edit is
 * never written.
 */
#include "platform/IniFile.h"

namespace zv {
namespace {

bool save(const IniDocument& doc, const QString& path, QString* error)
{
    // `error` is written only on failure, so a caller should test the returned bool.
    const files::WriteResult r = doc.save(path);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace

QString IniFile::readString(const QString& path, const QString& section, const QString& key,
                            const QString& defaultValue)
{
    // With no file the document is empty, so value() still trims and cuts the default.
    return IniDocument::load(path).value(section, key, defaultValue);
}

int IniFile::readInt(const QString& path, const QString& section, const QString& key,
                     int defaultValue)
{
    return IniDocument::load(path).intValue(section, key, defaultValue);
}

bool IniFile::writeString(const QString& path, const QString& section, const QString& key,
                          const QString& value, QString* error)
{
    IniDocument doc;
    if (!IniDocument::loadForChange(path, &doc, error))
        return false;
    if (!doc.setValue(section, key, value, error))
        return false;
    return save(doc, path, error);
}

bool IniFile::deleteKey(const QString& path, const QString& section, const QString& key,
                        QString* error)
{
    IniDocument doc;
    if (!IniDocument::loadForChange(path, &doc, error))
        return false;
    // Nothing to remove counts as success and skips the save, so the file is neither rewritten nor
    // created.
    if (!doc.removeKey(section, key))
        return true;
    return save(doc, path, error);
}

bool IniFile::deleteSection(const QString& path, const QString& section, QString* error)
{
    IniDocument doc;
    if (!IniDocument::loadForChange(path, &doc, error))
        return false;
    if (!doc.removeSection(section))
        return true;
    return save(doc, path, error);
}

QStringList IniFile::sectionNames(const QString& path)
{
    return IniDocument::load(path).sectionNames();
}

QStringList IniFile::keyNames(const QString& path, const QString& section)
{
    return IniDocument::load(path).keyNames(section);
}

IniEntries IniFile::readSection(const QString& path, const QString& section)
{
    return IniDocument::load(path).entries(section);
}

} // namespace zv
