#pragma once

#include <QString>
#include <stdexcept>

namespace zv {

// An operation of a model object was called in a state that does not allow it.
// Callers treat it as a programming error; it carries the classic error number
// and source so that a report can show them.
class ModelError : public std::runtime_error {
public:
    ModelError(int number, const QString& source, const QString& description)
        : std::runtime_error(description.toStdString()),
          m_number(number), m_source(source), m_description(description) {}

    int number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

// Error number of calls made in the wrong object state.
inline constexpr int kErrObjectState = 445;

} // namespace zv
