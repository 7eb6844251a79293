#pragma once
// A rough picture of the lock screen made from the skin's own pictures and layout, with the texts the
// lock screen would draw, so that a skin author sees the whole screen without booting a device.

#include "device/skinart/ArtKit.h"
#include "device/skinart/SkinLayout.h"

#include <map>

namespace travona::skinart {

enum class PreviewMode { Locked, IncomingCall, NewMessage };

RgbaImage PreviewLockScreen(const SkinLayout& layout, const std::map<int, RgbaImage>& pictures,
                            const RgbaImage& weatherIcon, Faces& faces, PreviewMode mode);

} // namespace travona::skinart
