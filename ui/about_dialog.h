#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

namespace kelvarin {

// The about box: product name, version and the data disclaimer. Created
// hidden at start-up, after the main window, and kept; each showing presents
// the same window.
class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;
    Q_DISABLE_COPY_MOVE(AboutDialog)

    // Centres the box on the screen the first time it is shown; later
    // showings leave it where it was last closed or dragged.
    void setVisible(bool visible) override;

protected:
    // Escape does not close the box: it has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    // Enter closes the box only without Shift, Ctrl or Alt.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveToScreenCentre();

    std::unique_ptr<Ui::AboutDialog> ui;
    bool placed_ = false;
};

}  // namespace kelvarin
