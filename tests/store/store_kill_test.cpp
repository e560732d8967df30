// A writer process killed at random moments must always leave a complete, consistent snapshot.
#include "engine/store/store.h"

#include "tests/store/temp_folder.h"

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vorgo {
namespace {

// The size of a portal passage; a few keys are awkward on purpose.
std::vector<std::string> burstKeys() {
    std::vector<std::string> keys = {"", "new\nline", "crc32 00000000", "i 3 abc 7", "entries 1\n"};
    while (keys.size() < 20)
        keys.push_back("key " + std::to_string(keys.size()));
    return keys;
}
const char* const kFloatKey = "as float"; // the 21st key

enum ChildExit { kNoticeAtOpen = 3, kInconsistentAtOpen = 4 };

// Runs in the forked child until it is killed: every round sets all keys to the next counter and
// flushes, so every snapshot handed to the writer is consistent, and the writer skips most.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dir) {
    const std::vector<std::string> keys = burstKeys();
    std::string notice;
    auto store = Store::openFile(dir, &notice);
    if (!notice.empty()) ::_exit(kNoticeAtOpen);
    int32_t n = store->getInt(keys[0]);
    for (const std::string& key : keys)
        if (store->getInt(key) != n) ::_exit(kInconsistentAtOpen);
    for (;;) {
        ++n;
        for (const std::string& key : keys)
            store->setInt(key, n);
        store->setFloat(kFloatKey, static_cast<float>(n));
        store->flush();
    }
}

TEST(StoreKill, EveryKillLeavesTheLastCompleteSnapshot) {
    constexpr int kRounds = 400;
    test::TempFolder folder;
    const std::vector<std::string> keys = burstKeys();
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> delayMicros(0, 5000);

    int32_t previous = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // No store may be alive here: the child must not inherit a writer thread's lock.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) writeUntilKilled(folder.path());

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        std::string notice;
        auto store = Store::openFile(folder.path(), &notice);
        ASSERT_EQ(notice, "");
        StoreEntries entries = store->entries();
        if (entries.empty()) {
            ASSERT_EQ(previous, 0) << "a written store came back empty";
            continue;
        }
        ASSERT_EQ(entries.size(), keys.size() + 1);
        const int32_t n = store->getInt(keys[0]);
        for (const std::string& key : keys)
            ASSERT_EQ(store->getInt(key, -1), n) << "key \"" << key << '"';
        ASSERT_EQ(store->getFloat(kFloatKey, -1), static_cast<float>(n));
        ASSERT_GE(n, previous) << "an older snapshot replaced a newer one";
        previous = n;
    }
    EXPECT_GT(previous, 0) << "no kill ever landed after a write";
}

} // namespace
} // namespace vorgo
