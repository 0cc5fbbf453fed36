#include "bookmarks/EntryScanner.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkLines.h"
#include "platform/FileText.h"

#include <bit>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

bool isLow(char c, char letter) {
    return (c | 0x20) == letter;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bit k: data[at + k] is "=" and data[at + k - 3] is "l" or "L" (at >= 3).
quint64 equalsAfterL(const char* data, qsizetype at, int count) {
    quint64 mask = 0;
    int k = 0;
#ifdef __SSE2__
    const __m128i eq = _mm_set1_epi8('='), l = _mm_set1_epi8('l'), low = _mm_set1_epi8(0x20);
    for (; k + 16 <= count; k += 16) {
        const char* p = data + at + k;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 3));
        const __m128i hit =
            _mm_and_si128(_mm_cmpeq_epi8(v, eq), _mm_cmpeq_epi8(_mm_or_si128(w, low), l));
        mask |= quint64(quint16(_mm_movemask_epi8(hit))) << k;
    }
#endif
    for (; k < count; ++k)
        mask |= quint64(data[at + k] == '=' && isLow(data[at + k - 3], 'l')) << k;
    return mask;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same 32 bytes at a time, for processors that have AVX2 (most do).
__attribute__((target("avx2"))) quint64 equalsAfterL64(const char* data, qsizetype at) {
    const __m256i eq = _mm256_set1_epi8('='), l = _mm256_set1_epi8('l');
    const __m256i low = _mm256_set1_epi8(0x20);
    quint64 mask = 0;
    for (int k = 0; k < 64; k += 32) {
        const char* p = data + at + k;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 3));
        const __m256i hit = _mm256_and_si256(_mm256_cmpeq_epi8(v, eq),
                                             _mm256_cmpeq_epi8(_mm256_or_si256(w, low), l));
        mask |= quint64(quint32(_mm256_movemask_epi8(hit))) << k;
    }
    return mask;
}
#endif

quint64 equalsAfterLBlock(const char* data, qsizetype at, int count) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    if (count == 64 && avx2) return equalsAfterL64(data, at);
#endif
    return equalsAfterL(data, at, count);
}

} // namespace

bool EntryScanner::feed(const char* data, qsizetype available, bool final) {
    m_data = data;
    m_available = available;
    m_final = final;
    if (m_pending) {
        const Pending line = *std::exchange(m_pending, std::nullopt);
        if (!levelValue(line)) return false;
    }
    if (m_scanned < 3) m_scanned = qMin<qsizetype>(3, available); // "l??=" needs 3 bytes before
    while (!m_pending && m_scanned < available) {
        const qsizetype block = m_scanned;
        const int count = int(qMin<qsizetype>(64, available - block));
        if (count < 64 && !final) break; // the rest once more bytes (or the end) have come
        m_scanned += count;
        for (quint64 mask = equalsAfterLBlock(data, block, count); mask; mask &= mask - 1) {
            const qsizetype at = block + std::countr_zero(mask);
            if (m_own && plainLevel(at)) continue;
            if (!candidate(at)) return false;
            if (m_pending) break; // the rest of the bytes lie in that line
        }
    }
    if (!final) return true;
    if (!m_own) keysBeforeEntries(available);
    if (m_own) m_table.endSourceEntry(available);
    return true;
}

// The usual entry: "\r\nlev=" and one or two digits, then "\r".
Q_ALWAYS_INLINE bool EntryScanner::plainLevel(qsizetype i) {
    const char* d = m_data;
    if (i < 5 || i + 3 >= m_available || d[i - 5] != '\r' || d[i - 4] != '\n' ||
        !isLow(d[i - 2], 'e') || !isLow(d[i - 1], 'v') || !isDigit(d[i + 1]))
        return false;
    int level = d[i + 1] - '0';
    if (d[i + 2] != '\r') {
        if (!isDigit(d[i + 2]) || d[i + 3] != '\r') return false;
        level = level * 10 + (d[i + 2] - '0');
    }
    m_table.endSourceEntry(i - 3);
    m_table.beginSourceEntry(m_source, i - 3, qint16(level));
    return true;
}

bool EntryScanner::candidate(qsizetype i) {
    const char* d = m_data;
    if (!isLow(d[i - 1], 'v') || !isLow(d[i - 2], 'e')) return true;
    // Only at the start of a line (after spaces): after a CR, a CR LF, or the file's start.
    qsizetype lineStart = i - 3;
    while (lineStart > 0 && d[lineStart - 1] == ' ')
        --lineStart;
    if (lineStart > 0 && d[lineStart - 1] != '\r' &&
        !(d[lineStart - 1] == '\n' && lineStart >= 2 && d[lineStart - 2] == '\r'))
        return true;
    return levelValue({lineStart, i, i + 1});
}

bool EntryScanner::levelValue(Pending line) {
    // The value runs to the line's end (a level is a few bytes: looked for without a call).
    const char* d = m_data;
    qsizetype end = line.searched;
    const qsizetype near = qMin(m_available, end + 8);
    while (end < near && d[end] != '\r')
        ++end;
    if (end == near && end < m_available) {
        const void* cr = std::memchr(d + end, '\r', size_t(m_available - end));
        end = cr ? static_cast<const char*>(cr) - d : m_available;
    }
    if (end == m_available && !m_final) {
        // The rest of the line has not come yet; what has come is not searched again.
        m_pending = {line.lineStart, line.equals, end};
        return true;
    }
    while (end > line.equals + 1 && d[end - 1] == ' ')
        --end;
    return levelLine(line.lineStart, line.equals + 1, end);
}

bool EntryScanner::levelLine(qsizetype lineStart, qsizetype valueStart, qsizetype valueEnd) {
    if (m_own)
        m_table.endSourceEntry(lineStart);
    else
        keysBeforeEntries(lineStart);
    qint16 level = 1;
    if (!BookmarkFile::ParseLevel(QByteArrayView(m_data + valueStart, m_data + valueEnd), level))
        return false;
    m_table.beginSourceEntry(m_source, lineStart, level);
    m_own = true;
    return true;
}

void EntryScanner::keysBeforeEntries(qsizetype end) {
    BookmarkLines::ForEachField(
        QByteArrayView(m_data, end), [this](BookmarkLines::Key key, QByteArrayView value) {
            if (key == BookmarkLines::Level) return;
            BookmarkRecord& entry = m_table[m_start];
            QString* texts[] = {&entry.Title, &entry.Url, &entry.Comment, &entry.Data};
            *texts[key - 1] = FileText::decode(value);
        });
}
