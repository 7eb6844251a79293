#pragma once
// Slide to unlock: the knob (picture 25) dragged along the slider strip (element 28) to its right end
// unlocks the phone; the caption "slide to unlock" fades as the knob moves, and a knob let go early
// glides back to the left.
//
// Everything the slider draws is composed over a snapshot of the back buffer's strip, taken at the
// first paint after the pictures were loaded, so the strip never shows an old knob position.

#include "lock/LockSkin.h"

#include "platform/kernel/Types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lockveil {

class Slider {
public:
    explicit Slider(LockSkin& skin) : m_skin(skin) {}

    bool dragging() const { return m_dragging; }
    bool returning() const { return m_returning; }
    int knob_position() const { return m_knob; }
    // The largest knob offset: the strip's right edge less the knob's width less its left edge.
    int travel() const;

    // A press at (x, y): starts a drag when it lies on the knob at rest and the knob is not gliding
    // back, and shows the knob at rest on the window. True when a drag started.
    bool OnPress(ce::HWND window, int x, int y);
    // A move while dragging: draws the knob there; true when the knob went past the full travel,
    // which ends the drag and unlocks.
    bool OnMove(ce::HWND window, int x, int y);
    // A release: true when it ended a drag, so that the knob must glide back.
    bool OnRelease();
    // One step of the glide back; true when the knob came to rest and the glide ends.
    bool SlideBackTick(ce::HWND window);
    // Ends dragging and gliding without drawing (the lock screen is being hidden).
    void Reset();

    // The slider's part of a paint into the back buffer of `clientWidth`.
    void Paint(ce::HDC backBuffer, int clientWidth);
    // Composes the slider into `dc` with the knob moved from `start` towards `target`.
    void DrawSlider(ce::HDC dc, int start, int target, bool fromLeft);

    void FreeSnapshot();

    // The caption's fade from the knob's place: 50 (half strength) at rest, 100 (gone) from halfway
    // to the middle of the client on.
    static int FadePercent(int knob, int left, int clientWidth);

private:
    // One pixel of the caption that its text touches: where it lies in the strip's bits, and how much
    // of each channel the text covers (0 to 255).
    struct CaptionPixel {
        std::uint32_t offset;
        std::uint8_t coverage[3];
    };
    // A run of the knob's pixels that are not its transparent colour, in one of its rows.
    struct KnobRun {
        int row; // from the top
        int first;
        int length;
    };

    void DrawOnWindow(ce::HWND window, int start, int target, bool fromLeft);
    bool ComposeStrip(ce::HDC dc, int knob);
    bool MeasureCaption(ce::HDC dc);
    void MeasureKnob();
    void BlendCaption(int fade);
    void PutKnob(int knobX);

    LockSkin& m_skin;
    bool m_dragging = false;
    bool m_returning = false;
    int m_knob = 0;
    ce::POINT m_origin;
    support::SkinImage m_snapshot;
    // What the slider composes depends only on the snapshot, the knob's place and the fade, so the
    // pieces are kept until the snapshot goes: the caption's text coverage (only the pixels it
    // touches), the knob's opaque runs, and the strip composed for the last knob place. A drag step
    // then costs a copy of the snapshot, the text's pixels, the knob's and one blit; a paint at rest
    // one blit.
    std::optional<std::vector<CaptionPixel>> m_captionPixels;
    std::optional<std::vector<KnobRun>> m_knobRuns;
    support::SkinImage m_strip;
    std::optional<int> m_stripKnob;
};

} // namespace lockveil
