#pragma once
// `travona reg` and the console's `reg`: read and write one device's registry from the host.
//
//   get ROOT KEY NAME              prints the value on one line
//   set ROOT KEY NAME TYPE VALUE   creates the key when missing, then writes the value
//   delete ROOT KEY [NAME]         removes the value, or without NAME the key with all below it
//   list ROOT KEY                  prints the key's subkeys, then its values
//
// ROOT is HKCU or HKLM in any case; KEY is a backslash-separated path ("" names the root). TYPE is
// `dword` (decimal or 0x hexadecimal, 0 to 4294967295), `sz` (text) or `binary` (hexadecimal bytes,
// two digits each, blanks between them allowed: "0a0b0c" or "0a 0b 0c").
//
// A value prints as: REG_DWORD as unsigned decimal, REG_SZ and REG_EXPAND_SZ as their text (UTF-8,
// up to the terminator), anything else (REG_BINARY, REG_MULTI_SZ, a DWORD that is not 4 bytes) as
// lowercase hexadecimal bytes without blanks, which `set ... binary` reads back.
//
// `list` prints, and this format is kept stable for scripts:
//   one line "[NAME]" for each subkey, sorted by name without regard to case;
//   then one line "NAME<TAB>TYPE<TAB>VALUE" for each value in the order the values were made, where
//   TYPE is dword, sz, binary, expand_sz, multi_sz, none or the type's decimal number, VALUE is
//   printed as by `get`, and the default value has an empty NAME. Control characters in names and
//   texts show as "?" so that each entry stays on its line.
//
// Exit codes: 0 done; 1 the key or value is missing or the registry failed, with one sentence on
// `err`; 2 bad usage, with one sentence on `err`.
//
// `travona reg` works on a device root. While a phone runs on it (`travona start`, found through the
// viewer's files in the root), `set` and `delete` go through that phone's own `reg`, so that its
// programs are told of the change as of one made on the phone; usage is checked here first, and the
// output and exit codes are the same either way. `get` and `list`, and every command when no phone
// runs (including one that was killed and left its files), use the root's registry directly.

#include "platform/kernel/Device.h"

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace travona {

// `args` are the words after "reg", as UTF-8.
int RunRegistryCommand(ce::Device& device, const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err);

// How long a write waits for the running phone's answer. A registry write takes moments; a phone
// that takes the connection and says nothing for this long is hung, and the write fails (1) rather
// than going behind its back.
inline constexpr std::chrono::seconds kPhoneAnswerTimeout{10};

// `travona reg` on the device root `root`, provisioned first when it writes the registry itself.
int RunRegistryCommandOnRoot(const std::filesystem::path& root, const std::vector<std::string>& args,
                             std::ostream& out, std::ostream& err,
                             std::chrono::milliseconds phoneTimeout = kPhoneAnswerTimeout);

} // namespace travona
