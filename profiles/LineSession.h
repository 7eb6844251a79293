#pragma once
// The telephony line service held open for one step: initialised, and the cellular line (device 0)
// opened to watch it. Whatever was opened is closed and shut down when the session goes.

#include "platform/services/telephony/Line.h"

#include <optional>

namespace profilix {

class CLineSession {
public:
    CLineSession() = default;
    ~CLineSession();
    CLineSession(const CLineSession&) = delete;
    CLineSession& operator=(const CLineSession&) = delete;

    // False when the service or the line is not to be had.
    bool Open();

    // The radio on (equipment state full) or off, then registration on the network of its own choice.
    void SwitchRadio(bool on);
    // Whether the radio is on, when the phone can tell: it has a radio and the line answers.
    std::optional<bool> RadioOn();

private:
    ce::HLINEAPP m_app;
    ce::HLINE m_line;
};

} // namespace profilix
