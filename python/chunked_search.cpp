#include "chunked_search.h"

#include "search_worker.h"

#include <sched.h>

#include <algorithm>
#include <array>

namespace py = pybind11;

namespace kelvarin::python {
namespace {

// Enough numbers for the GIL's hand-overs to cost nothing beside the
// searches, few enough that their objects stay in cache until their rows
// are made.
constexpr std::size_t kChunkSize = 4096;

// How many items ahead the reader asks for an object: the objects of a
// Series lie wherever they were made, and reading one the processor has
// not fetched yet waits for memory.
constexpr std::size_t kPrefetchDistance = 8;

void ReadChunk(const NumberItems& items, std::size_t first, std::size_t end, bool missingAllowed,
               ChunkTexts& texts, std::vector<std::size_t>& ends)
{
    texts.bytes.clear();
    texts.missing.clear();
    texts.items.clear();
    ends.clear();
    for (std::size_t i = first; i < end; ++i) {
        if (i + kPrefetchDistance < items.Size())
            __builtin_prefetch(items.Item(i + kPrefetchDistance));
        bool missing = false;
        texts.bytes.append(items.TextOf(i, missingAllowed, missing));
        texts.missing.push_back(missing ? 1 : 0);
        texts.items.push_back(py::reinterpret_borrow<py::object>(items.Item(i)));
        ends.push_back(texts.bytes.size());
    }
    // Views only once the bytes have stopped moving.
    texts.views.clear();
    std::size_t begin = 0;
    for (const std::size_t textEnd : ends) {
        texts.views.push_back(std::string_view(texts.bytes).substr(begin, textEnd - begin));
        begin = textEnd;
    }
}

// A chunk as it goes through: read, searched, handed on.
struct Chunk {
    std::size_t first = 0;
    ChunkTexts texts;
    std::vector<std::size_t> ends;
    BatchAnswers answers;
};

class ChunkSearch final {
public:
    ChunkSearch(const LocationTable& table, const NumberItems& items, SearchOptions options,
                bool missingAllowed)
        : table_(table), items_(items), options_(options), missingAllowed_(missingAllowed)
    {
    }

    void Read(Chunk& chunk, std::size_t first) const
    {
        chunk.first = first;
        ReadChunk(items_, first, std::min(items_.Size(), first + kChunkSize), missingAllowed_,
                  chunk.texts, chunk.ends);
    }

    // Without the GIL: the chunk's own texts and the table, no Python object.
    void Search(Chunk& chunk) const
    {
        SearchBatch(table_, chunk.texts.views, options_.autoAdjust, options_.lenient,
                    chunk.answers);
    }

private:
    const LocationTable& table_;
    const NumberItems& items_;
    SearchOptions options_;
    bool missingAllowed_;
};

// With one processor, or one chunk, the search runs in the caller's thread.
void SearchInTurn(const ChunkSearch& search, std::size_t count, const ChunkHandler& onChunk)
{
    Chunk chunk;
    for (std::size_t first = 0; first < count; first += kChunkSize) {
        search.Read(chunk, first);
        {
            const py::gil_scoped_release release;
            search.Search(chunk);
        }
        onChunk(chunk.first, chunk.texts, chunk.answers);
    }
}

// Otherwise a worker searches chunk k + 1 while the caller hands chunk k on,
// which makes Python objects and so needs the GIL: the searches cost next to
// nothing beside them then.
void SearchAlongside(const ChunkSearch& search, std::size_t count, const ChunkHandler& onChunk)
{
    std::array<Chunk, 2> chunks;
    // After the chunks: it waits for its job before they go.
    SearchWorker worker;
    search.Read(chunks[0], 0);
    worker.Start([&] { search.Search(chunks[0]); });
    for (std::size_t k = 0; k * kChunkSize < count; ++k) {
        Chunk& current = chunks[k % 2];
        Chunk& next = chunks[(k + 1) % 2];
        const bool more = (k + 1) * kChunkSize < count;
        if (more)
            search.Read(next, (k + 1) * kChunkSize);
        {
            const py::gil_scoped_release release;
            worker.Wait();
        }
        if (more)
            worker.Start([&search, &next] { search.Search(next); });
        onChunk(current.first, current.texts, current.answers);
    }
}

// Whether this process may run on more than one processor now: on one,
// a worker would only take turns with the caller.
bool SeveralProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1;
}

}  // namespace

void SearchInChunks(const LocationTable& table, const NumberItems& items, SearchOptions options,
                    bool missingAllowed, const ChunkHandler& onChunk)
{
    const ChunkSearch search(table, items, options, missingAllowed);
    if (items.Size() > kChunkSize && SeveralProcessors())
        SearchAlongside(search, items.Size(), onChunk);
    else
        SearchInTurn(search, items.Size(), onChunk);
}

}  // namespace kelvarin::python
