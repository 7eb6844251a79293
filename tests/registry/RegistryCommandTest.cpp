// `reg` on a device: what each command prints and how it exits.

#include "RegistryFixture.h"

#include "device/tools/RegistryCommand.h"

#include <sstream>

namespace registry_test {
namespace {

// Drives the registry command in-process against a device booted on a temporary root, and checks
// the exit code, the standard output and the error text. A call to Reg hands its arguments to
// RunRegistryCommand with two string streams and returns the three results as one Outcome. Set-up
// and cross-checks go through the fixture's Put, Read and KeyExists, which use the registry API
// instead of the command, so an error shared by the command's own reader and writer would still
// show. The expected exit codes form three groups: 0 for success, 1 when the registry has no such
// entry or refuses it, and 2 for bad usage.
struct Outcome {
    int exit_code = 0;
    std::string out;
    std::string err;
};

class RegistryCommand : public DeviceTest {
  protected:
    Outcome Reg(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        Outcome outcome;
        outcome.exit_code = travona::RunRegistryCommand(device(), args, out, err);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }
};

TEST_F(RegistryCommand, SetThenGetPrintsEachTypeOnOneLine) {
    struct Case {
        std::string type;
        std::string value;
        std::string printed;
    };
    // The rows run in order on one and the same value, so a row must also replace the type and
    // data left by the row before, as when binary follows sz. 4294967295 is 2^32 - 1, the largest
    // DWORD, and 0XfF is 15 * 16 + 15 = 255. The text literals are split before the "e" because a
    // hex escape takes in every hex digit that follows it.
    const Case cases[] = {
        {"dword", "4294967295", "4294967295"},
        {"DWORD", "0x10", "16"},
        {"dword", "0XfF", "255"},
        {"dword", "0", "0"},
        {"sz",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC"},
        {"sz", "", ""},
        {"binary", "0a0B0c", "0a0b0c"},
        {"binary", "0a 0b  ff", "0a0bff"},
        {"binary", "", ""},
    };
    for (const auto& c : cases) {
        const auto set = Reg({"set", "hkcu", "Software\\Halvora\\Travona\\Test", "Value", c.type, c.value});
        EXPECT_EQ(set.exit_code, 0) << c.type << " " << c.value << ": " << set.err;
        // Root, key path and value name differ in case from the set above, so the lookup has to
        // ignore case to find the value.
        const auto get = Reg({"get", "HKCU", "software\\halvora\\travona\\test", "value"});
        EXPECT_EQ(get.exit_code, 0) << get.err;
        // An empty sz or binary value still prints its line end, so the expected output is then a
        // lone newline.
        EXPECT_EQ(get.out, c.printed + "\n") << c.type << " " << c.value;
        EXPECT_EQ(get.err, "");
    }
}

TEST_F(RegistryCommand, WritesWhatProgramsRead) {
    ASSERT_EQ(
        Reg({"set", "HKLM", "System\\State\\Phone", "Signal Strength Raw", "dword", "0x12345678"}).exit_code,
        0);
    ASSERT_EQ(Reg({"set", "HKCU", "Software\\Halvora\\Travona\\Lumidesk", "PathRes", "sz", "\\Skyfetch\\"})
                  .exit_code,
              0);
    const auto dword = Read(ce::HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Signal Strength Raw");
    ASSERT_TRUE(dword);
    EXPECT_EQ(dword->first, ce::REG_DWORD);
    // The four bytes of 0x12345678 all differ, so a swapped byte order cannot pass unnoticed.
    EXPECT_EQ(dword->second, DwordBytes(0x12345678));
    const auto text = Read(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Lumidesk", u"PathRes");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->first, ce::REG_SZ);
    // The command has to store the terminator too: 10 characters and a zero make 11 * 2 = 22
    // bytes.
    EXPECT_EQ(text->second, SzBytes(u"\\Skyfetch\\"));
}

TEST_F(RegistryCommand, ListShowsSubkeysThenValues) {
    // This Put also creates Taskwarden itself. Screen Capture is made before Apps on purpose: the
    // listing below expects Apps first, so subkeys do not come out in the order of creation, while
    // the values do.
    Put(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Taskwarden\\Screen Capture", u"Name prefix",
        ce::REG_SZ, SzBytes(u"Capture"));
    Put(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Taskwarden", u"TypeAddItem", ce::REG_DWORD,
        DwordBytes(2));
    Put(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Taskwarden", u"Blob", ce::REG_BINARY,
        Bytes({1, 0xAB}));
    Put(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Taskwarden", u"Note", ce::REG_SZ,
        SzBytes(u"a\nb"));
    Put(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\Travona\\Taskwarden\\Apps", u"X", ce::REG_DWORD,
        DwordBytes(0));

    const auto list = Reg({"list", "HKCU", "Software\\Halvora\\Travona\\Taskwarden"});
    EXPECT_EQ(list.exit_code, 0) << list.err;
    // The values inside Apps and Screen Capture are absent because the listing goes one level
    // deep. The line feed in Note prints as a question mark, which keeps one line per value.
    EXPECT_EQ(list.out, "[Apps]\n"
                        "[Screen Capture]\n"
                        "TypeAddItem\tdword\t2\n"
                        "Blob\tbinary\t01ab\n"
                        "Note\tsz\ta?b\n");
}

TEST_F(RegistryCommand, DeleteRemovesValueOrWholeKey) {
    Put(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\A\\B", u"V", ce::REG_DWORD, DwordBytes(1));
    Put(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\A", u"W", ce::REG_DWORD, DwordBytes(1));

    // With a value name, delete removes that value and leaves the subkeys alone; without one, as
    // below, it takes the key with everything under it but not its parent.
    EXPECT_EQ(Reg({"delete", "HKCU", "Software\\Halvora\\A", "w"}).exit_code, 0);
    EXPECT_FALSE(Read(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\A", u"W"));
    EXPECT_TRUE(Read(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\A\\B", u"V"));

    EXPECT_EQ(Reg({"delete", "HKCU", "Software\\Halvora\\A"}).exit_code, 0);
    EXPECT_FALSE(KeyExists(ce::HKEY_CURRENT_USER, u"Software\\Halvora\\A"));
    EXPECT_TRUE(KeyExists(ce::HKEY_CURRENT_USER, u"Software\\Halvora"));
}

TEST_F(RegistryCommand, MissingKeyOrValueExitsOneWithASentence) {
    Put(ce::HKEY_CURRENT_USER, u"Software\\Halvora", u"V", ce::REG_DWORD, DwordBytes(1));
    // The last row names a key that exists under HKCU alone, so it fails only if the two roots are
    // kept apart.
    const std::vector<std::string> cases[] = {
        {"get", "HKCU", "Software\\Nowhere", "V"},
        {"get", "HKCU", "Software\\Halvora", "Missing"},
        {"delete", "HKCU", "Software\\Halvora", "Missing"},
        {"delete", "HKCU", "Software\\Nowhere"},
        {"list", "HKLM", "Software\\Halvora"},
    };
    for (const auto& args : cases) {
        const auto outcome = Reg(args);
        EXPECT_EQ(outcome.exit_code, 1) << args[0] << " " << args[2];
        EXPECT_EQ(outcome.out, "");
        // Exactly one line end means the error is a single line, neither empty nor followed by a
        // usage text.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    EXPECT_EQ(Reg({"get", "HKCU", "Software\\Halvora", "Missing"}).err,
              "The value \"Missing\" does not exist under HKCU\\Software\\Halvora.\n");
    EXPECT_EQ(Reg({"get", "HKCU", "Software\\Nowhere", "V"}).err,
              "The key HKCU\\Software\\Nowhere does not exist.\n");
    EXPECT_FALSE(KeyExists(ce::HKEY_CURRENT_USER, u"Software\\Nowhere")); // reading made no key
}

TEST_F(RegistryCommand, BadUsageExitsTwoAndChangesNothing) {
    // 4294967296 is 2^32, one more than a DWORD holds. "abc" has an odd number of digits, and "a
    // b" splits a byte, whereas a space between whole bytes is accepted elsewhere in these tests.
    // An empty dword is refused although an empty sz or binary is allowed. The last two rows name
    // no key below the root, so they would delete the root itself.
    const std::vector<std::string> cases[] = {
        {},
        {"put", "HKCU", "K", "V"},
        {"get", "HKCU", "K"},
        {"get", "HKCU", "K", "V", "extra"},
        {"set", "HKCU", "K", "V", "dword"},
        {"get", "HKCR", "K", "V"},
        {"set", "HKXX", "K", "V", "dword", "1"},
        {"set", "HKCU", "K", "V", "dword", "4294967296"},
        {"set", "HKCU", "K", "V", "dword", "-1"},
        {"set", "HKCU", "K", "V", "dword", "0x"},
        {"set", "HKCU", "K", "V", "dword", "12a"},
        {"set", "HKCU", "K", "V", "dword", ""},
        {"set", "HKCU", "K", "V", "binary", "0g"},
        {"set", "HKCU", "K", "V", "binary", "abc"},
        {"set", "HKCU", "K", "V", "binary", "a b"},
        {"set", "HKCU", "K", "V", "qword", "1"},
        {"delete", "HKCU", ""},
        {"delete", "HKCU", "\\"},
    };
    for (const auto& args : cases) {
        const auto outcome = Reg(args);
        // The first row has no arguments, so args[0] may not be read for it.
        EXPECT_EQ(outcome.exit_code, 2) << (args.empty() ? "(none)" : args[0]) << " " << args.size();
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    // The set rows under HKCU all aim at K, so this one check covers them.
    EXPECT_FALSE(KeyExists(ce::HKEY_CURRENT_USER, u"K"));
}

TEST_F(RegistryCommand, NamesThePhoneCannotHoldExitOneWithItsErrorCode) {
    const std::string tooLong(256, 'k');
    // The limit is 255 characters for a key name and a value name alike; the last line of the test
    // shows that 255 still passes. In the third row the explicit length carries the string past
    // its embedded NUL. Without it the constructor would stop there and the key would get the
    // ordinary name N.
    const std::vector<std::vector<std::string>> refused = {
        {"set", "HKCU", "Software\\" + tooLong, "Name", "dword", "1"},
        {"set", "HKCU", "Software\\Named", tooLong, "dword", "1"},
        {"set", "HKCU", std::string("Software\\N\0ul", 14), "Name", "dword", "1"},
    };
    for (const auto& args : refused) {
        const auto outcome = Reg(args);
        // The command line is well formed here and the registry turns the name down, hence 1 and
        // not 2. Error 87 is ERROR_INVALID_PARAMETER.
        EXPECT_EQ(outcome.exit_code, 1) << args[2].size();
        EXPECT_NE(outcome.err.find("error 87"), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(Reg({"set", "HKCU", "Software\\Named", std::string(255, 'k'), "dword", "1"}).exit_code, 0);
}

} // namespace
} // namespace registry_test
