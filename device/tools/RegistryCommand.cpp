/*
 * Runs one registry command typed on the host and reports it through two streams and an exit code.
 * RequestParser turns the words into a Request, or tells the usage error before a registry is
 * touched; an Invocation then carries the request out on one ce::Registry. RunRegistryCommand does
 * this on a device its caller already has. RunRegistryCommandOnRoot starts from a directory
 * instead: a write is first offered to the phone running there, and a read, or a write that found
 * no phone, runs on a Device made for this one command.
 */
#include "device/tools/RegistryCommand.h"

#include "device/Provisioning.h"
#include "device/viewer/CtlClient.h"
#include "device/viewer/ViewerEndpoint.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryApi.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace travona {

namespace {

using ce::DWORD;
using ce::HKEY;
using ce::RegistryValue;

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Whom the device takes a write from the host for.
constexpr const char16_t* kHostProgram = u"\\Windows\\regedit.exe";

// Printed alone for help and in brackets after the reason for bad usage, so it carries no full
// stop or newline of its own.
constexpr std::string_view kUsage =
    "usage: reg get ROOT KEY NAME | reg set ROOT KEY NAME dword|sz|binary VALUE | "
    "reg delete ROOT KEY [NAME] | reg list ROOT KEY";

// The command's text is UTF-8 on the host and UTF-16 on the device; malformed input becomes U+FFFD
// rather than failing, so a stray byte cannot make a value unreachable.
std::u16string FromUtf8(std::string_view text) {
    return ce::Utf8ToWide(text);
}
std::string ToUtf8(std::u16string_view text) {
    return ce::WideToUtf8(text);
}

// Any other word, "HKCR" for example, gives nothing, which Parse reports as bad usage.
std::optional<HKEY> ParseRoot(std::string_view word) {
    if (ce::EqualIgnoringCase(word, "HKCU"))
        return ce::HKEY_CURRENT_USER;
    if (ce::EqualIgnoringCase(word, "HKLM"))
        return ce::HKEY_LOCAL_MACHINE;
    return std::nullopt;
}

// Gives -1 for a character that is no hexadecimal digit. 'F' is folded to 'f' first and gives 5 +
// 10 = 15.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = ce::FoldCase(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::optional<DWORD> ParseDword(std::string_view text) {
    constexpr std::uint64_t kLargest = 0xFFFFFFFFu;
    // The prefix counts only when something follows it: "0x" alone stays decimal and is refused at
    // its 'x', while "0x1F" loses two characters and gives 1 * 16 + 15 = 31.
    const bool hex = text.size() > 2 && text[0] == '0' && ce::FoldCase(text[1]) == 'x';
    if (hex)
        text.remove_prefix(2);
    if (text.empty())
        return std::nullopt;
    const int base = hex ? 16 : 10;
    std::uint64_t number = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        // HexDigit takes letters whatever the base, so the second test is what refuses "12a" as a
        // decimal: its 'a' is 10.
        if (digit < 0 || digit >= base)
            return std::nullopt;
        number = number * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so the number is at most 0xFFFFFFFF before the next
        // multiplication and the 64-bit sum cannot wrap however long the text is. "4294967296"
        // reaches 429496729 * 10 + 6, one above the largest, and is refused.
        if (number > kLargest)
            return std::nullopt;
    }
    return static_cast<DWORD>(number);
}

// Empty or blank text gives an empty vector, which is a valid value without data; nullopt is kept
// for malformed text.
std::optional<std::vector<ce::BYTE>> ParseHex(std::string_view text) {
    std::vector<ce::BYTE> bytes;
    // The first digit of a pair waits here for the second; -1 means that the next digit starts a
    // byte. "0a 1" stores 0 * 16 + 10 = 10, then ends with the 1 still waiting and is refused
    // after the loop.
    int high = -1;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (high >= 0)
                return std::nullopt; // a blank inside a byte
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<ce::BYTE>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

// Stored text may lack its terminator, hold more after it or have an odd number of bytes. The
// division drops an odd last byte, and the string's own terminator stops the length search when
// the data has none. Six bytes holding 'a', 'b' and a zero give three units, cut to "ab".
std::u16string TextOf(const RegistryValue& value) {
    std::u16string text(value.data.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), value.data.data(), text.size() * sizeof(char16_t));
    return text.substr(0, std::u16string_view(text.c_str()).size());
}

// The high digit comes first and a leading zero is kept, so 10 gives "0a" and ParseHex can pair
// the digits again without separators.
std::string Hex(const std::vector<ce::BYTE>& bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const ce::BYTE b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    return text;
}

std::string Display(const RegistryValue& value) {
    // The size is tested beside the type because the type does not vouch for the length: copying
    // four bytes out of a shorter value would read past its end. A DWORD of another size falls
    // through to hexadecimal.
    if (value.type == ce::REG_DWORD && value.data.size() == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, value.data.data(), sizeof number);
        return std::to_string(number);
    }
    if (value.type == ce::REG_SZ || value.type == ce::REG_EXPAND_SZ)
        return ToUtf8(TextOf(value));
    return Hex(value.data);
}

std::string TypeName(DWORD type) {
    switch (type) {
    case ce::REG_NONE:
        return "none";
    case ce::REG_SZ:
        return "sz";
    case ce::REG_EXPAND_SZ:
        return "expand_sz";
    case ce::REG_BINARY:
        return "binary";
    case ce::REG_DWORD:
        return "dword";
    case ce::REG_MULTI_SZ:
        return "multi_sz";
    // A type without a word here shows as its number, so listing a key does not fail on an unusual
    // value.
    default:
        return std::to_string(type);
    }
}

// Replaces tabs and newlines too, which would otherwise split a field or an entry of the listing.
// The unsigned cast keeps the bytes of multi-byte UTF-8, 0x80 and above, from counting as negative
// and turning into '?'.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

// True for "" and for backslashes alone. Parse uses it to keep the path out of messages and to
// refuse the deletion of a root.
bool NamesRoot(std::string_view key) {
    return key.find_first_not_of('\\') == std::string_view::npos;
}

enum class Verb { Help, Get, Set, DeleteValue, DeleteKey, List };

// A command as typed, checked for usage and with its value already parsed, so that bad usage is
// found before any registry, the root's or a running phone's, is touched.
struct Request {
    Verb verb = Verb::Help;
    HKEY root;
    std::string key;     // as typed, UTF-8
    std::string keyText; // "HKCU\\path", for messages
    std::string name;
    RegistryValue value;
};

class RequestParser {
  public:
    explicit RequestParser(std::ostream& err) : m_err(err) {}

    // Nothing after bad usage, which has then been told on `err`.
    std::optional<Request> Parse(const std::vector<std::string>& args) {
        Request request;
        // The default Request already has the verb Help. Only a lone help word counts; with
        // further words it is treated as a verb and refused.
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))
            return request;
        if (args.empty())
            return Usage("A command is needed");
        const std::string& verb = args[0];
        const std::size_t count = args.size() - 1;
        const bool known = verb == "get" || verb == "set" || verb == "delete" || verb == "list";
        if (!known)
            return Usage("Unknown command \"" + verb + "\"");
        // `count` leaves out the verb, so `set` needs five more words: root, key, name, type and
        // value. Passing this test is what makes the indexing of args[1] to args[5] below valid,
        // so a changed count must be matched there.
        const bool countOk = (verb == "get" && count == 3) || (verb == "set" && count == 5) ||
                             (verb == "delete" && (count == 2 || count == 3)) ||
                             (verb == "list" && count == 2);
        if (!countOk)
            return Usage("Wrong number of arguments for \"" + verb + "\"");
        const auto root = ParseRoot(args[1]);
        if (!root)
            return Usage("Unknown root \"" + args[1] + "\", expected HKCU or HKLM");
        request.root = *root;
        request.key = args[2];
        // The root is repeated as typed, and a root key gets no trailing backslash: "hkcu" with
        // "Software" reads "hkcu\Software", with "" just "hkcu".
        request.keyText = args[1] + (NamesRoot(args[2]) ? "" : "\\" + args[2]);
        if (verb == "get") {
            request.verb = Verb::Get;
            request.name = args[3];
        } else if (verb == "set") {
            request.verb = Verb::Set;
            request.name = args[3];
            auto value = ParseValue(args[4], args[5]);
            // ParseValue has already told the error through Usage; another message here would make
            // it two sentences.
            if (!value)
                return std::nullopt;
            request.value = std::move(*value);
        } else if (verb == "delete" && count == 3) {
            request.verb = Verb::DeleteValue;
            request.name = args[3];
        } else if (verb == "delete") {
            // Only deletion refuses a root key; get, set, list and the deletion of a single value
            // accept one.
            if (NamesRoot(args[2]))
                return Usage("A root key cannot be deleted");
            request.verb = Verb::DeleteKey;
        } else {
            request.verb = Verb::List;
        }
        return request;
    }

  private:
    // Returns nullopt_t rather than an optional, so that both Parse and ParseValue can return the
    // call directly although their result types differ.
    std::nullopt_t Usage(std::string_view why) {
        m_err << why << " (" << kUsage << ").\n";
        return std::nullopt;
    }

    std::optional<RegistryValue> ParseValue(const std::string& type, const std::string& text) {
        RegistryValue value;
        if (ce::EqualIgnoringCase(type, "dword")) {
            const auto number = ParseDword(text);
            if (!number)
                return Usage("A dword is a decimal or 0x hexadecimal number from 0 to 4294967295, not \"" +
                             text + "\"");
            value.type = ce::REG_DWORD;
            value.data.resize(sizeof(DWORD));
            // The number is stored in the host's byte order, the same way Display reads it back.
            std::memcpy(value.data.data(), &*number, sizeof(DWORD));
        } else if (ce::EqualIgnoringCase(type, "sz")) {
            // The terminator is part of the stored data: "ab" becomes three units, 6 bytes, and
            // empty text still stores 2 bytes.
            std::u16string wide = FromUtf8(text);
            wide.push_back(u'\0');
            value.type = ce::REG_SZ;
            value.data.resize(wide.size() * sizeof(char16_t));
            std::memcpy(value.data.data(), wide.data(), value.data.size());
        } else if (ce::EqualIgnoringCase(type, "binary")) {
            auto bytes = ParseHex(text);
            if (!bytes)
                return Usage("Binary data is hexadecimal bytes of two digits each, not \"" + text + "\"");
            value.type = ce::REG_BINARY;
            value.data = std::move(*bytes);
        } else {
            return Usage("Unknown type \"" + type + "\", expected dword, sz or binary");
        }
        return value;
    }

    std::ostream& m_err;
};

// One checked request against one registry.
class Invocation {
  public:
    // The root and key are taken here, the key converted to UTF-16 once, while name and value
    // reach the methods through Run. Run must therefore get the same request as the constructor.
    // The registry and streams are held by reference and must outlive the object.
    Invocation(ce::Registry& registry, const Request& request, std::ostream& out, std::ostream& err)
        : m_registry(registry), m_out(out), m_err(err), m_root(request.root), m_key(FromUtf8(request.key)),
          m_keyText(request.keyText) {}

    int Run(const Request& request) {
        switch (request.verb) {
        case Verb::Help:
            m_out << kUsage << "\n";
            return kExitDone;
        case Verb::Get:
            return Get(request.name);
        case Verb::Set:
            return Set(request.name, request.value);
        case Verb::DeleteValue:
            return DeleteValue(request.name);
        case Verb::DeleteKey:
            return DeleteKey();
        case Verb::List:
            return List();
        }
        return kExitUsage;
    }

  private:
    // The key stays open for the invocation and is closed however it ends.
    class OpenKey {
      public:
        OpenKey(ce::Registry& registry, HKEY key) : m_registry(registry), m_key(key) {}
        ~OpenKey() { m_registry.CloseKey(m_key); }
        // A copy would close the same handle a second time.
        OpenKey(const OpenKey&) = delete;
        OpenKey& operator=(const OpenKey&) = delete;
        HKEY key() const { return m_key; }

      private:
        ce::Registry& m_registry;
        HKEY m_key;
    };

    // Tells a failed status in one sentence and gives the exit code for it. "Not found" is
    // ambiguous: it means the value when a value name is passed and the key otherwise, so callers
    // pass a name only for calls on a key that is already open.
    int Failed(ce::LONG status, const std::string& valueName = {}) {
        if (status == ce::ERROR_FILE_NOT_FOUND && !valueName.empty())
            m_err << "The value \"" << valueName << "\" does not exist under " << m_keyText << ".\n";
        else if (status == ce::ERROR_FILE_NOT_FOUND || status == ce::ERROR_KEY_DELETED)
            m_err << "The key " << m_keyText << " does not exist.\n";
        else
            m_err << "The registry could not be used for " << m_keyText << " (error " << status << ").\n";
        return kExitFailed;
    }

    // On failure the error is already told and `exitCode` set, so callers just return it; on
    // success `exitCode` is left alone. With `create` a missing key is made, which only Set asks
    // for.
    std::optional<OpenKey> Open(bool create, int& exitCode) {
        HKEY key;
        DWORD disposition = 0;
        const ce::LONG status = create ? m_registry.CreateKey(m_root, m_key, key, disposition)
                                       : m_registry.OpenKey(m_root, m_key, key);
        if (status != ce::ERROR_SUCCESS) {
            exitCode = Failed(status);
            return std::nullopt;
        }
        // Built in place because OpenKey can be neither copied nor moved; a temporary would also
        // close the handle on its way out.
        return std::optional<OpenKey>(std::in_place, m_registry, key);
    }

    int Get(const std::string& name) {
        int exitCode = kExitDone;
        const auto key = Open(false, exitCode);
        if (!key)
            return exitCode;
        RegistryValue value;
        if (const ce::LONG status = m_registry.QueryValue(key->key(), FromUtf8(name), value);
            status != ce::ERROR_SUCCESS)
            return Failed(status, name.empty() ? "(default)" : name);
        m_out << Display(value) << "\n";
        return kExitDone;
    }

    int Set(const std::string& name, const RegistryValue& value) {
        int exitCode = kExitDone;
        // The handle stays open until the method returns, so it is still valid for SetValue below.
        const auto key = Open(true, exitCode);
        if (!key)
            return exitCode;
        if (const ce::LONG status = m_registry.SetValue(key->key(), FromUtf8(name), value);
            status != ce::ERROR_SUCCESS)
            return Failed(status);
        return kExitDone;
    }

    int DeleteValue(const std::string& name) {
        int exitCode = kExitDone;
        const auto key = Open(false, exitCode);
        if (!key)
            return exitCode;
        if (const ce::LONG status = m_registry.DeleteValue(key->key(), FromUtf8(name));
            status != ce::ERROR_SUCCESS)
            return Failed(status, name.empty() ? "(default)" : name);
        return kExitDone;
    }

    int DeleteKey() {
        // Works from the root and path without an OpenKey, so no handle of this command is open on
        // the key being deleted. A missing key is told through the status.
        if (const ce::LONG status = m_registry.DeleteKey(m_root, m_key); status != ce::ERROR_SUCCESS)
            return Failed(status);
        return kExitDone;
    }

    int List() {
        int exitCode = kExitDone;
        const auto key = Open(false, exitCode);
        if (!key)
            return exitCode;
        std::u16string name;
        ce::LONG status = ce::ERROR_SUCCESS;
        // Subkeys are asked for by rising index until the registry says there are no more. Any
        // other status is a real failure, which ends the command with the lines printed so far
        // left on `out`.
        for (DWORD i = 0; (status = m_registry.EnumKey(key->key(), i, name)) == ce::ERROR_SUCCESS; ++i)
            m_out << "[" << OneLine(ToUtf8(name)) << "]\n";
        if (status != ce::ERROR_NO_MORE_ITEMS)
            return Failed(status);
        RegistryValue value;
        // The index starts again at 0, since values are counted apart from subkeys. Both the name
        // and the displayed text pass through OneLine; the tabs between the fields are added after
        // that.
        for (DWORD i = 0; (status = m_registry.EnumValue(key->key(), i, name, value)) == ce::ERROR_SUCCESS;
             ++i)
            m_out << OneLine(ToUtf8(name)) << "\t" << TypeName(value.type) << "\t" << OneLine(Display(value))
                  << "\n";
        if (status != ce::ERROR_NO_MORE_ITEMS)
            return Failed(status);
        return kExitDone;
    }

    ce::Registry& m_registry;
    std::ostream& m_out;
    std::ostream& m_err;
    HKEY m_root;
    std::u16string m_key;
    std::string m_keyText;
};

// A write beside a running phone goes through that phone's own `reg`, so that its programs are told
// of the change as of one made on the phone. Nothing when no phone of this root runs: no viewer files,
// nothing listening where they say, or a listener that does not take their token (the port went to
// another phone after this root's one died); the caller then writes the root's registry itself.
std::optional<int> ThroughRunningPhone(const std::filesystem::path& root, const std::vector<std::string>& args,
                                       std::chrono::milliseconds answerTimeout, std::ostream& out,
                                       std::ostream& err) {
    auto endpoint = viewer::ViewerEndpoint::Read(root);
    if (!endpoint)
        return std::nullopt;
    // The words go on as typed, not as the parsed Request, with "reg" put back in front because
    // the phone receives a whole console command.
    std::vector<std::string> command{"reg"};
    command.insert(command.end(), args.begin(), args.end());
    const auto sent = viewer::CtlClient(std::move(*endpoint), answerTimeout).Send(command);
    if (sent.answer) {
        // The phone's text is passed on unchanged except for a missing last newline; an empty
        // text, as after a successful write, prints nothing.
        const std::string& text = sent.answer->text;
        auto& stream = sent.answer->ok ? out : err;
        stream << text;
        if (!text.empty() && text.back() != '\n')
            stream << '\n';
        return sent.answer->ok ? kExitDone : kExitFailed;
    }
    // These two cases alone let the caller write the registry itself. A new Unreached case ends in
    // the failure below unless it is added here.
    if (sent.unreached == viewer::Unreached::NothingListens || sent.unreached == viewer::Unreached::NotThisPhone)
        return std::nullopt;
    // A phone that runs but does not answer is not written behind its back: it would miss the change.
    err << "travona reg: " << sent.failure << "\n";
    return kExitFailed;
}

} // namespace

int RunRegistryCommand(ce::Device& device, const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err) {
    const auto request = RequestParser(err).Parse(args);
    if (!request)
        return kExitUsage;
    Invocation invocation(device.service<ce::Registry>(), *request, out, err);
    return invocation.Run(*request);
}

int RunRegistryCommandOnRoot(const std::filesystem::path& root, const std::vector<std::string>& args,
                             std::ostream& out, std::ostream& err, std::chrono::milliseconds phoneTimeout) {
    // Parsed before anything is sent or provisioned, so bad usage leaves both the root and a
    // running phone untouched.
    const auto request = RequestParser(err).Parse(args);
    if (!request)
        return kExitUsage;
    const bool writes = request->verb == Verb::Set || request->verb == Verb::DeleteValue ||
                        request->verb == Verb::DeleteKey;
    if (writes) {
        // A failure code is an answer too: once the phone has refused or stayed silent, the root's
        // registry is not written here. Only nullopt goes on to the code below.
        if (const auto answer = ThroughRunningPhone(root, args, phoneTimeout, out, err))
            return *answer;
    }
    Provision(root, ProvisionOptions{});
    ce::Device::Options options;
    options.root = root;
    ce::Device device(options);
    // Names the program on whose behalf the host acts. It has to stay in scope until Run returns,
    // and being declared after the device it ends before the device does, as does the Invocation,
    // which refers to the device's registry.
    ce::Device::HostScope scope(device, kHostProgram);
    Invocation invocation(device.service<ce::Registry>(), *request, out, err);
    return invocation.Run(*request);
}

} // namespace travona
