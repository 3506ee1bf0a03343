#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

namespace kelvarin {

// The about box: product name, version and the data disclaimer. Created
// hidden at start-up and shown modally on demand.
class TAboutBox final : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;
    Q_DISABLE_COPY_MOVE(TAboutBox)

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

// The program-wide about box (not owned); null until start-up registers it.
TAboutBox* AboutBox();
void SetAboutBox(TAboutBox* aboutBox);

}  // namespace kelvarin
