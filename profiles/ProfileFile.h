#pragma once
// A profile file opened for reading. Settings come out one at a time, in file order, so that applying
// or checking one happens before the next line is read.

#include "profiles/ProfileParser.h"

#include "platform/kernel/Stdio.h"

#include <memory>
#include <optional>
#include <string>

namespace profilix {

class CProfileFile {
public:
    // Nothing when the file cannot be opened: the profile counts as missing.
    static std::optional<CProfileFile> Open(const std::u16string& path);

    // The next setting, or nothing at the end of the file.
    std::optional<ProfileSetting> Next();

    // The profile path: the program's folder (with its trailing backslash), the profiles folder, then
    // the name exactly as given.
    static std::u16string PathOf(const std::u16string& programFolder, const std::u16string& name);

private:
    struct Closer {
        void operator()(ce::FILE* stream) const { ce::fclose(stream); }
    };

    explicit CProfileFile(ce::FILE* stream) : m_stream(stream) {}

    std::unique_ptr<ce::FILE, Closer> m_stream;
    CProfileParser m_parser;
};

} // namespace profilix
