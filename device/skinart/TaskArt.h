#pragma once
// The default task manager's pictures at one scale, in the lock screen's colours: the button bar's
// icons and their pressed forms, the bar's backgrounds, the grid's item tiles, the strip across the
// top of the views and the close badge (the general pack), and the dialogs' title bars and title
// icons (the option pack). Pictures drawn with alpha carry it as their mask.

#include "device/skinart/ArtKit.h"

#include <map>

namespace travona::skinart {

class TaskArt {
public:
    TaskArt(int scale, Faces& faces);

    std::map<int, RgbaImage> General() const;
    std::map<int, RgbaImage> Option() const;

private:
    enum class Glyph { Phone, Messaging, Programs, Settings, ProcMem, Capture, CloseAll, CloseBackground };
    RgbaImage BarIcon(Glyph glyph, bool pressed) const;
    void DrawGlyph(Canvas& canvas, Glyph glyph, float x, float y, float size) const;
    RgbaImage BarBackground(int width) const;
    RgbaImage ItemTile(bool pressed) const;
    RgbaImage Strip(int width) const;
    RgbaImage CloseBadge() const;
    RgbaImage TitleBar(int width) const;
    RgbaImage TitleIcon(int which) const;
    RgbaImage Wordmark(const char* text) const;

    int m_scale;
    float m_s;
    Faces& m_faces;
};

} // namespace travona::skinart
