// The registry calls as a program on the device makes them.

#include "platform/registry/Registry.h"
#include "RegistryFixture.h"

#include "platform/registry/ShellRegistry.h"

namespace registry_test {
namespace {

using ce::BYTE;
using ce::DWORD;
using ce::HKEY;
using ce::HKEY_CURRENT_USER;
using ce::HKEY_LOCAL_MACHINE;

class RegistryApi : public DeviceTest {};

TEST_F(RegistryApi, ValuesOfEveryTypeComeBackAsWritten) {
    struct Case {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // The unusual entries matter most. The last name is empty and means the key's default value,
    // NoBytes has to come back as an existing value of length zero, and Unicode holds a character
    // that takes two UTF-16 units. Type and bytes are compared exactly, so a terminator added or
    // cut off on the way would fail.
    const Case cases[] = {
        {u"Count", ce::REG_DWORD, DwordBytes(0xFFFFFFFF)},
        {u"Zero", ce::REG_DWORD, DwordBytes(0)},
        {u"Path", ce::REG_SZ, SzBytes(u"\\Program Files\\Travona\\")},
        {u"Unicode", ce::REG_SZ, SzBytes(u"\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600")},
        {u"NoTerminator", ce::REG_SZ, Bytes({'a', 0, 'b', 0})}, // kept as the caller gave it
        {u"Empty", ce::REG_SZ, SzBytes(u"")},
        {u"Blob", ce::REG_BINARY, Bytes({0x00, 0xFF, 0x00, 0x7F, 0x80})},
        {u"NoBytes", ce::REG_BINARY, {}},
        {u"", ce::REG_SZ, SzBytes(u"default")},
    };
    for (const auto& c : cases)
        Put(HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Test", c.name, c.type, c.data);
    Boot(); // and once more from the file alone
    // Counts by index so that a failure can name its case, the value names being UTF-16 and one of
    // them empty.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto read = Read(HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Test", cases[i].name);
        ASSERT_TRUE(read) << "case " << i;
        EXPECT_EQ(read->first, cases[i].type) << "case " << i;
        EXPECT_EQ(read->second, cases[i].data) << "case " << i;
    }
}

TEST_F(RegistryApi, KeyAndValueNamesIgnoreCaseButKeepTheirSpelling) {
    // The key name is Cyrillic, so ignoring case has to work beyond ASCII.
    Put(HKEY_CURRENT_USER, u"Software\\Halvora\\\u041a\u043b\u044e\u0447", u"ShowWeather", ce::REG_DWORD,
        DwordBytes(1));
    // The same key and value in another spelling. It must replace the 1 by 7 and not add a second
    // key or value beside the first.
    Put(HKEY_CURRENT_USER, u"SOFTWARE\\halvora\\\u043a\u043b\u044e\u0447", u"SHOWWEATHER", ce::REG_DWORD,
        DwordBytes(7));

    const auto read = Read(HKEY_CURRENT_USER, u"software\\HALVORA\\\u041a\u041b\u042e\u0427", u"showweather");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->second, DwordBytes(7));

    HKEY key;
    DWORD disposition = 0;
    // Creating a key that exists in another spelling opens it, and the disposition says so.
    ASSERT_EQ(
        ce::RegCreateKeyEx(HKEY_CURRENT_USER, u"software", 0, nullptr, 0, 0, nullptr, &key, &disposition),
        ce::ERROR_SUCCESS);
    EXPECT_EQ(disposition, ce::REG_OPENED_EXISTING_KEY);
    char16_t name[32];
    // On the way in the size is the room in the buffer, on the way out the length of the name
    // without its terminator.
    DWORD size = 32;
    ASSERT_EQ(ce::RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ce::ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, size), u"Halvora");
    size = 32;
    // Software has a single subkey. A second entry here would mean that the two spellings had made
    // two keys.
    EXPECT_EQ(ce::RegEnumKeyEx(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr),
              ce::ERROR_NO_MORE_ITEMS);
    ce::RegCloseKey(key);

    ASSERT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Halvora\\\u041a\u043b\u044e\u0447", 0, 0, &key),
              ce::ERROR_SUCCESS);
    DWORD type = 0;
    BYTE data[4];
    // The enumeration before has overwritten size, so it is set to the full room again.
    size = 32;
    DWORD dataSize = sizeof data;
    ASSERT_EQ(ce::RegEnumValue(key, 0, name, &size, nullptr, &type, data, &dataSize), ce::ERROR_SUCCESS);
    // The first spelling stays although the value was last written as SHOWWEATHER.
    EXPECT_EQ(std::u16string(name, size), u"ShowWeather");
    ce::RegCloseKey(key);
}

TEST_F(RegistryApi, NewKeyReportsItsCreationOnce) {
    HKEY key;
    DWORD disposition = 0;
    ASSERT_EQ(ce::RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Microsoft\\Shell\\Keys\\40C1", 0, nullptr,
                                 0, 0, nullptr, &key, &disposition),
              ce::ERROR_SUCCESS);
    // The disposition speaks of the last key in the path; the keys above it are made along the way
    // if they are not there.
    EXPECT_EQ(disposition, ce::REG_CREATED_NEW_KEY);
    ce::RegCloseKey(key);
    // A leading backslash names the same key as without it.
    ASSERT_EQ(ce::RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shell\\Keys\\40C1", 0, nullptr, 0,
                                 0, nullptr, &key, &disposition),
              ce::ERROR_SUCCESS);
    EXPECT_EQ(disposition, ce::REG_OPENED_EXISTING_KEY);
    ce::RegCloseKey(key);
}

TEST_F(RegistryApi, BufferTooSmallFailsAndTellsTheSizeNeeded) {
    const auto text = SzBytes(u"Capture");
    Put(HKEY_CURRENT_USER, u"Software\\Halvora", u"Name prefix", ce::REG_SZ, text);
    HKEY key;
    ASSERT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Halvora", 0, 0, &key), ce::ERROR_SUCCESS);

    DWORD type = 0;
    // Asking without a buffer is the usual way to learn the size, so it succeeds even though the
    // size passed in is 0. "Capture" is 7 characters and a terminator, which makes 16 bytes.
    DWORD size = 0;
    EXPECT_EQ(ce::RegQueryValueEx(key, u"Name prefix", nullptr, &type, nullptr, &size), ce::ERROR_SUCCESS);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(type, ce::REG_SZ);

    // 15 bytes, one too few. The call must fail and still report 16, so that the caller can come
    // back with enough room.
    std::vector<BYTE> buffer(text.size() - 1, 0xAA);
    size = static_cast<DWORD>(buffer.size());
    EXPECT_EQ(ce::RegQueryValueEx(key, u"Name prefix", nullptr, &type, buffer.data(), &size),
              ce::ERROR_MORE_DATA);
    EXPECT_EQ(size, text.size());

    buffer.assign(text.size(), 0);
    size = static_cast<DWORD>(buffer.size());
    EXPECT_EQ(ce::RegQueryValueEx(key, u"Name prefix", nullptr, &type, buffer.data(), &size),
              ce::ERROR_SUCCESS);
    EXPECT_EQ(buffer, text);

    // A buffer without a size is refused, since the call could not know how much it may write.
    EXPECT_EQ(ce::RegQueryValueEx(key, u"Name prefix", nullptr, &type, buffer.data(), nullptr),
              ce::ERROR_INVALID_PARAMETER);
    ce::RegCloseKey(key);
}

// The query does not convert or check types: it hands over the four bytes and reports REG_BINARY.
// The lowest byte comes first, so 78 56 34 12 read as a DWORD is 0x12345678.
TEST_F(RegistryApi, DwordReadsFromFourByteBinary) {
    Put(HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lockveil", u"HWND", ce::REG_BINARY,
        Bytes({0x78, 0x56, 0x34, 0x12}));
    HKEY key;
    ASSERT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lockveil", 0, 0, &key),
              ce::ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    EXPECT_EQ(ce::RegQueryValueEx(key, u"HWND", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ce::ERROR_SUCCESS);
    EXPECT_EQ(type, ce::REG_BINARY);
    EXPECT_EQ(value, 0x12345678u);
    ce::RegCloseKey(key);
}

TEST_F(RegistryApi, MissingKeysValuesAndHandlesFailAsOnThePhone) {
    HKEY key;
    EXPECT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, u"System\\State\\Phone", 0, 0, &key),
              ce::ERROR_FILE_NOT_FOUND);
    // Makes the key but not the value asked for below, which separates a missing value from the
    // missing key above. Both give the same error.
    Put(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Other", ce::REG_DWORD, DwordBytes(1));
    ASSERT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, u"System\\State\\Phone", 0, 0, &key), ce::ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(ce::RegQueryValueEx(key, u"Missed Call Count", nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(&value), &size),
              ce::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ce::RegDeleteValue(key, u"Missed Call Count"), ce::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ce::RegCloseKey(key), ce::ERROR_SUCCESS);
    // A handle is good for one close. After that it is refused like the made-up number below, even
    // for the value Other, which does exist.
    EXPECT_EQ(ce::RegCloseKey(key), ce::ERROR_INVALID_HANDLE);
    EXPECT_EQ(ce::RegQueryValueEx(key, u"Other", nullptr, nullptr, nullptr, &size), ce::ERROR_INVALID_HANDLE);
    EXPECT_EQ(ce::RegQueryValueEx(HKEY{0x1234}, u"Other", nullptr, nullptr, nullptr, &size),
              ce::ERROR_INVALID_HANDLE);
}

TEST_F(RegistryApi, DwordMustBeFourBytes) {
    HKEY key;
    ASSERT_EQ(ce::RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ce::ERROR_SUCCESS);
    // Two bytes are refused for a DWORD rather than padded to four.
    const BYTE two[2] = {1, 2};
    EXPECT_EQ(ce::RegSetValueEx(key, u"Short", 0, ce::REG_DWORD, two, sizeof two),
              ce::ERROR_INVALID_PARAMETER);
    // A length without data is refused for binary values as well.
    EXPECT_EQ(ce::RegSetValueEx(key, u"Nothing", 0, ce::REG_BINARY, nullptr, 4), ce::ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    // The refused write must not have left a value behind, not even an empty one.
    EXPECT_EQ(ce::RegQueryValueEx(key, u"Short", nullptr, nullptr, nullptr, &size), ce::ERROR_FILE_NOT_FOUND);
    ce::RegCloseKey(key);
}

TEST_F(RegistryApi, DeletingAKeyTakesItsSubkeysAndSparesItsSiblings) {
    Put(HKEY_CURRENT_USER, u"Tree\\A", u"V", ce::REG_DWORD, DwordBytes(1));
    Put(HKEY_CURRENT_USER, u"Tree\\A\\B\\C", u"V", ce::REG_DWORD, DwordBytes(2));
    // Begins with the same letter as Tree\A but is its sibling. Deleting by comparing the start of
    // the path without the separator would take it along.
    Put(HKEY_CURRENT_USER, u"Tree\\AB", u"V", ce::REG_DWORD, DwordBytes(3));
    HKEY inner;
    // Opened before the deletion, to see what becomes of a handle whose key disappears with its
    // parent.
    ASSERT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, u"Tree\\A\\B", 0, 0, &inner), ce::ERROR_SUCCESS);
    HKEY tree;
    ASSERT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, u"Tree", 0, 0, &tree), ce::ERROR_SUCCESS);

    // The lower-case name finds A, and the open handle further down does not stop the deletion.
    EXPECT_EQ(ce::RegDeleteKey(tree, u"a"), ce::ERROR_SUCCESS);

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Tree\\A"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Tree\\A\\B\\C"));
    EXPECT_TRUE(Read(HKEY_CURRENT_USER, u"Tree\\AB", u"V"));
    // A handle to a key that went away refuses work instead of writing into nowhere.
    const auto four = DwordBytes(4);
    EXPECT_EQ(ce::RegSetValueEx(inner, u"V", 0, ce::REG_DWORD, four.data(), 4), ce::ERROR_KEY_DELETED);
    HKEY child;
    DWORD disposition = 0;
    // Creating below a deleted key is refused too; otherwise the deleted branch would come back in
    // part.
    EXPECT_EQ(ce::RegCreateKeyEx(inner, u"D", 0, nullptr, 0, 0, nullptr, &child, &disposition),
              ce::ERROR_KEY_DELETED);
    EXPECT_EQ(ce::RegDeleteKey(tree, u"A"), ce::ERROR_FILE_NOT_FOUND);
    // Without a subkey name the call would be aimed at the root itself, which is refused.
    EXPECT_EQ(ce::RegDeleteKey(HKEY_CURRENT_USER, nullptr), ce::ERROR_ACCESS_DENIED);
    ce::RegCloseKey(inner);
    ce::RegCloseKey(tree);
}

TEST_F(RegistryApi, EnumerationListsSubkeysByNameAndValuesInOrderMade) {
    // Made in neither alphabetical nor reverse order. Sorting has to ignore case: by character
    // code alpha would come last, after Zeta, because small letters follow capitals.
    for (const char16_t* name : {u"Zeta", u"alpha", u"Mu", u"Beta"})
        Put(HKEY_LOCAL_MACHINE, (std::u16string(u"Keys\\") + name).c_str(), u"Name", ce::REG_SZ,
            SzBytes(name));
    Put(HKEY_LOCAL_MACHINE, u"Keys", u"Second", ce::REG_DWORD, DwordBytes(2));
    Put(HKEY_LOCAL_MACHINE, u"Keys", u"First", ce::REG_BINARY, Bytes({1, 2, 3, 4, 5, 6}));
    Put(HKEY_LOCAL_MACHINE, u"Keys", u"Second", ce::REG_DWORD, DwordBytes(3)); // rewriting keeps the place

    HKEY key;
    ASSERT_EQ(ce::RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Keys", 0, 0, &key), ce::ERROR_SUCCESS);
    std::vector<std::u16string> keys;
    char16_t name[8];
    for (DWORD i = 0;; ++i) {
        // Set anew in each round, because the call before has replaced it by the length of the
        // name it found. Eight units hold the longest name used here, Second, with its terminator.
        DWORD size = 8;
        const auto status = ce::RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status != ce::ERROR_SUCCESS) {
            EXPECT_EQ(status, ce::ERROR_NO_MORE_ITEMS);
            break;
        }
        keys.emplace_back(name, size);
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"alpha", u"Beta", u"Mu", u"Zeta"}));

    DWORD tooSmall = 5; // "alpha" needs room for its terminator
    EXPECT_EQ(ce::RegEnumKeyEx(key, 0, name, &tooSmall, nullptr, nullptr, nullptr, nullptr),
              ce::ERROR_MORE_DATA);

    std::vector<std::u16string> values;
    for (DWORD i = 0;; ++i) {
        DWORD size = 8;
        if (ce::RegEnumValue(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ce::ERROR_SUCCESS)
            break;
        values.emplace_back(name, size);
    }
    // Values keep the order in which they were first written. Sorting them like the keys would put
    // First in front.
    EXPECT_EQ(values, (std::vector<std::u16string>{u"Second", u"First"}));

    DWORD subKeys = 0, maxSubKey = 0, valueCount = 0, maxValueName = 0, maxValue = 0;
    ASSERT_EQ(ce::RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &valueCount,
                                  &maxValueName, &maxValue, nullptr, nullptr),
              ce::ERROR_SUCCESS);
    // The lengths leave out the terminator: alpha is 5, Second is 6. There are two values after
    // three writes, as one of them was a rewrite. The largest data is the binary value with 6
    // bytes, against 4 for the DWORD.
    EXPECT_EQ(subKeys, 4u);
    EXPECT_EQ(maxSubKey, 5u);
    EXPECT_EQ(valueCount, 2u);
    EXPECT_EQ(maxValueName, 6u);
    EXPECT_EQ(maxValue, 6u);
    ce::RegCloseKey(key);
}

TEST_F(RegistryApi, ShellStringHelpersReadWithinTheCallersLimit) {
    using ce::SUCCEEDED;
    // The shell helper takes a plain string and adds the terminator to the stored bytes, which the
    // comparison with SzBytes below confirms.
    EXPECT_TRUE(SUCCEEDED(ce::RegistrySetString(HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lumidesk",
                                                u"ContactParam", u"\\My Documents\\a.bmp")));
    char16_t buffer[256];
    EXPECT_TRUE(SUCCEEDED(ce::RegistryGetString(HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lumidesk",
                                                u"contactparam", buffer, 256)));
    EXPECT_EQ(std::u16string(buffer), u"\\My Documents\\a.bmp");
    const auto stored = Read(HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lumidesk", u"ContactParam");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->second, SzBytes(u"\\My Documents\\a.bmp"));

    // 19 characters and the terminator do not fit in 19.
    EXPECT_FALSE(SUCCEEDED(ce::RegistryGetString(HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lumidesk",
                                                 u"ContactParam", buffer, 19)));
    // The buffer still held the path from the read before, so this shows that a failed read
    // empties it and does not leave old or cut-off text.
    EXPECT_EQ(buffer[0], u'\0');

    // A number the registry does not hold: if it is still 42 after the failed read, the call has
    // left the caller's variable alone.
    DWORD number = 42;
    EXPECT_FALSE(SUCCEEDED(ce::RegistryGetDWORD(HKEY_CURRENT_USER, u"Software\\Nowhere", u"X", &number)));
    EXPECT_EQ(number, 42u);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Nowhere")); // a read leaves nothing behind
    // Unlike the read, the write makes the missing key.
    EXPECT_TRUE(SUCCEEDED(ce::RegistrySetDWORD(HKEY_CURRENT_USER, u"Software\\Nowhere", u"X", 9)));
    EXPECT_TRUE(SUCCEEDED(ce::RegistryGetDWORD(HKEY_CURRENT_USER, u"Software\\Nowhere", u"X", &number)));
    EXPECT_EQ(number, 9u);
    // X is a DWORD now. The string helper checks the type and fails, where RegQueryValueEx would
    // hand over the bytes.
    EXPECT_FALSE(
        SUCCEEDED(ce::RegistryGetString(HKEY_CURRENT_USER, u"Software\\Nowhere", u"X", buffer, 256)));
}

} // namespace
} // namespace registry_test

namespace registry_test {
namespace {

TEST_F(RegistryApi, NamesThePhoneCannotHoldAreRefused) {
    // 255 characters is the longest name accepted, for keys and for values. It applies to each
    // part of a path and not to the whole: Software, the backslash and this name make 264
    // characters and still work.
    const std::u16string longest(255, u'k');
    const std::u16string tooLong(256, u'k');
    HKEY key{};
    DWORD disposition = 0;
    ASSERT_EQ(ce::RegCreateKeyEx(HKEY_CURRENT_USER, (u"Software\\" + longest).c_str(), 0, nullptr, 0, 0, nullptr,
                                 &key, &disposition),
              ce::ERROR_SUCCESS);
    EXPECT_EQ(ce::RegSetValueEx(key, longest.c_str(), 0, ce::REG_DWORD, DwordBytes(1).data(), 4), ce::ERROR_SUCCESS);
    EXPECT_EQ(ce::RegSetValueEx(key, tooLong.c_str(), 0, ce::REG_DWORD, DwordBytes(1).data(), 4),
              ce::ERROR_INVALID_PARAMETER);
    ce::RegCloseKey(key);
    // The long name stands in the middle this time, so each part has to be checked and not just
    // the last.
    EXPECT_EQ(ce::RegCreateKeyEx(HKEY_CURRENT_USER, (u"Software\\" + tooLong + u"\\Below").c_str(), 0, nullptr, 0,
                                 0, nullptr, &key, &disposition),
              ce::ERROR_INVALID_PARAMETER);
    // Opening does not complain about the length. No key can have such a name, so it is simply not
    // found.
    EXPECT_EQ(ce::RegOpenKeyEx(HKEY_CURRENT_USER, (u"Software\\" + tooLong).c_str(), 0, 0, &key),
              ce::ERROR_FILE_NOT_FOUND);

    // A zero inside a name can only come from a caller that passes its length (the `reg` command,
    // the console): such a key could never be opened again by name.
    using namespace std::string_view_literals;
    // Goes to the registry service itself, because the calls above take strings that end at the
    // first zero. The sv literals carry their length, so the zero and the letters after it are
    // part of the name.
    auto& registry = device().service<ce::Registry>();
    EXPECT_EQ(registry.CreateKey(HKEY_CURRENT_USER, u"Software\\N\0ul"sv, key, disposition),
              ce::ERROR_INVALID_PARAMETER);
    // A key with a proper name, so that the refusal below can only be about the value's name.
    ASSERT_EQ(registry.CreateKey(HKEY_CURRENT_USER, u"Software\\Named"sv, key, disposition), ce::ERROR_SUCCESS);
    EXPECT_EQ(registry.SetValue(key, u"N\0ul"sv, ce::RegistryValue{ce::REG_DWORD, DwordBytes(1)}),
              ce::ERROR_INVALID_PARAMETER);
    registry.CloseKey(key);
}

} // namespace
} // namespace registry_test
