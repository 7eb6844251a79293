#include "lock/WeatherLine.h"

namespace lockveil {

void WeatherLine::Draw(ce::HDC) {}

} // namespace lockveil
