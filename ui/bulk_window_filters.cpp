/*
 * Holds the filter widgets and turns them into a RowFilter. Each change of the outcome, province,
 * city or carrier combos emits changed at once. Typing emits it only after a pause. Choosing a
 * province empties the city combo first, so a stale city is never part of a filter. OfferNames
 * refills the name combos from counts without losing what is chosen. Reset returns everything to
 * "all" without emitting anything.
 */
#include "bulk_window_filters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kelvarin::bulk {
namespace {

// Long enough that typing a number does not filter millions of rows at
// every digit.
constexpr int kSearchPauseMilliseconds = 300;

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ChosenName(const QComboBox* combo)
{
    // Reads the item's data, not its text: the "any" item holds an empty string, so choosing it
    // gives "".
    return combo->currentData().toString().toStdString();
}

// Refills `combo` with "any" and `names`, unless they are what it holds.
void Offer(QComboBox* combo, const QString& any, const std::vector<NameCount>& names)
{
    QStringList offered;
    for (const NameCount& name : names)
        if (!name.name.empty())
            offered << FromUtf8(name.name);
    QStringList held;
    // Item 0 is the "any" item, so the names held start at 1.
    for (int i = 1; i < combo->count(); ++i)
        held << combo->itemData(i).toString();
    // When a cleared combo is offered no names, both lists are empty, but a count of 0 still
    // forces a refill that puts back the "any" item.
    if (offered == held && combo->count() > 0)
        return;
    const QSignalBlocker quiet(combo);
    // Read before clear(), which discards it.
    const QString chosen = combo->currentData().toString();
    combo->clear();
    combo->addItem(any, QString());
    for (const QString& name : offered)
        combo->addItem(name, name);
    // A name chosen stays offered, though no row has it yet.
    if (!chosen.isEmpty() && combo->findData(chosen) < 0)
        combo->addItem(chosen, chosen);
    // When findData gives -1, the index falls back to 0, the "any" item.
    combo->setCurrentIndex(std::max(0, combo->findData(chosen)));
}

}  // namespace

BulkFilterControls::BulkFilterControls(const FilterWidgets& widgets, QObject* parent)
    : QObject(parent), widgets_(widgets)
{
    // The item order is the one Filter casts to RowFilter::Outcome.
    widgets_.outcome->addItems({QStringLiteral("全部结果"), QStringLiteral("找到"),
                                QStringLiteral("未找到"), QStringLiteral("无效")});
    // Called before any connection, so filling the combos here emits nothing.
    Reset();
    searchPause_.setSingleShot(true);
    searchPause_.setInterval(kSearchPauseMilliseconds);
    const auto tell = [this] { Q_EMIT changed(); };
    connect(&searchPause_, &QTimer::timeout, this, tell);
    // Each keystroke restarts the single-shot pause, so changed fires once, 300 ms after the last
    // one.
    connect(widgets_.search, &QLineEdit::textChanged, &searchPause_, qOverload<>(&QTimer::start));
    connect(widgets_.outcome, &QComboBox::currentIndexChanged, this, tell);
    connect(widgets_.city, &QComboBox::currentIndexChanged, this, tell);
    connect(widgets_.carrier, &QComboBox::currentIndexChanged, this, tell);
    // Another province's cities: the city chosen no longer applies.
    connect(widgets_.province, &QComboBox::currentIndexChanged, this, [this, tell] {
        {
            // The blocker keeps the city combo's own index change from emitting a second changed.
            const QSignalBlocker quiet(widgets_.city);
            widgets_.city->clear();
            Offer(widgets_.city, QStringLiteral("全部城市"), {});
        }
        tell();
    });
}

void BulkFilterControls::OfferNames(const BulkCounts& counts)
{
    Offer(widgets_.province, QStringLiteral("全部省份"), counts.byProvince);
    Offer(widgets_.city, QStringLiteral("全部城市"), counts.byCity);
    Offer(widgets_.carrier, QStringLiteral("全部运营商"), counts.byCarrier);
}

RowFilter BulkFilterControls::Filter() const
{
    RowFilter filter;
    filter.outcome = static_cast<RowFilter::Outcome>(widgets_.outcome->currentIndex());
    filter.province = ChosenName(widgets_.province);
    filter.city = ChosenName(widgets_.city);
    filter.carrier = ChosenName(widgets_.carrier);
    // Surrounding spaces are trimmed, so a search of only spaces is empty.
    filter.search = widgets_.search->text().trimmed();
    return filter;
}

std::string BulkFilterControls::Province() const
{
    return ChosenName(widgets_.province);
}

void BulkFilterControls::Reset()
{
    // A pending search pause is stopped, so an old search does not fire after the reset.
    searchPause_.stop();
    for (QComboBox* combo : {widgets_.province, widgets_.city, widgets_.carrier}) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
    Offer(widgets_.province, QStringLiteral("全部省份"), {});
    Offer(widgets_.city, QStringLiteral("全部城市"), {});
    Offer(widgets_.carrier, QStringLiteral("全部运营商"), {});
    // The blockers keep the whole reset silent, so the window applies no filter while replacing
    // its model.
    const QSignalBlocker quietOutcome(widgets_.outcome);
    widgets_.outcome->setCurrentIndex(0);
    const QSignalBlocker quietSearch(widgets_.search);
    widgets_.search->clear();
}

void BulkFilterControls::SetEnabled(bool enabled)
{
    for (QWidget* widget :
         {static_cast<QWidget*>(widgets_.outcome), static_cast<QWidget*>(widgets_.province),
          static_cast<QWidget*>(widgets_.city), static_cast<QWidget*>(widgets_.carrier),
          static_cast<QWidget*>(widgets_.search)})
        widget->setEnabled(enabled);
}

}  // namespace kelvarin::bulk
