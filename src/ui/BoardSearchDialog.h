#pragma once

#include "board/BoardSearchSession.h"

#include <QDialog>

class QLabel;

namespace zv {

class BlackboardSearch;

// The search window "黒板検索" of the photo information window: shows the
// photo's blackboard image and lets the user search it anew or delete it.
// The work is BoardSearchSession's; the window only shows its results.
class BoardSearchDialog : public QDialog {
    Q_OBJECT

public:
    BoardSearchDialog(BlackboardSearch& search, const QString& photoPath, const QString& photoFolder,
                      const QString& photoKey, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void search();
    void remove();
    void showImage();

    BoardSearchSession m_session;
    QLabel* m_picture = nullptr;
    QPixmap m_image;
};

} // namespace zv
