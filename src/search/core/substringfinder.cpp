/*
 * Finds the first place a needle occurs in bytes at or after an offset, optionally folding ASCII
 * case. find handles trivial cases and uses memchr for one exact byte. Otherwise it screens 32 or
 * 16 start positions at a time on two chosen needle bytes, confirms each candidate with equalAt
 * and leaves the remaining tail to findScalar. Folding applies only where a needle byte is a lower
 * case letter; other bytes, upper case letters included, match exactly.
 */
#include "substringfinder.h"

#include <cpuid.h>
#include <immintrin.h>

#include <cstring>

namespace {

// The processor has AVX2 and the system keeps its registers, asked with
// cpuid on first use. __builtin_cpu_supports would link libgcc's table of
// processor features, filled by every process at its start (a handful of
// cpuid instructions, each a trap to the hypervisor in a virtual machine).
bool hasAvx2()
{
    // Computed once. AVX2 counts only if cpuid reports AVX and OSXSAVE, XCR0 shows the system
    // saves both SSE and AVX state, and cpuid leaf 7 reports AVX2.
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
            return false;
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        constexpr unsigned kSseAndAvxState = 0x6;
        if ((low & kSseAndAvxState) != kSseAndAvxState)
            return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
    }();
    return has;
}

bool isLowerAscii(char c) { return c >= 'a' && c <= 'z'; }

// Or-ed into a haystack byte before it is compared with a needle byte: 0x20
// turns an upper case ASCII letter into its lower case.
char caseMask(char needleByte, bool caseBlind) { return caseBlind && isLowerAscii(needleByte) ? 0x20 : 0; }

// Candidate start positions i with (h[i+a] | ma) == n[a] and
// (h[i+b] | mb) == n[b], 32 at a time; each is confirmed by equal().
template <typename Equal>
__attribute__((target("avx2"))) std::size_t findAvx2(const char *h, std::size_t n, const char *nd, std::size_t m,
                                                     std::size_t a, std::size_t b, char ma, char mb, std::size_t &i,
                                                     const Equal &equal)
{
    const __m256i va = _mm256_set1_epi8(nd[a]);
    const __m256i vb = _mm256_set1_epi8(nd[b]);
    const __m256i ka = _mm256_set1_epi8(ma);
    const __m256i kb = _mm256_set1_epi8(mb);
    // Runs while a 32-byte load at offset b stays inside the haystack; a is below b, so that load
    // does too. Example: n = 100, b = 3, from 0 screens blocks at 0, 32 and 64, leaving i at 96.
    for (; i + b + 32 <= n && i + m <= n; i += 32) {
        const __m256i ba = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(h + i + a)), ka);
        const __m256i bb = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(h + i + b)), kb);
        const __m256i eq = _mm256_and_si256(_mm256_cmpeq_epi8(ba, va), _mm256_cmpeq_epi8(bb, vb));
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(eq));
        while (mask) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (at + m <= n && equal(h + at))
                return at;
            mask &= mask - 1;
        }
    }
    return std::string_view::npos;
}

// The same screen as findAvx2, 16 positions at a time, used when hasAvx2() is false.
template <typename Equal>
std::size_t findSse2(const char *h, std::size_t n, const char *nd, std::size_t m, std::size_t a, std::size_t b,
                     char ma, char mb, std::size_t &i, const Equal &equal)
{
    const __m128i va = _mm_set1_epi8(nd[a]);
    const __m128i vb = _mm_set1_epi8(nd[b]);
    const __m128i ka = _mm_set1_epi8(ma);
    const __m128i kb = _mm_set1_epi8(mb);
    for (; i + b + 16 <= n && i + m <= n; i += 16) {
        const __m128i ba = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + a)), ka);
        const __m128i bb = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + b)), kb);
        const __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(ba, va), _mm_cmpeq_epi8(bb, vb));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        while (mask) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (at + m <= n && equal(h + at))
                return at;
            mask &= mask - 1;
        }
    }
    return std::string_view::npos;
}

}

SubstringFinder::SubstringFinder(std::string_view needle, bool asciiCaseBlind)
    : m_needle(needle), m_caseBlind(asciiCaseBlind)
{
    // Probes the second and last bytes for three or more, both bytes for two. Example: "abcd"
    // probes 'b' at 1 and 'd' at 3.
    if (needle.size() >= 3) {
        m_first = 1;
        m_second = needle.size() - 1;
    } else if (needle.size() == 2) {
        m_first = 0;
        m_second = 1;
    }
}

std::size_t SubstringFinder::find(std::string_view haystack, std::size_t from) const
{
    const std::size_t m = m_needle.size();
    const std::size_t n = haystack.size();
    if (from > n)
        return npos;
    if (m == 0)
        return from;
    if (m > n - from)
        return npos;
    // A case-blind single byte takes the vector path, since memchr cannot fold case.
    if (m == 1 && !m_caseBlind) {
        const void *hit = std::memchr(haystack.data() + from, m_needle[0], n - from);
        return hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - haystack.data()) : npos;
    }
    std::size_t i = from;
    const char ma = caseMask(m_needle[m_first], m_caseBlind), mb = caseMask(m_needle[m_second], m_caseBlind);
    const auto equal = [this](const char *at) { return equalAt(at); };
    // i is passed by reference, so after a miss it holds the first start position left unscreened.
    const std::size_t hit = hasAvx2()
        ? findAvx2(haystack.data(), n, m_needle.data(), m, m_first, m_second, ma, mb, i, equal)
        : findSse2(haystack.data(), n, m_needle.data(), m, m_first, m_second, ma, mb, i, equal);
    if (hit != npos)
        return hit;
    // The final positions, too few for a whole block, are checked one at a time from i.
    return findScalar(haystack, i);
}

bool SubstringFinder::equalAt(const char *at) const
{
    if (!m_caseBlind)
        return std::memcmp(at, m_needle.data(), m_needle.size()) == 0;
    // OR-ing 0x20 maps only 'A' to 'Z' onto 'a' to 'z', so a lower case needle letter matches its
    // two cases and no other byte.
    for (std::size_t k = 0; k < m_needle.size(); ++k)
        if (char(at[k] | caseMask(m_needle[k], true)) != m_needle[k])
            return false;
    return true;
}

std::size_t SubstringFinder::findScalar(std::string_view haystack, std::size_t from) const
{
    if (!m_caseBlind) {
        const std::size_t hit = haystack.find(m_needle, from);
        // string_view::npos is mapped to the class's own npos.
        return hit == std::string_view::npos ? npos : hit;
    }
    for (std::size_t i = from; i + m_needle.size() <= haystack.size(); ++i)
        if (equalAt(haystack.data() + i))
            return i;
    return npos;
}
