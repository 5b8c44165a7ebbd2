/*
 * Collects the encoded runs of an index build under a mutex. add() keeps each run's bytes in
 * memory while the budget allows and otherwise appends them to a single unnamed scratch file.
 * finish() orders the runs by sequence number. boundaries() then samples the runs' skip entries to
 * split the key space into parts of similar size. cursors() opens one RunCursor per run over the
 * byte range that can hold keys in [from, bound).
 */
#include "indexbuildrunstore.h"

#include <QCoreApplication>
#include <QDir>

#include "systemerror.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>

RunStore::RunStore(const QString &scratchFolder, std::uint64_t memoryBudget)
    : m_folder(scratchFolder), m_budget(memoryBudget)
{
}

bool RunStore::spill(Run &run, const std::vector<std::uint8_t> &bytes)
{
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>(QDir(m_folder).filePath(QStringLiteral("tamvex-index-runs-XXXXXX.tmp")));
        if (!m_file->open()) {
            m_error = QCoreApplication::translate("IndexBuild", "cannot create a scratch file in '%1': %2").arg(m_folder, systemErrorText(errno));
            return false;
        }
        // Read and written through its handle only: without a name it
        // cannot outlive the process, however the process ends.
        ::unlink(QFile::encodeName(m_file->fileName()).constData());
    }
    // Spilled runs lie back to back in the file; offset records where this one starts, for
    // cursors().
    run.offset = m_spilled;
    run.spilled = true;
    const char *from = reinterpret_cast<const char *>(bytes.data());
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(m_file->handle(), from + done, bytes.size() - done, off_t(m_spilled + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = QCoreApplication::translate("IndexBuild", "cannot write the scratch file in '%1': %2")
                          .arg(m_folder, systemErrorText(n == 0 ? ENOSPC : errno));
            return false;
        }
        done += std::size_t(n);
    }
    // run.size equals bytes.size(), as set by add().
    m_spilled += run.size;
    return true;
}

bool RunStore::add(std::uint64_t sequence, std::uint32_t base, const std::vector<std::uint8_t> &bytes, const std::vector<RunSkip> &skips)
{
    // The run is filled in before the lock is taken, so copying the skips does not hold up other
    // callers.
    Run run;
    run.sequence = sequence;
    run.base = base;
    run.size = bytes.size();
    run.skips = skips;
    const std::lock_guard lock(m_mutex);
    // A first failure sticks: every later add() fails too.
    if (!m_error.isEmpty())
        return false;
    // With no scratch folder every run stays in memory whatever the budget. Otherwise a run that
    // would push the in-memory total past the budget is spilled, and runs kept earlier stay where
    // they are.
    if (!m_folder.isEmpty() && m_inMemory + bytes.size() > m_budget) {
        if (!spill(run, bytes))
            return false;
    } else {
        run.bytes = bytes;
        m_inMemory += bytes.size();
    }
    m_runs.push_back(std::move(run));
    return true;
}

bool RunStore::finish()
{
    // Runs arrive in whatever order add() was called; sorting by sequence gives cursors() a fixed
    // order of runs.
    std::sort(m_runs.begin(), m_runs.end(), [](const Run &a, const Run &b) { return a.sequence < b.sequence; });
    return m_error.isEmpty();
}

std::vector<TextKeys::Key> RunStore::boundaries(std::size_t parts) const
{
    // Skip entries lie about every kSkipBytes: their keys sample the work.
    std::vector<TextKeys::Key> keys;
    for (const Run &run : m_runs)
        for (const RunSkip &skip : run.skips)
            keys.push_back(skip.key);
    std::sort(keys.begin(), keys.end());
    std::vector<TextKeys::Key> out;
    for (std::size_t p = 1; p < parts && !keys.empty(); ++p) {
        // With 10 sampled keys and 4 parts the picks are keys[2], keys[5] and keys[7]. A zero key,
        // or one not above the last pick, is dropped, so fewer than parts - 1 boundaries can come
        // out, and none at all when no run has a skip entry.
        const TextKeys::Key key = keys[keys.size() * p / parts];
        if (key > 0 && (out.empty() || key > out.back()))
            out.push_back(key);
    }
    return out;
}

std::vector<RunCursor> RunStore::cursors(TextKeys::Key from, TextKeys::Key bound, std::size_t bufferBytes) const
{
    std::vector<RunCursor> out;
    out.reserve(m_runs.size());
    for (const Run &run : m_runs) {
        // Start at the last skip entry not past `from`, end at the first
        // one at or past the bound.
        const auto byKey = [](const RunSkip &s, TextKeys::Key k) { return s.key < k; };
        // With skips at keys 100, 200 and 300: from 250 finds 300 and steps back to 200; from 200
        // starts at 200; from 50 lands before the first skip and starts at the run's beginning
        // with previous 0.
        auto first = std::lower_bound(run.skips.begin(), run.skips.end(), from, byKey);
        if (first == run.skips.end() || first->key > from)
            first = first == run.skips.begin() ? run.skips.end() : first - 1;
        const std::uint64_t begin = first == run.skips.end() ? 0 : first->offset;
        const TextKeys::Key previous = first == run.skips.end() ? 0 : first->previous;
        const auto last = std::lower_bound(run.skips.begin(), run.skips.end(), bound, byKey);
        // The first skip at or past the bound marks where reading can stop; the cursor's own bound
        // check ends at any earlier key that already reaches the bound.
        const std::uint64_t end = last == run.skips.end() ? run.size : last->offset;
        // Spilled runs share the scratch file's handle; RunCursor reads it with pread at explicit
        // offsets, so no file position is shared between cursors.
        if (run.spilled)
            out.emplace_back(m_file->handle(), run.offset + begin, end - begin, previous, run.base, bound, bufferBytes);
        else
            out.emplace_back(run.bytes.data() + begin, run.bytes.data() + end, previous, run.base, bound);
    }
    return out;
}
