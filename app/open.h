#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm2;
}

namespace kelvarin {

// The splash window shown while the main window is built: the picture with
// the version label over it, borderless, centred and on top.
class TForm2 final : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;
    Q_DISABLE_COPY_MOVE(TForm2)

private:
    std::unique_ptr<Ui::TForm2> ui;
};

}  // namespace kelvarin
