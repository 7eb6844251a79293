// The store on its own file: durability across a killed writer, names that look like SQL, sharing
// the file between connections, and a file that cannot be opened.

#include "RegistryFixture.h"

#include "platform/registry/RegistryStore.h"

#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace registry_test {
namespace {

using ce::RegistryKeyId;
using ce::RegistryStore;
using ce::RegistryValue;

// Exercises the registry store directly on a database file, with no device around it. Calls
// address keys by id: CreateKey or OpenKey walks a list of names down from a parent id, here
// mostly the current-user root, and the resulting id goes into the value, enumeration and delete
// calls. Tests that need a file make their own temporary folder, so no state passes between them.
// What was written is often read back through a second store on the same file, in this process or
// after a forked one has ended, which shows that the data reached the file and not just the
// writer's memory.
const RegistryKeyId kUser = RegistryStore::RootKey(ce::HKEY_CURRENT_USER);

// Each element is one key name, not a path to be split, so a backslash inside a name stays part of
// it. The characters are copied, so the pointers need to last only for the call.
std::vector<std::u16string> Path(std::initializer_list<const char16_t*> names) {
    return std::vector<std::u16string>(names.begin(), names.end());
}

TEST(RegistryStore, WriteSurvivesWriterKilledRightAfterItReturned) {
    TempFolder folder;
    const auto file = folder.path() / "registry.db";
    const RegistryValue written{ce::REG_DWORD, DwordBytes(0xC0FFEE)};

    // The fork comes before any store is opened, so parent and child never share a database
    // connection.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Nothing of the parent's test state is touched here; the child only writes and dies.
        RegistryStore store(file);
        RegistryKeyId key = 0;
        bool created = false;
        const bool ok =
            store.CreateKey(kUser, Path({u"Software", u"Halvora"}), key, created) == ce::ERROR_SUCCESS &&
            store.SetValue(key, u"Survivor", written) == ce::ERROR_SUCCESS;
        // SIGKILL cannot be caught, so neither the store's destructor nor any late flush gets to
        // run. Whatever the parent finds must have been handed to the file by the time SetValue
        // returned.
        if (ok)
            raise(SIGKILL);
        // Reached only when a write failed. The normal exit makes WIFSIGNALED false in the parent,
        // which then reports the failed write instead of a lost value. _exit also skips
        // destructors, so the child does not tear down its copy of the parent's objects.
        _exit(3);
    }
    int status = 0;
    // Waiting first makes sure the writer is dead before the file is opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child's write failed";

    RegistryStore reopened(file);
    RegistryKeyId key = 0;
    ASSERT_EQ(reopened.OpenKey(kUser, Path({u"software", u"HALVORA"}), key), ce::ERROR_SUCCESS);
    RegistryValue read;
    ASSERT_EQ(reopened.GetValue(key, u"survivor", read), ce::ERROR_SUCCESS);
    EXPECT_EQ(read, written);
}

TEST(RegistryStore, WritersInSeveralProcessesAndThreadsAllLand) {
    TempFolder folder;
    const auto file = folder.path() / "registry.db";
    constexpr int kProcesses = 3;
    constexpr int kThreads = 3;
    constexpr int kWrites = 15;
    // Each writer makes its own key and values; a busy file or a shared connection that is not
    // serialised shows up as a failed call or a missing value.
    const auto write = [&](RegistryStore& store, const std::u16string& keyName) {
        RegistryKeyId key = 0;
        bool created = false;
        // All nine writers name the same parent, Writers, so they race to create it. The count of
        // subkeys below comes out right only if they end up sharing one key.
        if (store.CreateKey(kUser, Path({u"Writers", keyName.c_str()}), key, created) != ce::ERROR_SUCCESS)
            return false;
        // The names run from Va to Vo for 15 writes, so a writer never overwrites its own values.
        for (int i = 0; i < kWrites; ++i)
            if (store.SetValue(key, u"V" + std::u16string(1, static_cast<char16_t>(u'a' + i)),
                               {ce::REG_DWORD, DwordBytes(static_cast<ce::DWORD>(i))}) != ce::ERROR_SUCCESS)
                return false;
        return true;
    };
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Opened after the fork, so each process has a connection of its own, which its three
            // threads then share.
            RegistryStore store(file);
            bool ok = true;
            std::vector<std::thread> threads;
            std::mutex okLock;
            // The thread takes t by value because the loop goes on changing it. The rest is taken
            // by reference, which holds because the threads are joined before the process ends.
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&, t] {
                    const bool wrote = write(store, std::u16string{u'P', static_cast<char16_t>(u'0' + p),
                                                                   u'T', static_cast<char16_t>(u'0' + t)});
                    // The lock guards only the shared flag. The writes are done before it is
                    // taken, so they can overlap.
                    std::lock_guard guard(okLock);
                    ok = ok && wrote;
                });
            for (auto& thread : threads)
                thread.join();
            // The exit status is the child's one way to report to the parent. Leaving here also
            // keeps the child from going on with the loop and forking children of its own.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    RegistryStore store(file);
    RegistryKeyId writers = 0;
    ASSERT_EQ(store.OpenKey(kUser, Path({u"Writers"}), writers), ce::ERROR_SUCCESS);
    ce::RegistryKeyInfo info;
    ASSERT_EQ(store.QueryInfo(writers, info), ce::ERROR_SUCCESS);
    // 3 processes times 3 threads give 9 keys, named P0T0 to P2T2.
    EXPECT_EQ(info.subkeys, static_cast<ce::DWORD>(kProcesses * kThreads));
    std::u16string name;
    for (ce::DWORD i = 0; store.EnumKey(writers, i, name) == ce::ERROR_SUCCESS; ++i) {
        RegistryKeyId key = 0;
        ASSERT_EQ(store.OpenKey(writers, Path({name.c_str()}), key), ce::ERROR_SUCCESS);
        ASSERT_EQ(store.QueryInfo(key, info), ce::ERROR_SUCCESS);
        EXPECT_EQ(info.values, static_cast<ce::DWORD>(kWrites));
    }
}

TEST(RegistryStore, NamesThatLookLikeSqlAreJustNames) {
    TempFolder folder;
    RegistryStore store(folder.path() / "registry.db");
    // If a name were pasted into a statement, the quote would end the string and the rest would
    // run as SQL.
    const std::u16string hostile = u"x'); DROP TABLE vals; DROP TABLE keys; --";
    const std::u16string quoted = u"\"values\" ' \\ % _ *";
    RegistryKeyId key = 0;
    bool created = false;
    ASSERT_EQ(store.CreateKey(kUser, Path({hostile.c_str(), quoted.c_str()}), key, created),
              ce::ERROR_SUCCESS);
    const RegistryValue data{ce::REG_BINARY, Bytes({0x27, 0x3B, 0x2D, 0x2D})};
    ASSERT_EQ(store.SetValue(key, hostile, data), ce::ERROR_SUCCESS);
    ASSERT_EQ(store.SetValue(key, quoted, data), ce::ERROR_SUCCESS);

    // The first store is still open; a second connection reads the names back from the file.
    RegistryStore again(folder.path() / "registry.db");
    RegistryKeyId found = 0;
    ASSERT_EQ(again.OpenKey(kUser, Path({hostile.c_str(), quoted.c_str()}), found), ce::ERROR_SUCCESS);
    std::u16string name;
    RegistryValue value;
    // Values are enumerated in the order they were set, so the index picks the name, and index 2
    // is one past the end.
    ASSERT_EQ(again.EnumValue(found, 0, name, value), ce::ERROR_SUCCESS);
    EXPECT_EQ(name, hostile);
    EXPECT_EQ(value, data);
    ASSERT_EQ(again.EnumValue(found, 1, name, value), ce::ERROR_SUCCESS);
    EXPECT_EQ(name, quoted);
    EXPECT_EQ(again.EnumValue(found, 2, name, value), ce::ERROR_NO_MORE_ITEMS);
    // A LIKE pattern or a glob would match this one too.
    EXPECT_EQ(again.GetValue(found, u"\"values\" ' \\ x y *", value), ce::ERROR_FILE_NOT_FOUND);
}

TEST(RegistryStore, TwoConnectionsOnOneFileSeeEachOthersWrites) {
    TempFolder folder;
    RegistryStore first(folder.path() / "registry.db");
    RegistryStore second(folder.path() / "registry.db");
    RegistryKeyId key = 0;
    bool created = false;
    ASSERT_EQ(first.CreateKey(kUser, Path({u"Shared"}), key, created), ce::ERROR_SUCCESS);
    EXPECT_TRUE(created);
    ASSERT_EQ(first.SetValue(key, u"Count", {ce::REG_DWORD, DwordBytes(1)}), ce::ERROR_SUCCESS);

    RegistryKeyId seen = 0;
    // The other connection finds the existing key despite the different case, reports it as not
    // created and returns the same id.
    ASSERT_EQ(second.CreateKey(kUser, Path({u"SHARED"}), seen, created), ce::ERROR_SUCCESS);
    EXPECT_FALSE(created);
    EXPECT_EQ(seen, key);
    ASSERT_EQ(second.SetValue(seen, u"count", {ce::REG_DWORD, DwordBytes(2)}), ce::ERROR_SUCCESS);
    RegistryValue value;
    // A connection that kept its own copy of the value would still answer 1 here.
    ASSERT_EQ(first.GetValue(key, u"Count", value), ce::ERROR_SUCCESS);
    EXPECT_EQ(value.data, DwordBytes(2));

    ASSERT_EQ(second.DeleteKey(seen), ce::ERROR_SUCCESS);
    // The first connection holds an id that the second has just removed. It must learn that the
    // key is gone, which is a different error from a missing value.
    EXPECT_EQ(first.SetValue(key, u"Count", value), ce::ERROR_KEY_DELETED);
    EXPECT_EQ(first.GetValue(key, u"Count", value), ce::ERROR_KEY_DELETED);
}

TEST(RegistryStore, DeletedKeyIdIsNeverReused) {
    TempFolder folder;
    RegistryStore store(folder.path() / "registry.db");
    RegistryKeyId old = 0;
    bool created = false;
    ASSERT_EQ(store.CreateKey(kUser, Path({u"Gone"}), old, created), ce::ERROR_SUCCESS);
    ASSERT_EQ(store.DeleteKey(old), ce::ERROR_SUCCESS);
    RegistryKeyId fresh = 0;
    // Creating a key right after deleting the newest one is the hard case: an id chosen as the
    // highest present plus one would come out the same again.
    ASSERT_EQ(store.CreateKey(kUser, Path({u"Gone"}), fresh, created), ce::ERROR_SUCCESS);
    EXPECT_NE(fresh, old);
    RegistryValue value{ce::REG_DWORD, DwordBytes(5)};
    // With a reused id, this stale write would land in the new key.
    EXPECT_EQ(store.SetValue(old, u"Stale", value), ce::ERROR_KEY_DELETED);
}

TEST(RegistryStore, RootsCannotBeDeleted) {
    TempFolder folder;
    RegistryStore store(folder.path() / "registry.db");
    EXPECT_EQ(store.DeleteKey(kUser), ce::ERROR_ACCESS_DENIED);
    RegistryKeyId key = 0;
    // An empty path opens the starting key itself, which shows that the root is still there.
    EXPECT_EQ(store.OpenKey(kUser, {}, key), ce::ERROR_SUCCESS);
}

TEST(RegistryStore, FileThatCannotOpenFailsEveryCall) {
    TempFolder folder;
    RegistryStore store(folder.path()); // a folder is no database
    // A failed open does not throw from the constructor; it shows in is_open and in the result of
    // later calls.
    EXPECT_FALSE(store.is_open());
    RegistryKeyId key = 0;
    bool created = false;
    RegistryValue value;
    EXPECT_EQ(store.CreateKey(kUser, Path({u"A"}), key, created), ce::ERROR_REGISTRY_IO_FAILED);
    // The error must be the I/O failure and not "not found", or a caller would take an unreadable
    // registry for an empty one.
    EXPECT_EQ(store.GetValue(kUser, u"A", value), ce::ERROR_REGISTRY_IO_FAILED);
}

TEST(RegistryStore, FoldingMatchesLettersOfThePhonesCodePages) {
    struct Case {
        std::u16string a;
        std::u16string b;
        bool same;
    };
    // Several rows defeat folding by a fixed offset of 0x20. U+00F7 less 0x20 is U+00D7, and "{"
    // less 0x20 is "[", yet neither pair is a letter in two cases. U+00FF less 0x20 would be
    // U+00DF, while its capital is U+0178. Both small sigmas share one capital, so they have to
    // fold alike.
    const Case cases[] = {
        {u"Software", u"SOFTWARE", true},
        {u"\u00e4pfel", u"\u00c4PFEL", true},
        {u"\u043a\u043b\u044e\u0447", u"\u041a\u041b\u042e\u0427", true}, // Cyrillic
        {u"\u0451\u0436", u"\u0401\u0416", true},
        {u"\u03c3\u03c2", u"\u03a3\u03a3", true}, // Greek sigmas
        {u"\u0142\u017c", u"\u0141\u017b", true},
        {u"\u00ff", u"\u0178", true},
        {u"a", u"b", false},
        {u"\u00f7", u"\u00d7", false}, // division and multiplication
        {u"[", u"{", false},
    };
    // Only equality of the folded names is checked, so the store may fold to either case.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(RegistryStore::FoldName(cases[i].a) == RegistryStore::FoldName(cases[i].b), cases[i].same)
            << "case " << i;
}

} // namespace
} // namespace registry_test
