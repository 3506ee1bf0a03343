#pragma once

#include <QObject>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Work of the bulk window done on a pool thread, its result handed back to
// an object of the window's thread by a queued signal, so that reading a
// file, sorting or exporting millions of rows never holds up the event
// loop. When that object is gone by then, the result is dropped.
namespace kelvarin::bulk {

class BackgroundRelay final : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void done();
};

// Runs `work` (which must not throw) on a thread of Qt's global pool, then
// `done(result)` on `receiver`'s thread. Both must be copyable.
template <typename Work, typename Done>
void RunInBackground(QObject* receiver, Work work, Done done)
{
    using Result = std::invoke_result_t<Work&>;
    auto result = std::make_shared<std::optional<Result>>();
    auto* relay = new BackgroundRelay;
    QObject::connect(relay, &BackgroundRelay::done, receiver,
                     [result, done = std::move(done)]() mutable { done(std::move(**result)); });
    QObject::connect(relay, &BackgroundRelay::done, relay, &QObject::deleteLater);
    QThreadPool::globalInstance()->start([relay, result, work = std::move(work)]() mutable {
        result->emplace(work());
        Q_EMIT relay->done();
    });
}

}  // namespace kelvarin::bulk
