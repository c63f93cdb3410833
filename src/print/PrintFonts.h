#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace zv {

// A font of the print as stored in the style ("ＭＳ ゴシック", 10 pt) and the
// face that draws it. Gothic names are drawn with Noto Sans CJK JP, Mincho
// names with Noto Serif CJK JP, alike in the preview, PDF, printer and
// .docx; another installed face is drawn as itself.
struct PrintFont {
    QString storedName;
    int pointSize = 10;
    bool bold = false;
    bool italic = false;

    // The face that draws the stored name.
    QString family() const;
    // The font sized in twips (1 pt = 20 twips) for painters whose unit is
    // the twip; the same on every device.
    QFont twipsFont() const;
    bool operator==(const PrintFont&) const = default;
};

namespace printfonts {
inline const QString Gothic = QStringLiteral("Noto Sans CJK JP");
inline const QString Mincho = QStringLiteral("Noto Serif CJK JP");
// The face of a stored font name.
QString familyFor(const QString& storedName);
} // namespace printfonts

// Measures texts of one print font in twips.
class TwipsMetrics {
public:
    explicit TwipsMetrics(const PrintFont& font);
    double width(const QString& text) const { return m_metrics.horizontalAdvance(text); }
    // The printed height of a line ("A").
    double lineHeight() const { return m_metrics.height(); }
    double ascent() const { return m_metrics.ascent(); }
    const QFont& font() const { return m_font; }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace zv
