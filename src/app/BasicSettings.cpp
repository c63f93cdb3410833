/*
 * Edits two user settings through a working copy: open() fills the members, the setters change
 * them, and apply() bounds the number and writes both back. Numbers are read leniently from the
 * front of the text, both when loading and when leaving the field.
 */
#include "app/BasicSettings.h"

#include "app/AppState.h"
#include "platform/Interaction.h"

#include <QRegularExpression>

namespace zv {
namespace {

// The leading whole number of the text; `ok` false when there is none.
long long leadingNumber(const QString& text, bool* ok)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = re.match(text);
    *ok = m.hasMatch();
    if (!*ok)
        return 0;
    bool conv = false;
    const long long v = m.captured(1).toLongLong(&conv);
    // The digits overflow long long, so a value just outside the matching bound stands in: -1 is
    // later raised to 1, and 31 lowered to 30.
    if (!conv) // too many digits
        return m.captured(1).startsWith(QLatin1Char('-')) ? -1 : BasicSettings::kMaxGenerations + 1;
    return v;
}

} // namespace

void BasicSettings::open()
{
    const AppState& s = appState();
    bool ok = false;
    const long long n = leadingNumber(s.settings.value(UserSettings::BackUp), &ok);
    // Text without a leading number is shown as stored; leaveGenerations turns it into 1 later.
    m_generations = ok ? QString::number(n) : s.settings.value(UserSettings::BackUp);
    bool zeroOk = false;
    const long long jump = leadingNumber(s.settings.value(UserSettings::ErrCheck), &zeroOk);
    m_tableForm = zeroOk && jump != 0;
}

bool BasicSettings::leaveGenerations()
{
    bool ok = false;
    const long long n = leadingNumber(m_generations, &ok);
    if (ok && n > kMaxGenerations) {
        showMessage(QStringLiteral("確認"), QStringLiteral("最大値30を超えています。自動的に30にします。"),
                    MessageIcon::Warning);
        m_generations = QStringLiteral("30");
        return false;
    }
    if (!ok || n < kMinGenerations) {
        showMessage(QStringLiteral("確認"), QStringLiteral("最小値1を下回っています。自動的に1にします。"),
                    MessageIcon::Warning);
        m_generations = QStringLiteral("1");
        return false;
    }
    const QString normal = QString::number(n);
    // Compared as text, so "07" becomes "7" and "12abc" becomes "12", both returning false without
    // a warning.
    const bool unchanged = normal == m_generations;
    m_generations = normal;
    return unchanged;
}

bool BasicSettings::apply()
{
    // The result is ignored on purpose: after the call the field holds a number from 1 to 30,
    // whether or not it was corrected.
    leaveGenerations();
    AppState& s = appState();
    s.settings.setValue(UserSettings::BackUp, m_generations);
    s.settings.setValue(UserSettings::ErrCheck, m_tableForm ? QStringLiteral("1") : QStringLiteral("0"));
    if (!s.settings.save()) {
        showMessage(QStringLiteral("確認"), QStringLiteral(" ﾚｼﾞｽﾄﾘの異常です。(system)"), MessageIcon::Warning);
        return false;
    }
    showMessage(QStringLiteral("設定完了"), QStringLiteral("設定しました"), MessageIcon::Information);
    return true;
}

} // namespace zv
