#pragma once

// The closed components the delivery data check and the management index
// data call: the photo authenticity checker and the external index editor.
// Each has a default that reports itself unavailable, the way a failed start
// of the component is reported.

#include <QString>
#include <QStringList>

namespace zv {

class AuthenticityChecker {
public:
    virtual ~AuthenticityChecker() = default;
    // Starts the component; false with `error` set when it cannot run.
    virtual bool start(QString* error) = 0;
    // The verdict on a JPEG file as "code:detail" ("1:..." passes).
    virtual QString check(const QString& jpegPath) = 0;
};

class UnavailableAuthenticityChecker : public AuthenticityChecker {
public:
    bool start(QString* error) override;
    QString check(const QString& jpegPath) override;
};

AuthenticityChecker& authenticityChecker();
// Installs a checker (not owned); nullptr puts the default back. Returns the previous one.
AuthenticityChecker* setAuthenticityChecker(AuthenticityChecker* checker);

// The message of a failed start of the authenticity checker.
QString authenticityUnavailableText(const QString& reason);

// The management index data editor: a separate program that edits
// "IndexData.xml" in place and returns.
class IndexEditor {
public:
    virtual ~IndexEditor() = default;
    virtual bool available() const = 0;
    // Edits the file in place and returns when done; false with `error` set
    // when it could not run.
    virtual bool edit(const QString& indexDataPath, const QStringList& arguments, QString* error) = 0;
};

class UnavailableIndexEditor : public IndexEditor {
public:
    bool available() const override { return false; }
    bool edit(const QString& indexDataPath, const QStringList& arguments, QString* error) override;
};

IndexEditor& indexEditor();
IndexEditor* setIndexEditor(IndexEditor* editor);

} // namespace zv
