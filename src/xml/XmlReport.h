#pragma once

#include "xml/XmlHelpers.h"

#include <QString>

namespace zv::xmlreport {

// error text + " " + number + " (" + routine + ")"
QString failureText(const QString& description, XmlErrorCode code, const QString& routine);

// Shows a routine's failure (error icon, no title unless given).
void show(const QString& text, const QString& title = QString());

} // namespace zv::xmlreport
