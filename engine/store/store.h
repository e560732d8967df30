// Stored settings: the game's persistent key-value store of 32-bit ints and floats.
// Everything the game keeps between launches lives here; see README.md for the rules of use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorgo {

/// One stored value. Only the member named by `kind` is meaningful; the other stays 0.
struct StoreValue {
    enum class Kind { Int, Float } kind = Kind::Int;
    int32_t i = 0;
    float f = 0;

    static StoreValue ofInt(int32_t v) { return {Kind::Int, v, 0}; }
    static StoreValue ofFloat(float v) { return {Kind::Float, 0, v}; }
    /// Same kind and the same bits: a stored NaN equals itself, -0.0 differs from 0.0.
    bool operator==(const StoreValue& o) const;
};

/// What the observer hears. `key` is empty and `value` default for DeleteAll and Flush.
struct StoreEvent {
    enum class Kind { SetInt, SetFloat, DeleteKey, DeleteAll, Flush } kind;
    std::string key;
    StoreValue value;
};

using StoreEntries = std::vector<std::pair<std::string, StoreValue>>;

/// $XDG_DATA_HOME/vorgo when that is set to an absolute path, else $HOME/.local/share/vorgo.
std::filesystem::path defaultDataDir();

/// Ints plain ("-3"); floats always with a decimal point ("0.5", "1.0", "1.0e+10"), shortest text
/// that reads back to the same float; "inf", "-inf", "nan", "-nan" for the rest.
std::string formatStoreValue(const StoreValue& v);

/// The store. Use it from one thread (the main thread); disk writes happen on a writer thread
/// of its own. Not copyable, not movable.
class Store {
  public:
    /// The file's name inside the folder given to openFile().
    static constexpr const char* kFileName = "settings.store";

    /// A store without a file (tests, tools). flush() and waitIdle() do nothing.
    static std::unique_ptr<Store> inMemory();

    /// Opens or creates dir/settings.store; creates the folder. Never fails: a damaged or
    /// unreadable file is moved aside under a new unique name next to it and the store starts
    /// empty. `notice` is cleared, or gets one line saying what happened and where the file
    /// went (printed to stderr when `notice` is null). If the file cannot be moved aside or
    /// the folder cannot be made, the store keeps the settings in memory, says so in the notice,
    /// and its writer makes the folder and writes them as soon as it can.
    static std::unique_ptr<Store> openFile(const std::filesystem::path& dir, std::string* notice);

    ~Store(); ///< Flushes unflushed changes; returns once every snapshot is on disk.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool hasKey(std::string_view key) const;
    int32_t getInt(std::string_view key, int32_t fallback = 0) const; ///< fallback if absent or a float
    float getFloat(std::string_view key, float fallback = 0) const;   ///< fallback if absent or an int
    void setInt(std::string_view key, int32_t v);                     ///< replaces a float under the same key
    void setFloat(std::string_view key, float v);                     ///< replaces an int under the same key
    void deleteKey(std::string_view key);
    void deleteAll();

    /// Hands a copy of the whole store to the writer thread and returns at once. Snapshots reach
    /// the disk in order; one not yet picked up is replaced by the newer one.
    void flush();
    /// Blocks until every flushed snapshot has been written (or has failed to be).
    void waitIdle();
    /// The reason the newest finished write failed (it names the file); empty once a later write
    /// succeeds. A failed snapshot is written again every second until the disk takes it or a
    /// newer flush replaces it; the destructor makes one last try.
    std::optional<std::string> lastWriteError() const;

    StoreEntries entries() const; ///< sorted by key
    /// Called after every set, delete and flush, in order, on the calling thread. It must not
    /// call back into the store. Pass nullptr to remove it.
    void setObserver(std::function<void(const StoreEvent&)> fn);

    /// Where openFile() keeps the file for `dir`.
    static std::filesystem::path filePathIn(const std::filesystem::path& dir);

  private:
    class Writer;
    explicit Store(std::unique_ptr<Writer> writer);
    void put(std::string_view key, StoreValue v);
    void notify(StoreEvent::Kind kind, std::string_view key, StoreValue v);

    StoreEntries entries_;           // sorted by key, unique keys
    bool dirty_ = false;             // changed since the last flush()
    std::unique_ptr<Writer> writer_; // null: memory only
    std::function<void(const StoreEvent&)> observer_;
};

} // namespace vorgo
