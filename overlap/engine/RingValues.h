// The comma-ended values of a stored ring text, read one by one. The first
// value (the stored ring count) is skipped: readers count the rings
// themselves.
#pragma once

#include <cstring>
#include <string_view>

namespace overlap {

class RingValues {
public:
    explicit RingValues(std::string_view text) : m_text(text), m_pos(text.find(',')) {
        if (m_pos != std::string_view::npos)
            ++m_pos;
    }

    // False when the text holds no comma at all.
    bool valid() const { return m_pos != std::string_view::npos; }
    // Characters not read yet.
    std::size_t remaining() const { return valid() ? m_text.size() - m_pos : 0; }

    // The next value without its comma; false when no comma follows (a last
    // value without its comma is never read).
    bool next(std::string_view& v) {
        const char* b = nullptr;
        const char* e = nullptr;
        if (!next(b, e))
            return false;
        v = std::string_view(b, std::size_t(e - b));
        return true;
    }
    // The same as a range of characters.
    bool next(const char*& b, const char*& e) {
        if (!valid())
            return false;
        const char* const base = m_text.data();
        const void* c = std::memchr(base + m_pos, ',', m_text.size() - m_pos);
        if (!c)
            return false;
        b = base + m_pos;
        e = static_cast<const char*>(c);
        m_pos = std::size_t(e - base) + 1;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos;
};

} // namespace overlap
