/*
 * Exercises Store through its public calls, first in memory, then against real files in temporary
 * folders. As flush() leaves the writing to a background writer, a disk test closes the store,
 * calls waitIdle() or polls before it looks at the result. StoreOnDisk gives each test its own
 * folder, and its open() treats a notice as a failure; tests that expect a notice call
 * Store::openFile themselves. The damage tests put something unusable at the store's path and
 * check that it survives under another name while the store starts empty. The last fixture changes
 * environment variables and restores them.
 */
#include "engine/store/store.h"

#include "engine/store/store_format.h"
#include "tests/store/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vorgo {

// Lets EXPECT_EQ compare vectors of events. It has to stand in vorgo itself, because
// argument-dependent lookup from inside std::vector's comparison would not find it in the unnamed
// namespace.
bool operator==(const StoreEvent& a, const StoreEvent& b) {
    return a.kind == b.kind && a.key == b.key && a.value == b.value;
}
// GoogleTest finds this by the namespace of StoreValue and then shows values in failure messages
// as the file would spell them.
void PrintTo(const StoreValue& v, std::ostream* os) {
    *os << formatStoreValue(v);
}

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // a store can open it at once.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A path that cannot be opened also gives an empty string, so a caller comparing with "" must
// check separately that the file is there.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// ---- behaviour that does not need a file

TEST(Store, TypedGettersFallBackWhenAbsentOrOfTheOtherKind) {
    auto store = Store::inMemory();
    store->setInt("int", 5);
    store->setFloat("float", 2.5f);

    EXPECT_EQ(store->getInt("int", -1), 5);
    // Nothing is converted: 2.5 asked for as an int gives the fallback, not 2.
    EXPECT_EQ(store->getInt("float", -1), -1);
    EXPECT_EQ(store->getInt("absent", -1), -1);
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getFloat("float", -1), 2.5f);
    EXPECT_EQ(store->getFloat("int", -1), -1);
    EXPECT_EQ(store->getFloat("absent", -1), -1);
    EXPECT_EQ(store->getFloat("absent"), 0);
    EXPECT_TRUE(store->hasKey("int"));
    EXPECT_TRUE(store->hasKey("float"));
    EXPECT_FALSE(store->hasKey("absent"));
    EXPECT_FALSE(store->hasKey("in")); // a prefix is not the key
}

TEST(Store, WritingAKeyOfTheOtherKindReplacesIt) {
    auto store = Store::inMemory();
    store->setInt("k", 3);
    store->setFloat("k", 0.5f);
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getFloat("k"), 0.5f);
    store->setInt("k", 4);
    EXPECT_EQ(store->getInt("k"), 4);
    // Ints and floats share one set of keys, so three writes to "k" leave a single entry.
    EXPECT_EQ(store->entries().size(), 1u);
}

TEST(Store, EntriesAreSortedByKey) {
    auto store = Store::inMemory();
    for (const char* key : {"b", "a", "", "ba", "B"})
        store->setInt(key, 1);
    std::vector<std::string> keys;
    for (const auto& [key, value] : store->entries())
        keys.push_back(key);
    // The order is by byte value: "B" (0x42) comes before "a" (0x61), and a prefix before the
    // longer key. The file format relies on this order, since its decoder rejects any other.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "b", "ba"}));
}

TEST(Store, DeleteKeyAndDeleteAll) {
    auto store = Store::inMemory();
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->setFloat("c", 3);
    store->deleteKey("b");
    // Deleting an absent key does nothing to the contents, though an observer still hears of it,
    // as the next test shows.
    store->deleteKey("never there");
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_EQ(store->getFloat("c"), 3);
    store->deleteAll();
    EXPECT_TRUE(store->entries().empty());
    store->setInt("a", 9); // usable again after a wipe
    EXPECT_EQ(store->getInt("a"), 9);
}

TEST(Store, ObserverHearsEveryOperationInOrder) {
    auto store = Store::inMemory();
    std::vector<StoreEvent> heard;
    store->setObserver([&](const StoreEvent& e) { heard.push_back(e); });
    store->setInt("levelmanager", 3);
    store->flush();
    store->setFloat("looksens", 0.5f);
    store->deleteKey("absent");
    store->deleteKey("levelmanager");
    store->deleteAll();
    store->flush();
    // A null observer ends the reporting, so the write that follows is missing from the expected
    // list.
    store->setObserver(nullptr);
    store->setInt("unheard", 1);

    using K = StoreEvent::Kind;
    // Events report the call, not its effect: deleting "absent" is listed, and a deletion carries
    // the key but not the value that was removed. Operations on the whole store have an empty key.
    const std::vector<StoreEvent> expected = {
        {K::SetInt, "levelmanager", StoreValue::ofInt(3)},
        {K::Flush, "", {}},
        {K::SetFloat, "looksens", StoreValue::ofFloat(0.5f)},
        {K::DeleteKey, "absent", {}},
        {K::DeleteKey, "levelmanager", {}},
        {K::DeleteAll, "", {}},
        {K::Flush, "", {}},
    };
    EXPECT_EQ(heard, expected);
}

// ---- on disk

class StoreOnDisk : public ::testing::Test {
  protected:
    // A notice fails the test but the store is still returned, so the caller's own checks run as
    // well.
    std::unique_ptr<Store> open() {
        std::string notice;
        auto store = Store::openFile(dir(), &notice);
        EXPECT_EQ(notice, "");
        return store;
    }
    const fs::path& dir() const { return folder_.path(); }
    fs::path file() const { return Store::filePathIn(dir()); }

  private:
    // GoogleTest builds a new fixture for each test and destroys it after the body returns, so
    // stores held as locals there are closed before their folder is removed.
    test::TempFolder folder_;
};

TEST_F(StoreOnDisk, ValuesAndOddKeysSurviveReopening) {
    // Listed in key order, because the result is compared directly with entries(). 16777217 is
    // 2^24 + 1, which a float cannot hold; the literal is already 16777216 here, and that is what
    // must come back.
    const StoreEntries written = {
        {"", StoreValue::ofInt(1)},
        {"\n", StoreValue::ofFloat(-0.0f)},
        {"crc32 00000000\n", StoreValue::ofInt(std::numeric_limits<int32_t>::min())},
        {"i 3 abc 5", StoreValue::ofFloat(std::numeric_limits<float>::denorm_min())},
        {"levelmanager", StoreValue::ofInt(std::numeric_limits<int32_t>::max())},
        {"looksens", StoreValue::ofFloat(0.1f)},
        {std::string("nul\0key", 7), StoreValue::ofFloat(std::numeric_limits<float>::infinity())},
        {"with space", StoreValue::ofFloat(16777217.0f)},
    };
    {
        auto store = open();
        for (const auto& [key, value] : written) {
            if (value.kind == StoreValue::Kind::Int)
                store->setInt(key, value.i);
            else
                store->setFloat(key, value.f);
            // Flushing after each key hands over many partial snapshots in a row; the last one
            // must win.
            store->flush();
        }
    }
    // The block above has closed the first store by now, so everything pending is on disk.
    EXPECT_EQ(open()->entries(), written);
}

TEST_F(StoreOnDisk, DeletionsReachTheDiskWithTheNextFlush) {
    {
        auto store = open();
        store->setInt("keep", 1);
        store->setInt("drop", 2);
        store->flush();
    }
    {
        auto store = open();
        // This store did not write "drop" itself but read it from the file, so the deletion has to
        // apply to loaded keys too.
        store->deleteKey("drop");
        store->flush();
    }
    EXPECT_EQ(open()->entries(), (StoreEntries{{"keep", StoreValue::ofInt(1)}}));
    {
        auto store = open();
        store->deleteAll();
        store->flush();
    }
    EXPECT_TRUE(open()->entries().empty());
}

TEST_F(StoreOnDisk, FileHoldsTheNewestSnapshotAfterWaitIdle) {
    auto store = open();
    // Flushes may come faster than the disk takes them, and snapshots in between may be skipped.
    // At the end there are 8 keys: counter is 499, key0 is 497, key1 is 498, key2 is 499, and key3
    // to key6 hold 493 to 496.
    for (int n = 0; n < 500; ++n) {
        store->setInt("counter", n);
        store->setInt("key" + std::to_string(n % 7), n);
        store->flush();
    }
    store->waitIdle();
    std::string error;
    // The file is decoded while the store is still open, so the write cannot be credited to the
    // destructor.
    auto onDisk = decodeStoreFile(readBytes(file()), &error);
    ASSERT_TRUE(onDisk.has_value()) << error;
    EXPECT_EQ(*onDisk, store->entries());
    EXPECT_EQ(store->lastWriteError(), std::nullopt);
}

TEST_F(StoreOnDisk, DestructorWritesWhatIsStillPending) {
    {
        auto store = open();
        // The store closes right after this burst, most likely with a write under way, and must
        // still leave the last value, 100.
        for (int n = 0; n <= 100; ++n) {
            store->setInt("counter", n);
            store->flush();
        }
        store->setFloat("unflushed", 0.75f); // a clean shutdown keeps this too
    }
    auto store = open();
    EXPECT_EQ(store->getInt("counter"), 100);
    EXPECT_EQ(store->getFloat("unflushed"), 0.75f);
}

TEST_F(StoreOnDisk, OpeningAndClosingWritesNothing) {
    // The store is destroyed at once with no change made. Merely starting must not create a file.
    open().reset();
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(StoreOnDisk, CreatesMissingFolders) {
    const fs::path nested = dir() / "a" / "b";
    std::string notice;
    {
        auto store = Store::openFile(nested, &notice);
        store->setInt("k", 1);
        store->flush();
    }
    // A missing folder is normal on a first start, so it is created without a notice.
    EXPECT_EQ(notice, "");
    EXPECT_EQ(Store::openFile(nested, &notice)->getInt("k"), 1);
}

TEST_F(StoreOnDisk, LeftoverTempFileIsNotMistakenForDamage) {
    {
        auto store = open();
        store->setInt("k", 1);
        store->flush();
    }
    // This is what a process killed in the middle of a write can leave behind.
    writeBytes(dir() / (std::string(Store::kFileName) + ".tmp"), "half a snap");
    EXPECT_EQ(open()->getInt("k"), 1);
    // One directory entry means that the temporary file is gone and that no damaged copy was set
    // aside.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1);
}

// A folder where the temporary file goes refuses every write, for root as well (a read-only
// folder would not); taking it away is the disk allowing writes again.
TEST_F(StoreOnDisk, AFailedWriteIsReportedAndWrittenAsSoonAsTheDiskAllows) {
    auto store = open();
    const fs::path blocker = dir() / (std::string(Store::kFileName) + ".tmp");
    fs::create_directory(blocker);
    store->setInt("k", 1);
    store->flush();
    store->waitIdle();
    ASSERT_TRUE(store->lastWriteError().has_value());
    // The message has to name the path that refused the write, here the temporary file and not the
    // final one.
    EXPECT_NE(store->lastWriteError()->find(blocker.string()), std::string::npos) << *store->lastWriteError();
    store->setInt("k", 2); // later writes go on being tried
    store->flush();
    store->waitIdle();
    EXPECT_TRUE(store->lastWriteError().has_value());
    // A failed write must not leave anything under the final name, not even an incomplete file.
    EXPECT_FALSE(fs::exists(file()));

    fs::remove(blocker);
    // No flush: the writer tries again by itself.
    for (int i = 0; i < 100 && store->lastWriteError(); ++i) usleep(50'000);
    // The loop above allows the writer up to 100 waits of 50 ms, 5 seconds in all, and ends early
    // once the error is cleared.
    EXPECT_EQ(store->lastWriteError(), std::nullopt);
    // The retry must save the newest state: 2, not the 1 whose write failed first.
    EXPECT_EQ(open()->getInt("k"), 2);
}

TEST_F(StoreOnDisk, AFolderThatCannotBeMadeYetIsMadeAtTheNextWrite) {
    const fs::path blocked = dir() / "file" / "vorgo";
    // With a regular file named "file" in the way, the folder "file/vorgo" cannot be created.
    writeBytes(dir() / "file", "a file where a folder should be");
    std::string notice;
    auto store = Store::openFile(blocked, &notice);
    EXPECT_NE(notice.find("saved as soon as it can be made"), std::string::npos) << notice;
    store->setInt("k", 3);
    store->flush();
    store->waitIdle();
    EXPECT_TRUE(store->lastWriteError().has_value());
    fs::remove(dir() / "file");
    // No value has changed since the failed write, so this works only if k = 3 is still held as
    // unsaved.
    store->flush();
    store->waitIdle();
    EXPECT_EQ(store->lastWriteError(), std::nullopt);
    // Closed first, so that the value read next can come only from the disk.
    store.reset();
    EXPECT_EQ(Store::openFile(blocked, &notice)->getInt("k"), 3);
}

// ---- damaged files

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;        // puts the bad thing where the file goes
    std::function<void(const fs::path&)> isPreserved; // checks it, moved aside, for what make() put
};

std::string goodFileBytes() {
    return encodeStoreFile({{"levelmanager", StoreValue::ofInt(4)}, {"looksens", StoreValue::ofFloat(0.5f)}});
}

std::vector<BadFileCase> badFileCases() {
    // The bytes are captured by copy because both functions run after badFileCases() has returned.
    // The name stays empty until named() fills it in.
    auto asFile = [](std::string bytes) {
        return BadFileCase{"", [bytes](const fs::path& p) { writeBytes(p, bytes); },
                           [bytes](const fs::path& moved) {
                               // symlink_status looks at the entry itself and does not follow a
                               // link, so a link to a regular file would not pass.
                               EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(moved)));
                               EXPECT_EQ(readBytes(moved), bytes);
                           }};
    };
    auto named = [](const char* name, BadFileCase c) {
        c.name = name;
        return c;
    };
    std::string garbage;
    // 37 is odd, so the first 256 steps give each byte value once, NUL and newline included: 11,
    // 48, 85 and so on. The remaining 44 repeat the start.
    for (int n = 0; n < 300; ++n)
        garbage += static_cast<char>((n * 37 + 11) % 256);
    const std::string good = goodFileBytes();
    std::string badSum = good;
    // "i 12 " is 5 characters and the key 12, so with the space after it the value stands at
    // offset 18. "5" is as valid an int as "4", which leaves only the checksum to object.
    badSum[good.find("i 12 levelmanager 4") + 18] = '5';

    // The last three cases are not regular files. Opening a fifo for reading normally blocks until
    // someone writes to it, so a store that tried would hang the test. A file in a newer format is
    // kept like any damaged one, not overwritten.
    return {
        named("garbage", asFile(garbage)),
        named("empty", asFile("")),
        named("truncated", asFile(good.substr(0, good.size() / 2))),
        named("bad checksum", asFile(badSum)),
        named("newer format", asFile("vorgo-settings 99\n")),
        {"folder in its place",
         [](const fs::path& p) {
             fs::create_directory(p);
             writeBytes(p / "inside", "precious");
         },
         [](const fs::path& moved) {
             EXPECT_TRUE(fs::is_directory(fs::symlink_status(moved)));
             EXPECT_EQ(readBytes(moved / "inside"), "precious");
         }},
        {"link to nothing", [](const fs::path& p) { fs::create_symlink("nowhere", p); },
         [](const fs::path& moved) {
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(moved)));
             EXPECT_EQ(fs::read_symlink(moved), "nowhere");
         }},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& moved) { EXPECT_EQ(fs::symlink_status(moved).type(), fs::file_type::fifo); }},
    };
}

std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    // What follows the prefix is left open, so tests do not depend on how copies are numbered or
    // dated.
    const std::string prefix = std::string(Store::kFileName) + ".damaged-";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path());
    return found;
}

TEST_F(StoreOnDisk, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const BadFileCase& c : badFileCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the count of moved files starts from zero.
        test::TempFolder folder;
        const fs::path path = Store::filePathIn(folder.path());
        c.make(path);

        std::string notice;
        auto store = Store::openFile(folder.path(), &notice);
        EXPECT_TRUE(store->entries().empty());
        std::vector<fs::path> moved = movedAside(folder.path());
        // Must stop the test on a mismatch, as the next line reads moved[0].
        ASSERT_EQ(moved.size(), 1u);
        c.isPreserved(moved[0]);
        // Plain exists(path) follows links and would report a dangling one as absent even if it
        // were still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));

        // The notice is a single line that names both the old path and the new one, so the user
        // can find the file.
        EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
        EXPECT_NE(notice.find(path.string()), std::string::npos) << notice;
        EXPECT_NE(notice.find(moved[0].string()), std::string::npos) << notice;

        // The fresh store saves normally, and the moved-aside copy is left alone.
        store->setInt("k", 1);
        // There was no flush, so the destructor is what saves "k".
        store.reset();
        auto again = Store::openFile(folder.path(), &notice);
        // The variable still held the first opening's text, so openFile must also clear it when
        // there is nothing to report.
        EXPECT_EQ(notice, "");
        EXPECT_EQ(again->getInt("k"), 1);
        EXPECT_EQ(movedAside(folder.path()).size(), 1u);
    }
}

TEST_F(StoreOnDisk, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    for (int n = 0; n < 3; ++n) {
        // The previous round moved its file away, so this creates a new one. Rounds follow without
        // a pause, so copies need distinct names even when made within the same second.
        writeBytes(file(), "damage " + std::to_string(n));
        std::string notice;
        Store::openFile(dir(), &notice);
        EXPECT_FALSE(notice.empty());
    }
    std::vector<std::string> copies;
    for (const fs::path& p : movedAside(dir()))
        copies.push_back(readBytes(p));
    // Directory iteration has no fixed order.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"damage 0", "damage 1", "damage 2"}));
}

TEST_F(StoreOnDisk, FileWithoutReadPermissionIsMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    // The contents are valid, so the missing permission alone makes the file unusable.
    writeBytes(file(), goodFileBytes());
    fs::permissions(file(), fs::perms::none);
    std::string notice;
    auto store = Store::openFile(dir(), &notice);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_NE(notice.find("cannot be opened"), std::string::npos) << notice;
    // Renaming needs write access to the folder, not to the file, so an unreadable file can still
    // be moved.
    ASSERT_EQ(movedAside(dir()).size(), 1u);
}

// ---- where the file lives

class DefaultDataDir : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // Unset and empty are kept apart, nullopt against "", so that TearDown restores
            // exactly what was there. The text is copied because getenv's pointer may not survive
            // a later setenv.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            set(name.c_str(), value ? value->c_str() : nullptr);
    }
    // A null value removes the variable, which is different from setting it to an empty string.
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultDataDir, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only as an absolute path. Unset, empty or relative, it gives way to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data", "/home/p", "/data/vorgo"},
        {nullptr, "/home/p", "/home/p/.local/share/vorgo"},
        {"", "/home/p", "/home/p/.local/share/vorgo"},
        {"relative/dir", "/home/p", "/home/p/.local/share/vorgo"},
    };
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        // The unset case needs its own label, since a null char pointer must not be streamed.
        EXPECT_EQ(defaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace vorgo
