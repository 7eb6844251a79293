#pragma once
// What a GDI object handle names: a bitmap, a brush, a pen or a font. An object that is selected into
// a DC cannot be deleted, and a bitmap can be selected into one DC at a time; the GDI state counts the
// selections under its lock.

namespace ce {

enum class GdiObjectType { Bitmap, Brush, Pen, Font };

class GdiObject {
public:
    explicit GdiObject(GdiObjectType type) : m_type(type) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiObjectType type() const { return m_type; }

    // Stock objects are shared by every DC and never deleted.
    bool stock() const { return m_stock; }
    void set_stock() { m_stock = true; }

    // Guarded by the GDI state's selection lock.
    int selections() const { return m_selections; }
    void AddSelection() { ++m_selections; }
    void RemoveSelection() { --m_selections; }

private:
    GdiObjectType m_type;
    bool m_stock = false;
    int m_selections = 0;
};

} // namespace ce
