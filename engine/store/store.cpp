#include "engine/store/store.h"

#include "engine/store/store_file.h"
#include "engine/store/store_format.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace vorgo {

namespace fs = std::filesystem;

namespace {

template <typename Entries> auto lowerBound(Entries& entries, std::string_view key) {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const auto& entry, std::string_view k) { return entry.first < k; });
}

// The entry for `key`, or null.
template <typename Entries> auto* findEntry(Entries& entries, std::string_view key) {
    auto it = lowerBound(entries, key);
    return it != entries.end() && it->first == key ? &*it : nullptr;
}

} // namespace

// The writer thread. The main thread hands over whole snapshots; the thread encodes and writes
// the newest one. A snapshot not yet picked up is simply replaced: it holds nothing the newer
// one lacks, so skipping it never puts an older state on disk after a newer one.
class Store::Writer {
  public:
    explicit Writer(fs::path file) : file_(std::move(file)), thread_([this] { run(); }) {}

    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void submit(StoreEntries snapshot) {
        std::optional<StoreEntries> incoming(std::move(snapshot));
        bool wasEmpty;
        {
            std::lock_guard lock(mutex_);
            wasEmpty = !pending_.has_value();
            pending_.swap(incoming); // a replaced snapshot is freed after the lock is let go
            ++submitted_;
        }
        // A snapshot already waiting means the thread has been woken for it and will look again.
        if (wasEmpty) wake_.notify_one();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return written_ == submitted_; });
    }

    std::optional<std::string> lastError() const {
        std::lock_guard lock(mutex_);
        return lastError_;
    }

  private:
    // How long a failed write waits before it is tried again, unless a newer snapshot comes.
    static constexpr std::chrono::milliseconds kRetryDelay{1000};

    void run() {
        std::unique_lock lock(mutex_);
        std::string unwritten; // the newest snapshot, when writing it failed
        bool failed = false;
        for (;;) {
            auto due = [this] { return pending_.has_value() || stopping_; };
            if (failed)
                wake_.wait_for(lock, kRetryDelay, due);
            else
                wake_.wait(lock, due);
            std::string bytes;
            uint64_t upTo = written_;
            if (pending_) {
                StoreEntries snapshot = std::move(*pending_);
                pending_.reset();
                upTo = submitted_;
                lock.unlock();
                bytes = encodeStoreFile(snapshot);
                snapshot = {};
            } else if (failed) {
                // The disk refused it before: try the same bytes again (and once more when stopping).
                bytes = std::move(unwritten);
                lock.unlock();
            } else {
                return; // stopping, and everything is written
            }
            std::optional<std::string> error = write(bytes);

            lock.lock();
            failed = error.has_value();
            unwritten = failed ? std::move(bytes) : std::string();
            lastError_ = std::move(error);
            written_ = upTo;
            idle_.notify_all();
            if (stopping_ && !pending_) return; // a last try was made for what failed
        }
    }

    std::optional<std::string> write(const std::string& bytes) {
        // The folder may have gone, or never have been made: make it again first.
        std::error_code ec;
        fs::create_directories(file_.parent_path(), ec);
        return replaceFileAtomically(file_, bytes);
    }

    const fs::path file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_; // a snapshot is pending, or stopping_
    std::condition_variable idle_; // written_ moved on
    std::optional<StoreEntries> pending_;
    uint64_t submitted_ = 0; // snapshots handed over so far
    uint64_t written_ = 0;   // snapshots dealt with, counting those skipped
    bool stopping_ = false;
    std::optional<std::string> lastError_;
    std::thread thread_; // last: starts once everything above exists
};

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "vorgo";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "vorgo";
    return fs::path(".local") / "share" / "vorgo";
}

std::unique_ptr<Store> Store::inMemory() {
    return std::unique_ptr<Store>(new Store(nullptr));
}

fs::path Store::filePathIn(const fs::path& dir) {
    return dir / kFileName;
}

std::unique_ptr<Store> Store::openFile(const fs::path& dir, std::string* notice) {
    auto tell = [notice](const std::string& line) {
        if (notice)
            *notice = line;
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    };
    if (notice) notice->clear();

    std::error_code ec;
    const fs::path file = filePathIn(dir);
    fs::create_directories(dir, ec);
    if (ec) {
        // Nothing there to protect: keep the settings in memory and write them once the
        // folder can be made.
        tell("Cannot create the settings folder " + dir.string() + " (" + ec.message() +
             "); the settings are kept in memory and saved as soon as it can be made.");
        return std::unique_ptr<Store>(new Store(std::make_unique<Writer>(file)));
    }
    // Left by a writer that was killed mid-write; never part of the settings.
    fs::remove(tempPathFor(file), ec);

    FileRead read = readWholeFile(file);
    std::optional<StoreEntries> entries;
    std::string problem = read.error;
    if (read.status == FileRead::Status::Missing)
        entries.emplace();
    else if (read.status == FileRead::Status::Read)
        entries = decodeStoreFile(read.bytes, &problem);

    if (!entries) {
        std::string why;
        std::optional<fs::path> aside = moveAside(file, &why);
        if (!aside) {
            // Writing now would destroy the only copy of whatever is in there.
            tell("Stored settings " + file.string() + " cannot be used (" + problem +
                 ") and cannot be moved aside (" + why +
                 "); starting with empty settings that will not be saved this session.");
            return inMemory();
        }
        tell("Stored settings " + file.string() + " could not be used (" + problem + "); moved them to " +
             aside->string() + " and started with empty settings.");
        entries.emplace();
    }
    std::unique_ptr<Store> store(new Store(std::make_unique<Writer>(file)));
    store->entries_ = std::move(*entries);
    return store;
}

Store::Store(std::unique_ptr<Writer> writer) : writer_(std::move(writer)) {}

Store::~Store() {
    if (dirty_ && writer_) writer_->submit(entries_);
    // The writer's destructor drains what is pending before it joins.
}

bool Store::hasKey(std::string_view key) const {
    return findEntry(entries_, key) != nullptr;
}

int32_t Store::getInt(std::string_view key, int32_t fallback) const {
    const auto* e = findEntry(entries_, key);
    return e && e->second.kind == StoreValue::Kind::Int ? e->second.i : fallback;
}

float Store::getFloat(std::string_view key, float fallback) const {
    const auto* e = findEntry(entries_, key);
    return e && e->second.kind == StoreValue::Kind::Float ? e->second.f : fallback;
}

void Store::put(std::string_view key, StoreValue v) {
    auto it = lowerBound(entries_, key);
    if (it != entries_.end() && it->first == key)
        it->second = v;
    else
        entries_.emplace(it, std::string(key), v);
    dirty_ = true;
}

void Store::setInt(std::string_view key, int32_t v) {
    put(key, StoreValue::ofInt(v));
    notify(StoreEvent::Kind::SetInt, key, StoreValue::ofInt(v));
}

void Store::setFloat(std::string_view key, float v) {
    put(key, StoreValue::ofFloat(v));
    notify(StoreEvent::Kind::SetFloat, key, StoreValue::ofFloat(v));
}

void Store::deleteKey(std::string_view key) {
    auto it = lowerBound(entries_, key);
    if (it != entries_.end() && it->first == key) {
        entries_.erase(it);
        dirty_ = true;
    }
    notify(StoreEvent::Kind::DeleteKey, key, {});
}

void Store::deleteAll() {
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
    notify(StoreEvent::Kind::DeleteAll, {}, {});
}

void Store::flush() {
    // Always hand over, even unchanged: it retries a write that failed and creates the file.
    if (writer_) writer_->submit(entries_);
    dirty_ = false;
    notify(StoreEvent::Kind::Flush, {}, {});
}

void Store::waitIdle() {
    if (writer_) writer_->waitIdle();
}

std::optional<std::string> Store::lastWriteError() const {
    return writer_ ? writer_->lastError() : std::nullopt;
}

StoreEntries Store::entries() const {
    return entries_;
}

void Store::setObserver(std::function<void(const StoreEvent&)> fn) {
    observer_ = std::move(fn);
}

void Store::notify(StoreEvent::Kind kind, std::string_view key, StoreValue v) {
    if (observer_) observer_(StoreEvent{kind, std::string(key), v});
}

} // namespace vorgo
