#include "ordered_chunks.h"

#include <utility>

namespace kelvarin::cli {

void WritingTurn::Wait()
{
    chunks_.WaitForTurn(sequence_);
}

void WritingTurn::Finish(ChunkRows& rows)
{
    chunks_.Complete(sequence_, rows);
}

OrderedChunks::OrderedChunks(int jobs,
                             const std::function<std::unique_ptr<ChunkWorker>()>& makeWorker)
    : window_(4 * static_cast<uint64_t>(jobs))
{
    for (int job = 0; job < jobs; ++job)
        workers_.push_back(makeWorker());
    if (jobs == 1)
        return;
    try {
        for (const auto& worker : workers_)
            threads_.emplace_back([this, &worker] { Run(*worker); });
    } catch (...) {
        // No destructor runs for a constructor that throws: a thread left
        // joinable would end the process without a word.
        Stop();
        throw;
    }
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
            Work(*workers_.front(), chunk);
        } catch (...) {
            Fail(std::current_exception());
            throw;
        }
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return chunk.sequence < nextToWrite_ + window_ || failure_; });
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
        try {
            Work(worker, chunk);
        } catch (const Stopped&) {
            return;
        } catch (...) {
            Fail(std::current_exception());
            return;
        }
    }
}

void OrderedChunks::Work(ChunkWorker& worker, NumberChunk& chunk)
{
    WritingTurn turn(*this, chunk.sequence);
    worker.Process(chunk, turn);
    Recycle(chunk);
}

void OrderedChunks::WaitForTurn(uint64_t sequence)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return (nextToWrite_ == sequence && !writing_) || failure_; });
    if (failure_)
        throw Stopped{};
}

// Keeps the chunk's output, then writes every finished chunk that is next
// in order, unless another worker is at it: that one then writes this too.
void OrderedChunks::Complete(uint64_t sequence, ChunkRows& rows)
{
    std::unique_lock<std::mutex> lock(mutex_);
    ChunkRows kept;
    if (!spareRows_.empty()) {
        kept = std::move(spareRows_.back());
        spareRows_.pop_back();
    }
    std::swap(kept, rows);
    finished_.emplace(sequence, std::move(kept));
    if (!writing_)
        WriteReady(lock);
}

void OrderedChunks::WriteReady(std::unique_lock<std::mutex>& lock)
{
    writing_ = true;
    while (!finished_.empty() && finished_.begin()->first == nextToWrite_ && !failure_) {
        ChunkRows rows = std::move(finished_.begin()->second);
        finished_.erase(finished_.begin());
        lock.unlock();
        try {
            rows.WriteOut();
        } catch (...) {
            lock.lock();
            writing_ = false;
            throw;
        }
        lock.lock();
        spareRows_.push_back(std::move(rows));
        ++nextToWrite_;
        changed_.notify_all();
    }
    writing_ = false;
    changed_.notify_all();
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
