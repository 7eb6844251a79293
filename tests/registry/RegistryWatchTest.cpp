// Change notifications of single values, as the lock screen registers them for its counters.

#include "RegistryFixture.h"

#include "platform/registry/Registry.h"

namespace registry_test {
namespace {

using ce::HKEY_CURRENT_USER;
using ce::HKEY_LOCAL_MACHINE;

// Checks when a watch on a single registry value calls back, and in what state the registry is at
// that moment. Tests register a callback through the device's registry service, then change the
// registry through the ordinary API and look at counters or captured data straight afterwards.
// They rely on the callback having run by the time the changing call returns, since nothing here
// waits or pumps messages.
constexpr const char16_t* kSmsKey = u"System\\State\\Messages\\SMS\\Unread";

class RegistryWatch : public DeviceTest {
  protected:
    ce::Registry& registry() { return device().service<ce::Registry>(); }

    // Watches a value and counts the calls it gets.
    ce::RegistryWatchId Count(ce::HKEY root, const char16_t* key, const char16_t* value, int& calls) {
        // The callback holds a reference to the counter, so the counter must outlive the calls. An
        // id of 0 means the watch was refused.
        return registry().Watch(root, key, value, [&calls] { ++calls; });
    }
};

TEST_F(RegistryWatch, FiresOnEachChangeOfTheValueOnly) {
    int calls = 0;
    // The watch is set before the key exists and in lower case, so it has to go by the path,
    // compared without regard to case.
    ASSERT_NE(Count(HKEY_CURRENT_USER, u"system\\state\\messages\\sms\\unread", u"count", calls), 0u);

    struct Step {
        const char* what;
        std::function<void()> act;
        int expected; // calls seen after the step
    };
    // The steps build on one another and the expected numbers are running totals, so a step cannot
    // be moved or dropped alone. A call is due when type or bytes change, or when the value
    // appears or goes away; writing the same data again adds nothing.
    const Step steps[] = {
        {"value created", [&] { Put(HKEY_CURRENT_USER, kSmsKey, u"Count", ce::REG_DWORD, DwordBytes(3)); },
         1},
        {"same value again", [&] { Put(HKEY_CURRENT_USER, kSmsKey, u"Count", ce::REG_DWORD, DwordBytes(3)); },
         1},
        {"new value", [&] { Put(HKEY_CURRENT_USER, kSmsKey, u"COUNT", ce::REG_DWORD, DwordBytes(0)); }, 2},
        {"same bytes, other type",
         [&] { Put(HKEY_CURRENT_USER, kSmsKey, u"Count", ce::REG_BINARY, DwordBytes(0)); }, 3},
        {"other value, same key",
         [&] { Put(HKEY_CURRENT_USER, kSmsKey, u"Counter", ce::REG_DWORD, DwordBytes(5)); }, 3},
        {"same name, other key",
         [&] {
             Put(HKEY_CURRENT_USER, u"System\\State\\Messages\\MMS\\Unread", u"Count", ce::REG_DWORD,
                 DwordBytes(5));
         },
         3},
        {"same path, other root",
         [&] { Put(HKEY_LOCAL_MACHINE, kSmsKey, u"Count", ce::REG_DWORD, DwordBytes(5)); }, 3},
        {"value deleted",
         [&] {
             ce::HKEY key;
             ASSERT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, kSmsKey, 0, 0, &key), ce::ERROR_SUCCESS);
             EXPECT_EQ(ce::RegDeleteValue(key, u"Count"), ce::ERROR_SUCCESS);
             ce::RegCloseKey(key);
         },
         4},
        {"made again", [&] { Put(HKEY_CURRENT_USER, kSmsKey, u"Count", ce::REG_DWORD, DwordBytes(1)); }, 5},
        {"a sibling key deleted",
         [&] {
             EXPECT_EQ(ce::RegDeleteKey(HKEY_CURRENT_USER, u"System\\State\\Messages\\MMS"),
                       ce::ERROR_SUCCESS);
         },
         5},
        {"a key above deleted",
         [&] {
             // Deleting an ancestor removes Count with it and so counts as a change. That depends
             // on "made again" having put the value back two steps earlier.
             EXPECT_EQ(ce::RegDeleteKey(HKEY_CURRENT_USER, u"System\\State\\Messages"), ce::ERROR_SUCCESS);
         },
         6},
        {"the empty key made again",
         [&] {
             // The key returns without a value, so for the watch nothing has changed and the total
             // stays at 6.
             ce::HKEY key;
             ASSERT_EQ(
                 ce::RegCreateKeyEx(HKEY_CURRENT_USER, kSmsKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
                 ce::ERROR_SUCCESS);
             ce::RegCloseKey(key);
         },
         6},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(calls, step.expected) << step.what;
    }
}

TEST_F(RegistryWatch, CallbackRunsAfterTheWriteAndMayUseTheRegistry) {
    std::vector<std::vector<ce::BYTE>> seen;
    registry().Watch(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Signal Strength Raw", [&] {
        // A lock still held by the writer would deadlock here; an uncommitted write would read old.
        const auto read = Read(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Signal Strength Raw");
        // A failed read is stored as an empty vector, so it shows as a mismatch below.
        seen.push_back(read ? read->second : std::vector<ce::BYTE>());
        // This writes another value of the same key, which does not set off the watch again; hence
        // the single entry expected in seen.
        Put(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Seen", ce::REG_DWORD, DwordBytes(1));
    });
    Put(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Signal Strength Raw", ce::REG_DWORD, DwordBytes(42));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], DwordBytes(42));
}

TEST_F(RegistryWatch, UnwatchStopsTheCalls) {
    int kept = 0;
    int dropped = 0;
    // The id is dropped, yet the watch stays active: it ends through Unwatch, not with the id.
    Count(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count", kept);
    const auto id = Count(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count", dropped);
    Put(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count", ce::REG_DWORD, DwordBytes(1));
    registry().Unwatch(id);
    Put(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count", ce::REG_DWORD, DwordBytes(2));
    // Both watches see the first write, and only the kept one sees the second: 2 calls against 1.
    // Removing one leaves the other on the same value untouched.
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(dropped, 1);
}

TEST_F(RegistryWatch, WatchBelowAnOpenKeyAndRefuseABadOne) {
    // Opening a key does not create it, so this write makes System\State exist first.
    Put(HKEY_CURRENT_USER, u"System\\State", u"Unrelated", ce::REG_DWORD, DwordBytes(0));
    ce::HKEY state;
    ASSERT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, u"System\\State", 0, 0, &state), ce::ERROR_SUCCESS);
    int calls = 0;
    ASSERT_NE(Count(state, u"Messages\\TotalEmail\\Unread", u"Count", calls), 0u);
    // The handle is closed before the write, and the call still has to come. The watch therefore
    // may not depend on the handle it was registered with.
    ce::RegCloseKey(state);
    Put(HKEY_CURRENT_USER, u"System\\State\\Messages\\TotalEmail\\Unread", u"Count", ce::REG_DWORD,
        DwordBytes(4));
    EXPECT_EQ(calls, 1);

    EXPECT_EQ(Count(state, u"Messages", u"Count", calls), 0u); // the handle was closed
}

} // namespace
} // namespace registry_test
