#include "lock/CallPanel.h"

namespace lockveil {

void CallPanel::Draw(ce::HDC) {}

void CallPanel::DrawPressed(ce::HDC, int) {}

bool CallPanel::Release(int) {
    return false;
}

} // namespace lockveil
