#include "about.h"

#include "ui_about.h"

namespace kelvarin {
namespace {

TAboutBox* programAboutBox = nullptr;

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
}

TAboutBox::~TAboutBox()
{
    if (programAboutBox == this)
        programAboutBox = nullptr;
}

TAboutBox* AboutBox()
{
    return programAboutBox;
}

void SetAboutBox(TAboutBox* aboutBox)
{
    programAboutBox = aboutBox;
}

}  // namespace kelvarin
