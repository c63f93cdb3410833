#include "print/PrintFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace zv {

namespace printfonts {

QString familyFor(const QString& storedName)
{
    const QString name = storedName.trimmed();
    if (name.contains(QStringLiteral("明朝")) || name.contains(QLatin1String("Mincho"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("Serif"), Qt::CaseInsensitive))
        return Mincho;
    if (name.isEmpty() || name.contains(QStringLiteral("ゴシック"))
        || name.contains(QLatin1String("Gothic"), Qt::CaseInsensitive))
        return Gothic;
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(name, Qt::CaseInsensitive) ? name : Gothic;
}

} // namespace printfonts

QString PrintFont::family() const
{
    return printfonts::familyFor(storedName);
}

QFont PrintFont::twipsFont() const
{
    QFont f(family());
    f.setPixelSize(std::max(1, pointSize) * 20);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // Without shaping every glyph is the font's own glyph of its character:
    // Noto CJK's Latin features would put in variant digits that a PDF's
    // text extraction cannot map back (":No.1" read as ":No.").
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::ForceOutline | QFont::PreferNoShaping));
    return f;
}

TwipsMetrics::TwipsMetrics(const PrintFont& font) : m_font(font.twipsFont()), m_metrics(m_font)
{
}

} // namespace zv
