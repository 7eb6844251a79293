#include "lock/MessagePanel.h"

namespace lockveil {

void MessagePanel::Draw(ce::HDC) {}

void MessagePanel::DrawPressed(ce::HDC, int) {}

bool MessagePanel::Release(int) {
    return false;
}

} // namespace lockveil
