#pragma once
// One start of Chimecart: unless told only to re-arm, start the weather update of every favourite
// city, then register Chimecart itself to start again after the user's interval.

#include <string>

namespace chimecart {

class CScheduler {
public:
    // The argument that re-arms without an update: exactly this, nothing around it.
    static constexpr const char16_t* kRearmOnlyArgument = u"t";
    static constexpr std::size_t kMaxArmPathUnits = 519;

    explicit CScheduler(std::u16string commandLine) : m_commandLine(std::move(commandLine)) {}

    // The exit code, always 0.
    int Run();

private:
    std::u16string m_commandLine;
};

} // namespace chimecart
