#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Splitting bookmark file bytes into lines: a line ends at CR LF, at a lone CR or at the end
// of the file. Large files have a line every few dozen bytes, so the CRs are found 64 bytes
// at a time rather than with one search per line, and the bytes can be fed as they are read
// (while they are still in the processor's cache).
namespace BookmarkLines {

// Where the CRs are among the 64 bytes at p: bit i for p[i].
inline quint64 CrMask(const char* p) {
    quint64 mask = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        mask |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i)
        mask |= quint64(p[i] == '\r') << i;
#endif
    return mask;
}

// Removes leading and trailing spaces.
QByteArrayView TrimSpaces(QByteArrayView line);

// The field a "key=value" line (already trimmed) selects, keys compared without case:
// 0 lev, 1 ttl, 2 url, 3 com, 4 dat, -1 none.
int KeyOf(QByteArrayView line);

class Splitter {
public:
    // Calls line(begin, end) for each line that ends within data[0, available) and has not
    // been reported yet; with `final`, also for the last line. Stops and gives false when
    // line() gives false. `data` may move between calls (offsets are kept, not pointers).
    template <typename Line>
    bool feed(const char* data, qsizetype available, bool final, Line&& line) {
        for (; m_scanned < available; m_scanned += 64) {
            quint64 mask = 0;
            if (available - m_scanned >= 64) {
                mask = CrMask(data + m_scanned);
            } else if (final) {
                for (qsizetype i = 0; i < available - m_scanned; ++i)
                    mask |= quint64(data[m_scanned + i] == '\r') << i;
            } else {
                break; // the rest once more bytes (or the end) have come
            }
            while (mask) {
                const qsizetype cr = m_scanned + std::countr_zero(mask);
                mask &= mask - 1;
                if (!line(data + lineStart(data), data + cr)) return false;
                m_start = cr + 1;
                m_afterCr = true;
            }
        }
        if (!final) return true;
        const qsizetype start = m_start < available ? lineStart(data) : available;
        return start >= available || line(data + start, data + available);
    }

private:
    // An LF right after a CR belongs to that line end.
    qsizetype lineStart(const char* data) const {
        return m_start + (m_afterCr && data[m_start] == '\n' ? 1 : 0);
    }

    qsizetype m_start = 0;   // where the next line starts
    qsizetype m_scanned = 0; // bytes searched for CRs
    bool m_afterCr = false;
};

} // namespace BookmarkLines
