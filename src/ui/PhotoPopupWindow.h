#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace zv::ui {

// The floating photo window of the photo list ("写真窓"): the image of the
// photo in the active row with its "写真ファイル日本語名" and "写真タイトル",
// in a small window of its own that never takes the focus from the table.
class PhotoPopupWindow : public QWidget {
public:
    explicit PhotoPopupWindow(QWidget* parent);

    // Shows the image (decoded at the window's size) and the two texts.
    void showPhoto(const QString& imagePath, const QString& japaneseName, const QString& title);
    // The image shown last (empty when none).
    const QString& shownPath() const { return m_path; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_image = nullptr;
    QLabel* m_caption = nullptr;
    QString m_path;
};

} // namespace zv::ui
