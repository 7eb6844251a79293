#pragma once
// The lock window's back buffer: a memory DC and a bitmap of the client size, compatible with the
// paint DC. It is made at the first paint and kept, so that a paint can present what the last one
// drew, until a rotation or the window's end deletes it.

#include "platform/kernel/Types.h"

namespace lockveil {

class BackBuffer {
public:
    BackBuffer() = default;
    ~BackBuffer() { Delete(); }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    bool exists() const { return static_cast<bool>(m_dc); }
    ce::HDC dc() const { return m_dc; }

    // Makes the buffer when it does not exist; true when it was made now.
    bool Create(ce::HDC compatible, int width, int height);
    // The bitmap is selected only while a paint draws into it.
    void Select();
    void Deselect();
    void Delete();

private:
    ce::HDC m_dc;
    ce::HBITMAP m_bitmap;
    ce::HGDIOBJ m_previous;
    bool m_selected = false;
};

} // namespace lockveil
