#include "ordered_chunks.h"

#include <utility>

namespace kelvarin::cli {

void WritingTurn::Wait()
{
    chunks_.WaitForTurn(sequence_);
}

OrderedChunks::OrderedChunks(int jobs,
                             const std::function<std::unique_ptr<ChunkWorker>()>& makeWorker)
    : capacity_(2 * static_cast<std::size_t>(jobs))
{
    for (int job = 0; job < jobs; ++job)
        workers_.push_back(makeWorker());
    if (jobs == 1)
        return;
    for (const auto& worker : workers_)
        threads_.emplace_back([this, &worker] { Run(*worker); });
}

OrderedChunks::~OrderedChunks()
{
    try {
        Finish();
    } catch (...) {
        // Already failing: the error on its way out is the one to report.
        Stop();
    }
}

void OrderedChunks::Submit(NumberChunk chunk)
{
    chunk.sequence = submitted_++;
    if (threads_.empty()) {
        try {
            WritingTurn turn(*this, chunk.sequence);
            workers_.front()->Process(chunk, turn);
            EndTurn(chunk.sequence);
        } catch (...) {
            Fail(std::current_exception());
            throw;
        }
        Recycle(chunk);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < capacity_ || failure_; });
    RethrowFailure();
    waiting_.push_back(std::move(chunk));
    changed_.notify_all();
}

NumberChunk OrderedChunks::Spare()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!spares_.empty()) {
            NumberChunk chunk = std::move(spares_.back());
            spares_.pop_back();
            return chunk;
        }
    }
    NumberChunk chunk;
    chunk.lines.reserve(NumberChunk::kMaxLines);
    chunk.text.reserve(NumberChunk::kMaxTextBytes);
    return chunk;
}

void OrderedChunks::Recycle(NumberChunk& chunk)
{
    chunk.lines.clear();
    chunk.text.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    // A chunk that grew for a line of a megabyte is not kept.
    if (chunk.text.capacity() <= 2 * NumberChunk::kMaxTextBytes)
        spares_.push_back(std::move(chunk));
}

void OrderedChunks::Drain()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return nextToWrite_ == submitted_ || failure_; });
    RethrowFailure();
}

void OrderedChunks::Finish()
{
    Drain();
    Stop();
    std::lock_guard<std::mutex> lock(mutex_);
    RethrowFailure();
}

void OrderedChunks::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable())
            thread.join();
}

void OrderedChunks::Run(ChunkWorker& worker)
{
    for (;;) {
        NumberChunk chunk;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || closed_ || failure_; });
            if (waiting_.empty() || failure_)
                return;
            chunk = std::move(waiting_.front());
            waiting_.pop_front();
        }
        changed_.notify_all();
        try {
            WritingTurn turn(*this, chunk.sequence);
            worker.Process(chunk, turn);
            EndTurn(chunk.sequence);
            Recycle(chunk);
        } catch (const Stopped&) {
            return;
        } catch (...) {
            Fail(std::current_exception());
            return;
        }
    }
}

void OrderedChunks::WaitForTurn(uint64_t sequence)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return nextToWrite_ == sequence || failure_; });
    if (failure_)
        throw Stopped{};
}

// A chunk whose worker never waited for its turn (it wrote nothing) still
// takes it, so that the chunks after it are written after it.
void OrderedChunks::EndTurn(uint64_t sequence)
{
    WaitForTurn(sequence);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        nextToWrite_ = sequence + 1;
    }
    changed_.notify_all();
}

void OrderedChunks::Fail(std::exception_ptr error)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_)
            failure_ = std::move(error);
    }
    changed_.notify_all();
}

void OrderedChunks::RethrowFailure()
{
    if (failure_)
        std::rethrow_exception(failure_);
}

}  // namespace kelvarin::cli
