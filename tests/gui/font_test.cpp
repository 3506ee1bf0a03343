// The faces the windows draw with, whichever of the CJK fonts the package
// allows the system has: run with the whole suite, and again with fontconfig
// shown one CJK family only (with_one_cjk_family.sh).
#include "main_window_fixture.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTextLayout>

namespace kelvarin::testing {
namespace {

using Fonts = MainWindowTest;

// The faces that draw `text` in `font`, each once.
QStringList FacesDrawing(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    faces.removeDuplicates();
    return faces;
}

// A face without digits of its own leaves them to the system's default
// face, a serif that clashes with the Chinese around them.
TEST_F(Fonts, DigitsAndLettersAreDrawnInTheFaceOfTheChineseAroundThem)
{
    CreateMainWindow();
    const struct {
        const char* widget;
        QString text;
    } cases[] = {
        {"resultsView", QStringLiteral("您所查的号码是：075512345678")},
        {"productNameLabel", QStringLiteral("Orvane系列软件 Kelvarin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget);
        const auto* widget = window_->findChild<QWidget*>(QString::fromLatin1(c.widget));
        ASSERT_NE(widget, nullptr);
        const QStringList faces = FacesDrawing(c.text, widget->font());
        EXPECT_EQ(faces.size(), 1) << faces.join(u',').toStdString();
    }
}

// Where the designed Sylfaen is missing, the fallback must still show every
// 12-digit number whole in the 169 x 38 box. Had the text scrolled to keep
// the caret after it in view, the caret would stand short of the text's
// full width from where an empty box puts it.
TEST_F(Fonts, EveryTwelveDigitNumberFitsTheEntryBox)
{
    CreateMainWindow();
    QLineEdit* box = NumberBox();
    const auto caret = [box] {
        box->repaint();  // the line edit scrolls its text as it paints
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    box->clear();
    const int textStart = caret().left();
    const QFontMetrics metrics(box->font());
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString number(12, QLatin1Char(digit));
        box->setText(number);
        const QRect after = caret();
        EXPECT_NEAR(after.left() - textStart, metrics.horizontalAdvance(number), 1) << digit;
        // Across, the caret stays inside the frame; up and down it is as tall
        // as the face's line, which may be taller than the box: the digits'
        // own ink must fit.
        EXPECT_GE(after.left(), 1) << digit;
        EXPECT_LE(after.right(), box->width() - 2) << digit;
        EXPECT_LE(metrics.tightBoundingRect(number).height(), box->height() - 2) << digit;
    }
    EXPECT_EQ(box->size(), QSize(169, 38));
}

}  // namespace
}  // namespace kelvarin::testing
